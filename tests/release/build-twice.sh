#!/bin/bash
# build-twice.sh DIR: runs scripts/release.sh in two clones of this tree that
# differ in everything a build must not depend on, both at once:
#   DIR/a/bindcalc              umask 022, the real clock
#   DIR/b/other/place/src       umask 077, the clock two days ahead (faketime),
#                               another time zone and locale in the caller
# The clones hold the working tree as it is (committed or not, untracked
# files too, ignored ones not), committed with HEAD's dates, so both have one
# commit and SOURCE_DATE_EPOCH. The release tests read
# DIR/a/bindcalc/dist and DIR/b/other/place/src/dist.
set -euo pipefail
dir=$(realpath -m "$1")
root=$(realpath "$(dirname "$0")/../..")
rm -rf "$dir"
mkdir -p "$dir/a/bindcalc" "$dir/b/other/place"

# Clone a: the tree's files, in a fresh repository with one commit. In a tree
# unpacked from the source archive (no .git) that is every file but the
# builds', and the commit's time is the one git archive wrote down.
if [ -e "$root/.git" ]; then
  (cd "$root" && git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
    tar --null -T - -cf -) | tar -xf - -C "$dir/a/bindcalc"
  stamp=$(git -C "$root" log -1 --format=%cI)
else
  tar -C "$root" --exclude=./build --exclude=./dist -cf - . | tar -xf - -C "$dir/a/bindcalc"
  read -r epoch _ <"$root/packaging/source-commit"
  stamp="$epoch +0000"
fi
(
  cd "$dir/a/bindcalc"
  git init -q
  git add -A
  GIT_AUTHOR_NAME=release-test GIT_AUTHOR_EMAIL=release-test@localhost GIT_AUTHOR_DATE=$stamp \
  GIT_COMMITTER_NAME=release-test GIT_COMMITTER_EMAIL=release-test@localhost GIT_COMMITTER_DATE=$stamp \
    git commit -q -m "the tree under test"
)
# Clone b: a real clone of a, at another depth, with other file modes.
(umask 077 && git clone -q "$dir/a/bindcalc" "$dir/b/other/place/src")

(cd "$dir/a/bindcalc" && umask 022 && scripts/release.sh) >"$dir/a.log" 2>&1 &
a=$!
(cd "$dir/b/other/place/src" && umask 077 && TZ=Asia/Shanghai LANG=zh_CN.UTF-8 \
  faketime -f +2d scripts/release.sh) >"$dir/b.log" 2>&1 &
b=$!
status=0
wait $a || { tail -n 40 "$dir/a.log"; echo "build-twice.sh: release.sh failed in $dir/a/bindcalc (log: $dir/a.log)"; status=1; }
wait $b || { tail -n 40 "$dir/b.log"; echo "build-twice.sh: release.sh failed in $dir/b/other/place/src (log: $dir/b.log)"; status=1; }
# Built without a key, the release says that it is unsigned.
if [ $status = 0 ] && ! grep -q "are unsigned" "$dir/a.log"; then
  echo "build-twice.sh: release.sh built without a key and did not say the downloads are unsigned"; status=1
fi
exit $status
