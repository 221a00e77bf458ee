#!/usr/bin/env bash
# Checks what the compiler does not: every C++ source is formatted by .clang-format, no
# layer includes by a relative path, and the generators (tools/gen_*.py) write exactly
# the data files that are checked in.
# The generators run in a scratch copy, so a drifting one never touches the tree.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0

unformatted=$(git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run 2>&1 |
  sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: .*-Wclang-format-violations.*/\1/p' | sort -u)
if [ -n "$unformatted" ]; then
  echo "not formatted (run clang-format -i on them):"
  sed 's/^/  /' <<<"$unformatted"
  status=1
fi

# Each layer's include root keeps out what it may not use (README, Layout); a path up
# out of a file's folder would step round it, so the layers never write one.
relative=$(git grep -nE '^\s*#\s*include\s*"\.\.?/' -- '*.cpp' '*.h' ':!tests' ':!bench' || true)
if [ -n "$relative" ]; then
  echo "includes by relative path (name the header from the source root):"
  sed 's/^/  /' <<<"$relative"
  status=1
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
outputs=(content data)
cp -r tools "${outputs[@]}" "$scratch"/
for generator in "$scratch"/tools/gen_*.py; do
  if ! python3 "$generator" >"$scratch/log" 2>&1; then
    echo "${generator#"$scratch"/} failed:"
    sed 's/^/  /' "$scratch/log"
    status=1
  fi
done
drift=$(for folder in "${outputs[@]}"; do diff -rq "$folder" "$scratch/$folder" 2>&1; done) || true
if [ -n "$drift" ]; then
  echo "generated files differ from the checked-in ones (run the generators and commit):"
  sed -E "s|$scratch/||g
    s|^Files (.*) and .* differ$|  \1: comes out different|
    s|^Only in (.*): (.*)$|  \1/\2: not checked in, or removed by a generator|" <<<"$drift"
  status=1
fi
exit $status
