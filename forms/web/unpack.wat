;; Takes the program's module out of the page's string (pack.js writes it and
;; says how, loader.js runs this): the loader encodes the string as UTF-8 into
;; the memory it gives, where each character, one byte of the module XORed
;; with the mask, is one byte below 128 and two from 128 to 255; this writes
;; the module's bytes over them from the start and returns their count. The same loop in the page's
;; script would run in the engine's interpreter, since a script's first and
;; only pass comes before the engine compiles it, and takes longer there than
;; the encoding, this module's compile and its run together (the benchmark
;; shows it: the loop in place of this module takes the cold start over its
;; budget).
(module
  (import "js" "memory" (memory 1))
  ;; utf8: the length of the UTF-8 at 0; mask: the byte each character was XORed with.
  (func (export "unpack") (param $utf8 i32) (param $mask i32) (result i32)
    (local $in i32) (local $out i32) (local $c i32)
    (block $done
      (loop $next
        (br_if $done (i32.ge_u (local.get $in) (local.get $utf8)))
        (local.set $c (i32.load8_u (local.get $in)))
        (local.set $in (i32.add (local.get $in) (i32.const 1)))
        ;; 110xxxxx 10yyyyyy is xxxxxyyyyyy; only 0xC2 and 0xC3 lead here.
        (if (i32.ge_u (local.get $c) (i32.const 128))
          (then
            (local.set $c (i32.or (i32.shl (i32.and (local.get $c) (i32.const 31)) (i32.const 6))
                                  (i32.and (i32.load8_u (local.get $in)) (i32.const 63))))
            (local.set $in (i32.add (local.get $in) (i32.const 1)))))
        ;; The output never passes the input: one byte out for one or two in.
        (i32.store8 (local.get $out) (i32.xor (local.get $c) (local.get $mask)))
        (local.set $out (i32.add (local.get $out) (i32.const 1)))
        (br $next)))
    (local.get $out)))
