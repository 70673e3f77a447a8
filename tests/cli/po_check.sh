#!/bin/sh
# po_check.sh SOURCE_DIR: po/zh_CN.po is complete and current. msgfmt --check
# --statistics must count every message translated, none fuzzy or untranslated
# (and the %s of each translation must match its English); and the .po must
# hold exactly the texts the code passes to Tr and N_, none missing and none
# left over, so that no message goes out in English by oversight.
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
sh po/update.sh "$tmp/bindcalc-cli.pot"
msgmerge --quiet --no-fuzzy-matching -o "$tmp/merged.po" po/zh_CN.po "$tmp/bindcalc-cli.pot"
merged=$(LC_ALL=C msgfmt --check --statistics -o /dev/null "$tmp/merged.po" 2>&1)
if [ "$merged" != "$stats" ] || grep -q '^#~' "$tmp/merged.po"; then
  echo "po/zh_CN.po does not match the code (run po/update.sh and translate what it marks):" >&2
  echo "  with the code's texts: $merged" >&2
  grep '^#~ msgid' "$tmp/merged.po" | sed 's/^#~/  no longer in the code:/' >&2 || true
  exit 1
fi
