#!/usr/bin/env bash
# Adds 25 command lines of 2 MB each, 50 MB in all, to the settings file of
# a display run (config/quantrel/quantrel.ini, in the run's folder), as a
# user's pasted data lines make them, and notes their checksum in
# lines.md5. Each line differs: the history keeps a line once.
set -euo pipefail
settings=config/quantrel/quantrel.ini
{
  printf '\n[XEDIT1]\nCmdCount=25\n'
  for i in $(seq 0 24); do
    printf 'Cmd_%d=%d+' "$i" "$i"
    head -c 2000000 /dev/zero | tr '\0' 1
    echo
  done
} >> "$settings"
grep -a '^Cmd_' "$settings" | md5sum > lines.md5
