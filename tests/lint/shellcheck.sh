#!/bin/bash
# tests/lint/shellcheck.sh SOURCE BUILD: every shell script of the tree in
# SOURCE (each file named *.sh, and each executable whose first line runs sh
# or bash) checked by shellcheck at warning level and above, with no finding
# allowed. What builds and releases write (BUILD, and the tree's build/,
# out/ and dist/) is left out. The scripts are found, not listed, so that a
# new one is checked from the day it is added.
set -euo pipefail
source=$(realpath "$1")
build=$(realpath -m "$2")
cd "$source"
scripts=()
while IFS= read -r -d '' f; do
  if [[ $f != *.sh ]]; then
    IFS= read -r first <"$f" || true
    [[ $first =~ ^#!.*[/\ ](ba|da)?sh([[:space:]]|$) ]] || continue
  fi
  scripts+=("$f")
done < <(find . \( -path "./${build#"$source"/}" -o -name build -o -path ./out -o -path ./dist -o -name .git \
                    -o -name node_modules \) -prune -o -type f \( -name '*.sh' -o -perm -u+x \) -print0 | sort -z)
[ ${#scripts[@]} -gt 0 ] || { echo "tests/lint/shellcheck.sh: no shell script found in $source" >&2; exit 1; }
echo "tests/lint/shellcheck.sh: ${#scripts[@]} scripts"
shellcheck -S warning "${scripts[@]}"
