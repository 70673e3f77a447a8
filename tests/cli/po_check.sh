#!/bin/sh
# po_check.sh SOURCE_DIR: po/zh_CN.po is complete and current. msgfmt --check
# --statistics must count every message translated, none fuzzy or untranslated
# (and the %s of each translation must match its English); and merging the
# code's texts into it (po/update.sh) must change nothing: no text missing,
# none left over or changed, so that no message goes out in English by
# oversight, and running po/update.sh leaves the tree as it is.
set -eu
cd "$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
stats=$(LC_ALL=C msgfmt --check --statistics -o /dev/null po/zh_CN.po 2>&1)
echo "po/zh_CN.po: $stats"
case $stats in
  *untranslated* | *fuzzy* | *warning* | *error*) echo "po/zh_CN.po is not complete: $stats" >&2; exit 1 ;;
  *" translated messages." | *" translated message.") ;;
  *) echo "unexpected msgfmt output: $stats" >&2; exit 1 ;;
esac
sh po/update.sh "$tmp/merged.po"
if ! cmp -s po/zh_CN.po "$tmp/merged.po"; then
  echo "po/zh_CN.po does not match the code (run po/update.sh and translate what it marks):" >&2
  diff -u po/zh_CN.po "$tmp/merged.po" | sed -n '3,60p' >&2 || true
  exit 1
fi
