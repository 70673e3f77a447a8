#!/bin/sh
# help2man-usage.sh PROGRAM ARG...: runs PROGRAM for help2man, and in its
# --help text writes each further usage line ("       bindcalc-cli list")
# as help2man expects one ("   or: bindcalc-cli list"); otherwise help2man
# runs them all into one paragraph of the manual's DESCRIPTION.
program=$1
shift
name=$(basename "$program")
case " $* " in
  *" --help "*) "$program" "$@" | sed "/^Usage:/,/^\$/ s/^ \{2,\}$name /   or: $name /" ;;
  *) exec "$program" "$@" ;;
esac
