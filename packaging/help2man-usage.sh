#!/bin/sh
# help2man-usage.sh PROGRAM ARG...: runs PROGRAM for help2man, and writes what
# it prints in the shape help2man parses, in help2man's own words for its
# locale (help2man sets LC_ALL for the program it runs):
# - each usage line as "Usage: NAME ..." and "   or: NAME ..." (or "用法:"
#   and "   或者:"), whatever the program's words and colons for them;
#   otherwise help2man runs them all into one paragraph of DESCRIPTION;
# - the first heading (the commands) as a subsection of DESCRIPTION, and
#   the options' heading as help2man's own, each with ":" for a full-width
#   colon, which is how help2man knows them (finish-man.py gives the page
#   its own colon back);
# - every heading after the options as a section of its own ("*Exit
#   status*", which help2man names EXIT STATUS), not a subsection of
#   OPTIONS;
# - the examples left out: bindcalc-cli-h2m.py gives help2man them line for
#   line, where help2man would run their lines into paragraphs;
# - the copyright line "版权所有 (C) 2026 ..." as "Copyright (C) 2026 ...", the
#   only form help2man files under COPYRIGHT (finish-man.py then writes the
#   program's own lines there).
program=$1
shift
name=$(basename "$program")
usage=$(gettext -d help2man Usage)
or=$(gettext -d help2man or)
options=$(gettext -d help2man Options)
examples=$(gettext -d help2man Examples)
case " $* " in
  *" --help "*)
    "$program" "$@" | sed "
      1 s/^[^ ]*[:：] *$name /$usage: $name /
      2,/^\$/ s/^[ 　]*[^ ]*[:：] *$name /   $or: $name /
      /^${examples}[:：]\$/,\$ d
      /^${options}[:：]\$/ {
        s/：\$/:/
        b
      }
      /^[^ ].*[:：]\$/ {
        x
        /^seen\$/ {
          x
          s/^\\(.*\\)[:：]\$/*\\1*/
          b
        }
        s/^.*\$/seen/
        x
        s/：\$/:/
      }" ;;
  *" --version "*) "$program" "$@" | sed "2 s/^.* ([Cc]) \([0-9]\)/Copyright (C) \1/" ;;
  *) exec "$program" "$@" ;;
esac
