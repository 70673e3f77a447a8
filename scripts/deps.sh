#!/usr/bin/env bash
# Installs, from Debian's packages, whatever the chosen builds need and this
# machine lacks. Usage: scripts/deps.sh [linux] [win32] [web] [bench] [release]
# (default: all).
set -euo pipefail

want_linux=0 want_win32=0 want_web=0 want_bench=0 want_release=0
[ $# -eq 0 ] && set -- linux win32 web bench release
for what in "$@"; do
  case "$what" in
    linux) want_linux=1 ;;
    win32) want_win32=1 ;;
    web) want_web=1 ;;
    bench) want_bench=1 ;;
    release) want_release=1 ;;
    *) echo "deps.sh: unknown build '$what' (linux, win32, web, bench or release)" >&2; exit 2 ;;
  esac
done

packages=(cmake make g++ python3 googletest)
# bindcalc-cli's translations: msgfmt and xgettext, and the locale
# definitions its tests make zh_CN.UTF-8 from (with localedef, in the build).
packages+=(gettext locales)
if [ $want_linux = 1 ]; then
  # Qt 6 Widgets for the native window; a CJK font for its captions (and
  # Tahoma, for the test that checks it); Xvfb, xcb and xdotool for the test
  # that closes the real program and for its screenshot; clang with its
  # sanitizer runtimes for the command-line tool's fuzz target.
  packages+=(qt6-base-dev libgl-dev libxcb1-dev fonts-wqy-zenhei fonts-wine xvfb xauth x11-apps xdotool imagemagick clang libclang-rt-14-dev)
  # bindcalc-cli(1) is written by help2man from the program's --help.
  packages+=(help2man)
  # xcb's DAMAGE for the X probe that times the window; fontconfig's headers
  # for the back end, which loads its configuration on a thread of its own.
  packages+=(libxcb-damage0-dev libfontconfig-dev)
  # The test that reads the window as a screen reader does: the accessibility
  # bus (AT-SPI) on a session bus of its own, read from Python.
  packages+=(at-spi2-core dbus-daemon python3-gi gir1.2-atspi-2.0)
fi
if [ $want_win32 = 1 ]; then
  # The i686 cross compiler (win32 threads: no winpthread DLL to ship), Wine
  # with its 32-bit half, an X server for the UI tests, Tahoma and a CJK font
  # for the captions, and the tools that take the window's screenshot.
  packages+=(g++-mingw-w64-i686-win32 binutils-mingw-w64-i686 wine wine32:i386 xvfb xauth
             fonts-wine fonts-wqy-microhei x11-apps imagemagick)
fi
if [ $want_web = 1 ]; then
  # Emscripten for the page's module (it brings node and the acorn it runs),
  # and for its tests headless Chromium, its WebDriver and Selenium, with a
  # CJK font for the captions.
  packages+=(emscripten chromium chromium-driver python3-selenium fonts-wqy-zenhei)
  # npm, which installs axe-core for the page's accessibility test. A Node.js
  # package from outside Debian brings its own npm and conflicts with
  # Debian's, so an npm already on the machine is taken as it is.
  command -v npm >/dev/null || packages+=(npm)
fi
if [ $want_release = 1 ]; then
  # The downloads (scripts/release.sh) and their tests: the MSI (msitools,
  # its clock frozen by faketime), Authenticode signing, the .deb's tools and
  # checkers, pefile to read the version blocks, openssl for a test
  # certificate, man to render the pages.
  packages+=(git msitools faketime osslsigncode openssl dpkg-dev lintian appstream desktop-file-utils
             man-db python3-pefile xdotool)
fi
if [ $want_bench = 1 ]; then
  # The start-up benchmarks' X probe (xcb with DAMAGE) and display.
  packages+=(time xdotool libxcb1-dev libxcb-damage0-dev xvfb)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
echo "Installing: ${missing[*]}"
needs_i386=0
for p in "${missing[@]}"; do [[ $p == *:i386 ]] && needs_i386=1; done
if [ $needs_i386 = 1 ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${as_root[@]}" dpkg --add-architecture i386
fi
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
