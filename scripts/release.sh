#!/usr/bin/env bash
# release.sh [--sign KEY CERT [--timestamp URL]]: builds every download of
# the current commit in Release and writes them to dist/:
#   bindcalc-VERSION-win32.zip   the portable Windows programs
#   bindcalc-VERSION-win32.msi   the Windows installer
#   bindcalc_VERSION_amd64.deb   the Debian and Ubuntu package
#   bindcalc-VERSION-web.zip     the web page, to open or to put on a web host
#   bindcalc-VERSION.tar.gz      the source (git archive)
#   SHA256SUMS                   over all of them
# The same commit gives the same bytes: every time written is the commit's
# (SOURCE_DATE_EPOCH), and no build path reaches the programs; in a tree
# unpacked from the source archive it makes the same files, less the archive.
# With --sign, both executables and the MSI get an Authenticode signature
# (KEY and CERT in PEM; a signed build is not byte-identical to another, as
# the signature holds the signing time).
set -euo pipefail
cd "$(dirname "$0")/.."

usage() { echo "usage: scripts/release.sh [--sign KEY CERT [--timestamp URL]]"; }
sign=() timestamp=()
while [ $# -gt 0 ]; do
  case "$1" in
    --sign)
      [ $# -ge 3 ] || { usage >&2; exit 2; }
      for f in "$2" "$3"; do [ -r "$f" ] || { echo "release.sh: cannot read $f" >&2; exit 2; }; done
      sign=(--sign-key "$(realpath "$2")" --sign-cert "$(realpath "$3")"); shift 3 ;;
    --timestamp)
      [ $# -ge 2 ] || { usage >&2; exit 2; }
      timestamp=(--timestamp "$2"); shift 2 ;;
    -h|--help) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
  esac
done
if [ ${#timestamp[@]} -gt 0 ] && [ ${#sign[@]} -eq 0 ]; then
  echo "release.sh: --timestamp needs --sign" >&2; exit 2
fi

scripts/deps.sh release
# Every date is the commit's, which each build looks up for itself
# (packaging/Version.cmake), not one the caller set.
unset SOURCE_DATE_EPOCH
# One fixed zone and locale, whatever the builder's: dates and sort orders.
export TZ=UTC LC_ALL=C.UTF-8
# And one umask: CPack gives the .deb's folders and its ar members the modes
# it creates them with (under 077, drwx------ and rw-------).
umask 022
jobs=$(nproc)
work=build/release
dist=dist

# The builds at once: they share nothing but the source tree. Each is the
# preset of its name (CMakePresets.json), which builds into $work/NAME.
# each_build STEP: runs STEP NAME for the three at once, each logging to
# $work/NAME.log, and stops the release if one fails.
each_build() {
  local name status=0
  local -A pids
  for name in web win32 linux; do
    "$1" "$name" >>"$work/$name.log" 2>&1 &
    pids[$name]=$!
  done
  for name in web win32 linux; do
    wait "${pids[$name]}" ||
      { tail -n 30 "$work/$name.log" >&2; echo "release.sh: $1 $name failed (log: $work/$name.log)" >&2; status=1; }
  done
  [ $status = 0 ] || exit 1
}
configure() { cmake --preset "release-$1" >/dev/null; }
build() {
  cmake --build --preset "release-$1" -j"$jobs"
  # The web page: cmake --install lays out the whole site, which is zipped as it is.
  if [ "$1" = web ]; then
    rm -rf "$work/web/site"
    cmake --install "$work/web" --prefix "$work/web/site"
  fi
}
rm -rf "$work"/*.log
mkdir -p "$work"
each_build configure
# The version and the commit, as the configurations found them (facts.json,
# written by packaging/Version.cmake). The tools the builds run date what
# they write with SOURCE_DATE_EPOCH: Qt's rcc each embedded file, CPack the
# .deb's members.
facts=$(python3 -c 'import json, sys
f = json.load(open(sys.argv[1]))
print(f["version"], f["source_date_epoch"], f["commit"], f["commit_from"])' "$work/linux/generated/facts.json")
read -r version SOURCE_DATE_EPOCH commit commit_from <<<"$facts"
export SOURCE_DATE_EPOCH
if [ "$commit_from" = git ] && [ -n "$(git status --porcelain --untracked-files=no)" ]; then
  echo "release.sh: warning: uncommitted changes are built into the programs, but not into the source archive" >&2
fi
each_build build

rm -rf "$dist"
mkdir -p "$dist"

if [ ${#sign[@]} -eq 0 ]; then
  echo "release.sh: no signing key given: the Windows programs and the MSI are unsigned"
fi
python3 packaging/windows.py --facts "$work/win32/generated/facts.json" --epoch "$SOURCE_DATE_EPOCH" \
  --calculator "$work/win32/ui/bindcalc.exe" --cli "$work/win32/cli/bindcalc-cli.exe" \
  --work "$work/windows" --out "$dist" "${sign[@]}" "${timestamp[@]}"

(cd "$work/linux" && cpack -G DEB -B "$PWD/deb" >cpack.log 2>&1) ||
  { cat "$work/linux/cpack.log" >&2; echo "release.sh: cpack failed" >&2; exit 1; }
mv "$work/linux/deb/bindcalc_${version}_amd64.deb" "$dist/"

python3 packaging/ziptree.py --epoch "$SOURCE_DATE_EPOCH" --folder "bindcalc-$version-web" \
  --out "$dist/bindcalc-$version-web.zip" "$work/web/site"

# The source archive: git archive fills in packaging/source-commit
# (.gitattributes), so that a build from it has the commit's time too.
if [ "$commit_from" = git ]; then
  git archive --format=tar.gz --prefix="bindcalc-$version/" -o "$dist/bindcalc-$version.tar.gz" "$commit"
else
  echo "release.sh: not a git checkout: the source archive is left out (it is the one this tree was unpacked from)"
fi

# Every file above, in name order; a further download only has to land in dist/.
(cd "$dist" && find . -maxdepth 1 -type f ! -name SHA256SUMS -printf '%f\n' | sort | xargs sha256sum >SHA256SUMS)
echo "release.sh: bindcalc $version, commit $commit, in $dist/:"
(cd "$dist" && ls -l --time-style=+ | tail -n +2 | awk '{print "  " $5 "\t" $NF}')
