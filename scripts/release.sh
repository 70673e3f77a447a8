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
# The commit's time and id: from git in a checkout, or from the file git
# archive filled in, in an unpacked source archive (which has no .git, and
# may well lie inside some other checkout).
if [ -e .git ] && git rev-parse --verify -q HEAD >/dev/null; then
  from_git=1
  commit=$(git rev-parse HEAD)
  export SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
  if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
    echo "release.sh: warning: uncommitted changes are built into the programs, but not into the source archive" >&2
  fi
else
  from_git=0
  read -r SOURCE_DATE_EPOCH commit _ <packaging/source-commit || true
  [[ $SOURCE_DATE_EPOCH =~ ^[0-9]+$ ]] ||
    { echo "release.sh: $(pwd) is neither a git checkout with a commit nor an unpacked source archive (packaging/source-commit)" >&2; exit 1; }
  export SOURCE_DATE_EPOCH
fi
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
build() {
  cmake --preset "release-$1" >/dev/null
  cmake --build --preset "release-$1" -j"$jobs"
}
# The web page: cmake --install lays out the whole site, which is zipped as it is.
build_web() {
  build web
  rm -rf "$work/web/site"
  cmake --install "$work/web" --prefix "$work/web/site"
}
mkdir -p "$work"
build_web >"$work/web.log" 2>&1 &
web_pid=$!
build win32 >"$work/win32.log" 2>&1 &
win32_pid=$!
build linux >"$work/linux.log" 2>&1 &
linux_pid=$!
status=0
wait $win32_pid || { tail -n 30 "$work/win32.log" >&2; echo "release.sh: the Windows build failed (log: $work/win32.log)" >&2; status=1; }
wait $linux_pid || { tail -n 30 "$work/linux.log" >&2; echo "release.sh: the Linux build failed (log: $work/linux.log)" >&2; status=1; }
wait $web_pid || { tail -n 30 "$work/web.log" >&2; echo "release.sh: the web build failed (log: $work/web.log)" >&2; status=1; }
[ $status = 0 ] || exit 1

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$work/linux/CMakeCache.txt")
[ -n "$version" ] || { echo "release.sh: no project version in $work/linux/CMakeCache.txt" >&2; exit 1; }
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
if [ $from_git = 1 ]; then
  git archive --format=tar.gz --prefix="bindcalc-$version/" -o "$dist/bindcalc-$version.tar.gz" HEAD
else
  echo "release.sh: not a git checkout: the source archive is left out (it is the one this tree was unpacked from)"
fi

# Every file above, in name order; a further download only has to land in dist/.
(cd "$dist" && find . -maxdepth 1 -type f ! -name SHA256SUMS -printf '%f\n' | sort | xargs sha256sum >SHA256SUMS)
echo "release.sh: bindcalc $version, commit $commit, in $dist/:"
(cd "$dist" && ls -l --time-style=+ | tail -n +2 | awk '{print "  " $5 "\t" $NF}')
