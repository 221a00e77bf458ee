#!/usr/bin/env bash
# A run on a full disk, then a normal run: every coin saved before is still
# there, and the file SQLite could not open was neither set aside nor changed.
# "Full" is a file-size limit of 0 (each write fails as on a full disk), with
# the signal that limit would send ignored, as a full disk sends none.
set -euo pipefail
busway=$1
work=$2
here=$(dirname "$0")
rm -rf "$work"
mkdir -p "$work"
printf 'pref coins 4321\n' >"$work/save.qa"
printf 'expect-pref coins 4321\n' >"$work/check.qa"
"$busway" --headless --script "$work/save.qa" --data-dir "$work/data"
before=$(cksum <"$work/data/progress.db")
# Its output goes through a pipe: a file could not take it either.
(trap '' XFSZ; ulimit -f 0; "$busway" --headless --script "$here/full.qa.in" --data-dir "$work/data" 2>&1) | cat
[ "$(cksum <"$work/data/progress.db")" = "$before" ] || { echo "progress.db changed"; exit 1; }
if ls "$work/data" | grep -q corrupt; then echo "progress.db was set aside"; exit 1; fi
"$busway" --headless --script "$work/check.qa" --data-dir "$work/data"
