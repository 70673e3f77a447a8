#!/bin/sh
# po/update.sh: collects bindcalc-cli's texts from the sources (every literal
# passed to Tr or N_) and merges them into po/zh_CN.po, so that a translator
# sees what is new or changed (msgmerge marks it fuzzy). Run it after changing
# a message; tests/cli/po_check.sh fails until the .po matches the code.
# When no message changed, the .po is left as it is: the template has no
# header (which would bring its creation time and placeholders into the .po's
# own), and the merged catalog replaces the .po only when it differs.
# Usage: po/update.sh [MERGED.po] (default: po/zh_CN.po itself; with a file,
# the merged catalog goes there and po/ is not touched)
set -eu
cd "$(dirname "$0")/.."
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
xgettext --keyword=Tr --keyword=N_ --add-comments=TRANSLATORS: --from-code=UTF-8 --language=C++ --no-location --sort-output --omit-header \
  -o "$tmp/bindcalc-cli.pot" cli/*.cpp calc/BindParse.cpp
msgmerge --quiet --no-location --sort-output -o "$tmp/zh_CN.po" po/zh_CN.po "$tmp/bindcalc-cli.pot"
if [ "${1:-}" != "" ]; then
  cp "$tmp/zh_CN.po" "$1"
elif ! cmp -s "$tmp/zh_CN.po" po/zh_CN.po; then
  cp "$tmp/zh_CN.po" po/zh_CN.po
  echo "po/zh_CN.po: updated; translate what is new or marked fuzzy"
fi
