#!/bin/sh
# Throughput and peak memory of bindcalc-cli on tables, and on files of
# values with bad lines, on an optimised build, side by side with
# hand-written floors on the same files:
# - decode --column=bind on a CSV of ROWS rows (id,name,bind,price with a
#   header and CRLF, as Excel saves it; valid values in random order), and
#   on one of ten times as many, against `cut -d, -f3` (which reads the
#   table and writes the column alone) and a mawk script that writes the
#   table back with a captions column, found in a table it makes first;
# - peak RSS (from /usr/bin/time, package time) of decode --column on both;
# - decode - on 10 ROWS random values 0..383 (a third of them bad, each a
#   message), against decode - on the same count of good values; both
#   streams to /dev/null, where no terminal keeps their order.
#
#   bench/cli-table-throughput.sh [ROWS [ROUNDS]]   (default 1000000 and 11)
#
# Each round runs the programs in turn on the same files, standard output
# to /dev/null; the medians of the rounds, and the medians of each round's
# own ratios, are printed. A benchmark, not a test: it prints figures and
# judges nothing.
rows=${1:-1000000} rounds=${2:-11}
# shellcheck source=bench/cli-lib.sh
. "$(dirname "$0")/cli-lib.sh"  # $root, $exe, $tmp, median and paired

# The floor that does decode --column's job: the captions of each value,
# joined by |, made once from the weights, then each row with its CR taken
# off and put back after the new cell.
cat >"$tmp/floor.awk" <<'EOF'
BEGIN {
    FS = ","
    split("禁止丢 禁止交易 禁止存 禁止修 禁止出售 禁止爆出 丢弃消失 禁止摆摊", caption, " ")
    split("1 2 4 8 16 32 64 256", weight, " ")
    for (v = 0; v < 384; v++) {
        s = ""
        for (i = 1; i <= 8; i++) if (int(v / weight[i]) % 2) s = s (s == "" ? "" : "|") caption[i]
        captions[v] = s
    }
}
{ sub(/\r$/, ""); print $0 "," (NR == 1 ? "captions" : captions[$3]) "\r" }
EOF

table() {  # ROWS FILE: a table of ROWS rows of random valid values
    mawk -v n="$1" 'BEGIN {
        srand(1); printf "id,name,bind,price\r\n"
        for (i = 1; i <= n; i++) {
            v = int(rand() * 256); if (v >= 128) v += 128
            printf "%d,item%d,%d,%d\r\n", 100000 + i, i, v, int(rand() * 10000)
        }
    }' >"$2"
}
table "$rows" "$tmp/small.csv"
table $((rows * 10)) "$tmp/large.csv"
mawk -v n=$((rows * 10)) 'BEGIN { srand(2); for (i = 0; i < n; i++) print int(rand() * 384) }' >"$tmp/mixed"
mawk -v n=$((rows * 10)) 'BEGIN { srand(2); for (i = 0; i < n; i++) { v = int(rand() * 256); if (v >= 128) v += 128; print v } }' \
    >"$tmp/good"

# The tool and the floor agree on what they write.
"$exe" decode --column=bind "$tmp/small.csv" >"$tmp/out-cli"
mawk -f "$tmp/floor.awk" "$tmp/small.csv" >"$tmp/out-awk"
cmp -s "$tmp/out-cli" "$tmp/out-awk" || { echo "decode --column and the mawk floor write different tables" >&2; exit 1; }
bad=$("$exe" decode - <"$tmp/mixed" 2>&1 >/dev/null | wc -l)

ns() {  # OUT COMMAND...: nanoseconds one run of COMMAND takes, appended to OUT
    out=$1
    shift
    start=$(date +%s%N)
    "$@" >/dev/null 2>/dev/null || true
    end=$(date +%s%N)
    echo $(( end - start )) >>"$out"
}
cli_table() { "$exe" decode --column=bind "$1"; }
cut_table() { cut -d, -f3 "$1"; }
awk_table() { mawk -f "$tmp/floor.awk" "$1"; }
lines() { "$exe" decode - <"$1"; }

for size in small large; do cli_table "$tmp/$size.csv" >/dev/null; cut_table "$tmp/$size.csv" >/dev/null; done  # the page cache
i=0
while [ $i -lt "$rounds" ]; do
    for size in small large; do
        ns "$tmp/cli-$size" cli_table "$tmp/$size.csv"
        ns "$tmp/cut-$size" cut_table "$tmp/$size.csv"
        ns "$tmp/awk-$size" awk_table "$tmp/$size.csv"
    done
    ns "$tmp/mixed-t" lines "$tmp/mixed"
    ns "$tmp/good-t" lines "$tmp/good"
    i=$(( i + 1 ))
done

peak() {  # FILE: peak RSS in KiB of decode --column on it
    /usr/bin/time -f '%M' -o "$tmp/rss" "$exe" decode --column=bind "$1" >/dev/null
    cat "$tmp/rss"
}

wide=
if [ "$(uname -m)" = x86_64 ] && grep -qw avx2 /proc/cpuinfo && grep -qw bmi2 /proc/cpuinfo; then
    wide=" with AVX2"
fi
printf 'bindcalc-cli on tables, %d cores, %s%s, median of %d alternated rounds:\n' "$(nproc)" "$(uname -m)" "$wide" "$rounds"
for size in small large; do
    n=$rows
    [ $size = large ] && n=$((rows * 10))
    awk -v n="$n" -v bytes="$(wc -c <"$tmp/$size.csv")" -v cli="$(median "$tmp/cli-$size")" \
        -v cut="$(median "$tmp/cut-$size")" -v awk="$(median "$tmp/awk-$size")" \
        -v pcut="$(paired "$tmp/cli-$size" "$tmp/cut-$size")" -v pawk="$(paired "$tmp/cli-$size" "$tmp/awk-$size")" \
        -v rss="$(peak "$tmp/$size.csv")" 'BEGIN {
        printf "decode --column=bind, %d rows (%d bytes, CRLF, a header):\n", n, bytes
        printf "  decode --column  %.3f s  %.0f MB/s in\n", cli / 1e9, bytes / (cli / 1e9) / 1e6
        printf "  cut -d, -f3      %.3f s  ratio decode/cut   %.2f  (paired %.2f)\n", cut / 1e9, cli / cut, pcut
        printf "  mawk, captions   %.3f s  ratio decode/mawk  %.2f  (paired %.2f)\n", awk / 1e9, cli / awk, pawk
        printf "  peak RSS         %d KiB\n", rss
    }'
done
awk -v n=$((rows * 10)) -v bad="$bad" -v mixed="$(median "$tmp/mixed-t")" -v good="$(median "$tmp/good-t")" \
    -v paired="$(paired "$tmp/mixed-t" "$tmp/good-t")" 'BEGIN {
    printf "decode -, %d random values 0..383 (%d bad, each a message) against as many good ones, both streams to /dev/null:\n", n, bad
    printf "  with bad lines   %.3f s\n", mixed / 1e9
    printf "  good lines only  %.3f s  ratio bad/good  %.2f  (paired %.2f)\n", good / 1e9, mixed / good, paired
}'
