#!/usr/bin/env bash
# Has the window manager activate the other X client's window and at once
# the program's window of that caption again: the program loses the
# activation for a few milliseconds. Both windows are looked up first, so
# that nothing walks the window tree while the program's menus come and go.
#   away-briefly.sh OTHER-CAPTION CAPTION
set -euo pipefail
other=$(xdotool search --limit 1 --name "^$1\$")
ours=$(xdotool search --limit 1 --onlyvisible --name "^$2\$")
xdotool windowactivate "$other" windowactivate "$ours"
