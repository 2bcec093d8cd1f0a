#!/usr/bin/env bash
# Succeeds while one of the program's menus shows: a window of the
# program's that floats as a tool tip does, as a menu's window does (a
# hint does too, but the inputs that ask move the mouse only to click, and
# a press hides hints), or one that the window manager never frames, as a
# pop-up menu of Qt's own (a field's edit menu). The display tests' inputs
# ask it, in "await", whether a menu has opened or has ended.
#   menu-shows.sh
set -uo pipefail
for window in $(xdotool search --onlyvisible --classname quantrel 2> /dev/null); do
  # A window that goes while it is looked at is no menu shown.
  if xprop -id "$window" _NET_WM_WINDOW_TYPE 2> /dev/null | grep -q _TOOLTIP; then exit 0; fi
  if xwininfo -id "$window" 2> /dev/null | grep -q 'Override Redirect State: yes'; then exit 0; fi
done
exit 1
