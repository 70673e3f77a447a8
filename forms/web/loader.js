// The page's script, which pack.js fills in and writes into the page: the
// program's module, as a string of one character a byte, and the runtime
// Emscripten writes for it, in a block and a function of their own, so that
// the page's globals stay its own. The module comes first, which gzips
// smaller than after the code. It is compiled and started at once, while the
// page is still being read: nothing waits for a later task, and a page
// opened from file:// fetches nothing, where the browser would refuse the
// fetch of a .wasm.
{
let text = "@MODULE@";
(function(wasm) {
  // Why the module could not load or start (a browser without WebAssembly,
  // say), in the page and in the console.
  function fail(what) {
    console.error(what);
    // showProblem is the page's (page.html.in).
    showProblem("@DESCRIPTION@ could not start: " + what);
  }

  function start() {
    if (!wasm) throw "this browser has no WebAssembly";
    // A character of the string is one byte of the module (pack.js says
    // how), so every one is below 256. The string goes as UTF-8 into a memory of
    // its own, at most two bytes a character, where the module of
    // unpack.wat, whose bytes pack.js writes in place of "@UNPACK@", writes
    // the module's bytes over it and returns their count.
    var utf8 = new TextEncoder().encode(text);
    var memory = new wasm.Memory({initial: (utf8.length >> 16) + 1});
    new Uint8Array(memory.buffer).set(utf8);
    var unpacker = new wasm.Instance(new wasm.Module(new Uint8Array("@UNPACK@")), {js: {memory: memory}});
    var Module = {wasm: new Uint8Array(memory.buffer, 0, unpacker.exports.unpack(utf8.length))};
    // The runtime instantiates Module.wasm through WebAssembly.instantiate,
    // which would finish in a later task; this one does it now.
    var WebAssembly = {
      instantiate: function(module, imports) {
        var output = {instance: new wasm.Instance(new wasm.Module(module), imports)};
        return {then: function(ready) { ready(output); }};
      }
    };
    @RUNTIME@
  }

  try {
    start();
  } catch (e) {
    fail(e);
  }
})(typeof WebAssembly == "object" ? WebAssembly : null);
}
