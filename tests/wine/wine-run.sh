#!/bin/sh
# wine-run.sh DIR EXE [ARGS...]: runs a Windows program in the Wine prefix and
# on the X display that the `wine` test fixture made, as described in DIR/env.
# Wine hands back the program's own exit code, so a failing test fails here.
set -eu
if [ $# -lt 2 ]; then
    echo "usage: $0 DIR EXE [ARGS...]" >&2
    exit 2
fi
dir=$1
shift
if [ ! -r "$dir/env" ]; then
    echo "wine-run.sh: $dir/env is missing: the wine_setup test makes it (run the whole suite, or ctest -R '^wine_setup$' first)" >&2
    exit 2
fi
. "$dir/env"
exec wine "$@"
