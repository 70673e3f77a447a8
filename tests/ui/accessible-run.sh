#!/bin/sh
# accessible-run.sh DIR LOG EXE [ARGS...]: runs the accessibility test EXE in
# the `wine` fixture's prefix and display (DIR/env), with Wine's own messages
# about oleacc written to LOG, which the test reads (BINDCALC_WINE_LOG): Wine
# 8's oleacc keeps no annotations and says so there, for each call, with its
# arguments. A program started by the test writes to the same standard error.
# The log is shown after the run, so nothing printed to it is lost.
set -u
if [ $# -lt 3 ]; then
    echo "usage: $0 DIR LOG EXE [ARGS...]" >&2
    exit 2
fi
dir=$1 log=$2
shift 2
if [ ! -r "$dir/env" ]; then
    echo "accessible-run.sh: $dir/env is missing: the wine_setup test makes it" >&2
    exit 2
fi
. "$dir/env"
export WINEDEBUG=-all,fixme+oleacc
export BINDCALC_WINE_LOG="$log"
wine "$@" 2>"$log"
status=$?
cat "$log" >&2
exit $status
