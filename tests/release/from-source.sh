#!/bin/bash
# from-source.sh DIST DIR: unpacks the source archive in DIST into DIR, where
# there is no .git of its own, runs scripts/release.sh there as a packager
# would, and expects DIST's SHA256SUMS line for line, the archive's own line
# aside (a tree cannot make the archive it came from).
set -euo pipefail
dist=$(realpath "$1")
dir=$(realpath -m "$2")
archives=("$dist"/bindcalc-*.tar.gz)
[ ${#archives[@]} = 1 ] && [ -f "${archives[0]}" ] || { echo "from-source.sh: no one source archive in $dist"; exit 1; }
archive=${archives[0]}
rm -rf "$dir"
mkdir -p "$dir"
tar -xzf "$archive" -C "$dir"
src=$(find "$dir" -mindepth 1 -maxdepth 1 -type d)
[ ! -e "$src/.git" ] || { echo "from-source.sh: the source archive holds a .git"; exit 1; }
if grep -q 'Format:' "$src/packaging/source-commit"; then
  echo "from-source.sh: git archive did not fill in packaging/source-commit (.gitattributes export-subst)"; exit 1
fi
(cd "$src" && scripts/release.sh) >"$dir/release.log" 2>&1 ||
  { tail -n 40 "$dir/release.log"; echo "from-source.sh: release.sh failed in $src (log: $dir/release.log)"; exit 1; }
grep -q "source archive is left out" "$dir/release.log" ||
  { echo "from-source.sh: release.sh did not say that it leaves the source archive out"; exit 1; }
grep -v "  ${archive##*/}\$" "$dist/SHA256SUMS" >"$dir/expected"
if ! diff -u "$dir/expected" "$src/dist/SHA256SUMS"; then
  echo "from-source.sh: the downloads made from the unpacked source archive differ from the clone's"; exit 1
fi
echo "from-source.sh: from ${archive##*/}, byte for byte the clone's:"
cat "$src/dist/SHA256SUMS"
