#!/bin/sh
# help2man-usage.sh PROGRAM ARG...: runs PROGRAM for help2man, and writes what
# it prints in the shape help2man parses, in help2man's own words for its
# locale (help2man sets LC_ALL for the program it runs):
# - each usage line as "Usage: NAME ..." and "   or: NAME ..." (or "用法:"
#   and "   或者:"), whatever the program's words and colons for them;
#   otherwise help2man runs them all into one paragraph of DESCRIPTION;
# - a heading's full-width colon "命令：" as ":", which is how help2man knows
#   a heading (finish-man.py gives the page its own colon back);
# - the copyright line "版权所有 (C) 2026 ..." as "Copyright (C) 2026 ...", the
#   only form help2man files under COPYRIGHT (finish-man.py then writes the
#   program's own lines there).
program=$1
shift
name=$(basename "$program")
usage=$(gettext -d help2man Usage)
or=$(gettext -d help2man or)
case " $* " in
  *" --help "*)
    "$program" "$@" | sed "
      1 s/^[^ ]*[:：] *$name /$usage: $name /
      2,/^\$/ s/^[ 　]*[^ ]*[:：] *$name /   $or: $name /
      /^[^ ]/ s/：\$/:/" ;;
  *" --version "*) "$program" "$@" | sed "2 s/^.* ([Cc]) \([0-9]\)/Copyright (C) \1/" ;;
  *) exec "$program" "$@" ;;
esac
