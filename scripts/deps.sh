#!/usr/bin/env bash
# Installs, from Debian's packages, whatever the chosen purposes need and this
# machine lacks. Usage: scripts/deps.sh [PURPOSE...], each one of
#   linux-release  build the native programs (the linux-release preset), start them
#   linux          the linux preset: the native programs and every test it runs,
#                  the release tests among them; and the fuzz preset
#   win32          the win32 preset: the Windows programs and their tests under Wine
#   web            the web preset: the page and its tests in headless Chromium
#   release        scripts/release.sh: the downloads (no Wine, no browser)
#   bench          the start-up benchmarks (with linux-release, win32 or web)
#   fresh-root     scripts/fresh-debian.sh
# (default: all but fresh-root). Every program a build, a script or a test
# calls comes from a package named here, under the purpose that calls it;
# none is left to arrive as another package's dependency.
set -euo pipefail

# The parts the purposes below are made of.
builds_any() {
  # CMake, and git, from which every build of a checkout takes the commit's
  # time for the dates it writes (packaging/Version.cmake).
  packages+=(cmake make git)
}
translates() {
  # bindcalc-cli's translations: msgfmt and xgettext, and the locale
  # definitions from which the build makes zh_CN.UTF-8 with localedef.
  packages+=(gettext locales)
}
builds_native() {
  # The compiler and Python (which draws the icons).
  builds_any
  translates
  packages+=(g++ python3)
  # Qt 6 Widgets for the window; fontconfig's headers for the back end,
  # which loads its configuration on a thread of its own.
  packages+=(qt6-base-dev libgl-dev libfontconfig-dev)
  # dpkg-buildflags, whose hardening flags the Linux programs are built with
  # (cmake/Hardening.cmake).
  packages+=(dpkg-dev)
  # bindcalc-cli(1) is written by help2man from the program's --help, which
  # packaging/help2man-usage.sh gives it in help2man's own words, asked of
  # its catalog with gettext (gettext-base); gzip packs the manual pages.
  packages+=(help2man gettext-base gzip)
  # Tahoma for the window's font where it is installed, and a CJK font for
  # its captions.
  packages+=(fonts-wine fonts-wqy-zenhei)
}
builds_win32() {
  # The i686 cross compiler (win32 threads: no winpthread DLL to ship) and
  # its windres.
  builds_any
  translates
  packages+=(python3 g++-mingw-w64-i686-win32 binutils-mingw-w64-i686)
}
builds_web() {
  # Emscripten for the page's module (it brings node and the acorn it runs);
  # Python serves the page for start.sh --web.
  builds_any
  packages+=(python3 emscripten)
  # Binaryen's wasm-opt, which the build runs once more over the module, and
  # wasm-as, which assembles forms/web/unpack.wat.
  packages+=(binaryen)
  # npm, which installs the pinned terser that minifies the page's script
  # (and axe-core for the page's accessibility test). A Node.js from outside
  # Debian brings its own npm and conflicts with Debian's, so an npm already
  # on the machine is taken as it is.
  command -v npm >/dev/null || packages+=(npm)
}
runs_wine() {
  # Wine with its 32-bit half; Tahoma, and the CJK font that
  # scripts/wine-prefix.sh and the tests' prefixes link to it for the captions.
  packages+=(wine wine32:i386 fonts-wine fonts-wqy-microhei)
}
finds_windows() {
  # An X server for windows to open on, and the tools that find, drive and
  # photograph them.
  packages+=(xvfb xauth x11-apps xdotool imagemagick)
}
releases() {
  # git for the commit's id and the source archive; msitools for the
  # MSI (wixl builds it, msibuild and msiinfo adjust and read it), its clock
  # frozen by faketime; osslsigncode for --sign.
  packages+=(git msitools wixl faketime osslsigncode)
  # libmsi's Python binding, for Debian's Python (packaging/msi-summary.py),
  # which writes the MSI's summary comments in Chinese, as msibuild cannot.
  packages+=(python3-gi gir1.2-libmsi-1.0)
  # CPack's .deb: dpkg-shlibdeps for its dependencies, file to find what to
  # strip, binutils' strip.
  packages+=(dpkg-dev file binutils)
}

purposes="linux linux-release win32 web release bench fresh-root"
[ $# -eq 0 ] && set -- linux win32 web release bench
packages=()
for what in "$@"; do
  case "$what" in
    linux-release)
      # Build the native programs (the linux-release preset) and start them.
      builds_native ;;
    linux)
      # The linux preset: the native programs and their tests.
      builds_native
      # GoogleTest's source, built with each toolchain; clang with its
      # sanitizer runtimes and libFuzzer for the fuzz preset.
      packages+=(googletest clang libclang-rt-dev)
      # xcb with DAMAGE for the X probe (tests/lib/x11-probe), with which the
      # Qt program's close test starts and closes it.
      packages+=(libxcb1-dev libxcb-damage0-dev)
      # The linters the tests keep the tree clean with (tests/lint): for the
      # shell scripts, and for the C++ (clang-tidy with its run-clang-tidy).
      packages+=(shellcheck clang-tidy)
      finds_windows
      # fontconfig's fc-match for the test of the .deb's caption font, and
      # the fonts it matches with: DejaVu, and the first CJK font the .deb
      # recommends (tests/release/deb_fonts.py).
      packages+=(fontconfig fonts-dejavu-core fonts-wqy-microhei)
      # Qt's own translations, which the Qt window loads for its edit box's
      # menu in a Chinese session, as the .deb recommends (tests/qt).
      packages+=(qt6-translations-l10n)
      # The test that reads the window as a screen reader does: the
      # accessibility bus (AT-SPI) on a session bus of its own, read from
      # Python (for /usr/bin/python3).
      packages+=(at-spi2-core dbus-daemon python3-gi gir1.2-atspi-2.0)
      # The release tests build every download and check them: the .deb's
      # checkers, its manual pages rendered, its bash completion run; pefile
      # (for /usr/bin/python3) to read the version blocks, openssl for a
      # throwaway certificate; the MSI installed under Wine.
      builds_win32
      builds_web
      releases
      runs_wine
      packages+=(lintian appstream desktop-file-utils man-db bash python3-pefile openssl)
      # appstream-util's validate-strict for the metainfo (tests/packaging),
      # beside appstreamcli.
      packages+=(appstream-util)
      # bindcalc-cli's bash completion is built on bash-completion's helpers,
      # and completed in a real bash with them loaded (tests/cli).
      packages+=(bash-completion)
      # The manual pages as man shows them (tests/packaging), the Chinese
      # ones with groff's zh.tmac, which they load.
      packages+=(man-db groff-base)
      ;;
    win32)
      # The win32 preset: the Windows programs and their tests under Wine.
      builds_win32
      packages+=(googletest)
      runs_wine
      finds_windows
      ;;
    web)
      # The web preset: the page, and its tests in headless Chromium through
      # its WebDriver and Selenium (for /usr/bin/python3), with a CJK font for
      # the captions.
      builds_web
      packages+=(chromium chromium-driver python3-selenium fonts-wqy-zenhei)
      ;;
    release)
      # scripts/release.sh: the three builds without their tests, and the
      # packaging; no Wine and no browser.
      builds_native
      builds_win32
      builds_web
      releases
      ;;
    bench)
      # The start-up benchmarks' clock, display and window finder (with
      # linux-release, win32 or web for the program under test), and the X
      # probe that they build for this machine whatever the program's
      # platform: a host compiler and xcb with DAMAGE.
      packages+=(time xvfb xauth xdotool g++ libxcb1-dev libxcb-damage0-dev)
      # bindcalc-cli's table benchmark: mawk makes its files and is one of
      # its floors, cut another.
      packages+=(mawk coreutils)
      ;;
    fresh-root)
      # scripts/fresh-debian.sh: mmdebstrap makes the root, bubblewrap runs
      # the command in it, slirp4netns is its way to the archive; git clones
      # the checkout into it.
      packages+=(mmdebstrap bubblewrap slirp4netns git)
      ;;
    *) echo "deps.sh: unknown purpose '$what' ($purposes)" >&2; exit 2 ;;
  esac
done

missing=()
for p in $(printf '%s\n' "${packages[@]}" | sort -u); do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  # A Debian installed with a root password has no sudo, nor the user in
  # its group: say what to do rather than fail with "command not found".
  if ! command -v sudo >/dev/null; then
    {
      echo "deps.sh: these Debian packages are missing: ${missing[*]}"
      echo "deps.sh: installing them takes root, and there is no sudo here. Either run this as root"
      echo "  (su -, then the same command in this folder), or install sudo as root first:"
      echo "  apt-get install sudo && adduser $(id -un) sudo   (then log in again)"
    } >&2
    exit 1
  fi
  as_root=(sudo)
fi
echo "Installing: ${missing[*]}"
needs_i386=0
for p in "${missing[@]}"; do [[ $p == *:i386 ]] && needs_i386=1; done
if [ $needs_i386 = 1 ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${as_root[@]}" dpkg --add-architecture i386
fi
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
