#!/usr/bin/env bash
# tab-stops.sh BIN CAPTION ELSEWHERE [LIVE]: runs BIN/tab-stops on the
# program's window whose caption matches CAPTION (a pattern), once it is
# the active one, compared with the window of caption ELSEWHERE without the
# keys, or with another program's window when ELSEWHERE is "-", leaving
# out the area LIVE (see tools/TabStops.cpp).
set -euo pipefail
bin=$1
window_of() { xdotool search --sync --onlyvisible --limit 1 --name "$1"; }
window=$(window_of "$2")
if [ "$3" = - ]; then elsewhere=-; else elsewhere=$(window_of "$3"); fi
echo "tab-stops in \"$2\""
"$bin/tab-stops" "$window" "$elsewhere" ${4:+"$4"}
