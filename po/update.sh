#!/bin/sh
# po/update.sh: collects bindcalc-cli's texts from the sources (every literal
# passed to Tr or N_) and merges them into po/zh_CN.po, so that a translator
# sees what is new or changed (msgmerge marks it fuzzy). Run it after changing
# a message; tests/cli/po_check.sh fails until the .po matches the code.
# Usage: po/update.sh [OUT.pot] (default: only merge, the .pot in a temporary file)
set -eu
cd "$(dirname "$0")/.."
pot=${1:-$(mktemp)}
xgettext --keyword=Tr --keyword=N_ --from-code=UTF-8 --language=C++ --no-location --sort-output \
  --package-name=bindcalc-cli --msgid-bugs-address=- -o "$pot" \
  cli/Cli.cpp cli/CliText.cpp cli/IoWin32.cpp calc/BindParse.cpp
if [ "${1:-}" = "" ]; then
  msgmerge --quiet --update --backup=none --no-location --sort-output po/zh_CN.po "$pot"
  rm -f "$pot"
fi
