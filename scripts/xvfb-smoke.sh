#!/usr/bin/env bash
# Starts the real viewer on a virtual X display and checks that its window "Pallet Drawing" appears
# with a 600-pixel-wide canvas under the menu bar, and that a click on "File" opens the File menu.
# Usage: xvfb-smoke.sh [build-dir]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="${1:-$root/build}"
viewer="$dir/pallet-viewer"
[ -x "$viewer" ] || { echo "no viewer at $viewer (build first)"; exit 2; }
command -v Xvfb >/dev/null || { echo "Xvfb is not installed (scripts/install-deps.sh)"; exit 2; }
command -v xwininfo >/dev/null || { echo "xwininfo is not installed (x11-utils)"; exit 2; }
command -v python3 >/dev/null || { echo "python3 is needed to click the menu bar (XTest)"; exit 2; }

display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
viewer_pid=""
cleanup() {
    [ -n "$viewer_pid" ] && kill "$viewer_pid" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    wait 2>/dev/null || true
}
trap cleanup EXIT

for _ in $(seq 50); do
    DISPLAY="$display" xwininfo -root >/dev/null 2>&1 && break
    sleep 0.1
done

DISPLAY="$display" QT_QPA_PLATFORM=xcb "$viewer" &
viewer_pid=$!

# The viewer's top-level window: titled "Pallet Drawing" and mapped.
id=""
for _ in $(seq 100); do
    for candidate in $(DISPLAY="$display" xwininfo -root -tree 2>/dev/null | grep '"Pallet Drawing"' | awk '{print $1}'); do
        if DISPLAY="$display" xwininfo -id "$candidate" 2>/dev/null | grep -q "IsViewable"; then
            id="$candidate"
            break
        fi
    done
    [ -n "$id" ] && break
    kill -0 "$viewer_pid" 2>/dev/null || { echo "FAIL: the viewer exited"; exit 1; }
    sleep 0.1
done
[ -n "$id" ] || { echo "FAIL: no window titled \"Pallet Drawing\" is shown"; exit 1; }

sleep 0.5
info="$(DISPLAY="$display" xwininfo -id "$id")"
width="$(echo "$info" | awk '/Width:/ {print $2}')"
height="$(echo "$info" | awk '/Height:/ {print $2}')"
state="$(echo "$info" | awk -F': ' '/Map State:/ {print $2}')"
echo "window $id: ${width}x${height}, $state"
[ "$state" = "IsViewable" ] || { echo "FAIL: the window is not shown"; exit 1; }
[ "$width" -eq 600 ] || { echo "FAIL: width $width, expected 600"; exit 1; }
# The menu bar sits above the 400-pixel canvas.
[ "$height" -gt 400 ] || { echo "FAIL: height $height leaves no room for the menu bar"; exit 1; }
kill -0 "$viewer_pid" || { echo "FAIL: the viewer exited"; exit 1; }

# A click on "File" in the menu bar opens the File menu: a new window of the viewer below the bar.
popups() {
    DISPLAY="$display" xwininfo -root -tree | grep '("pallet-viewer"' | grep -vc " $id " || true
}
before="$(popups)"
DISPLAY="$display" python3 - 20 8 <<'PY'
import ctypes, sys, time
x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
xtst = ctypes.cdll.LoadLibrary("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
d = ctypes.c_void_p(x11.XOpenDisplay(None))
x, y = int(sys.argv[1]), int(sys.argv[2])
xtst.XTestFakeMotionEvent(d, -1, x, y, 0)
xtst.XTestFakeButtonEvent(d, 1, 1, 0)
xtst.XTestFakeButtonEvent(d, 1, 0, 0)
x11.XFlush(d)
time.sleep(0.2)
x11.XCloseDisplay(d)
PY
menu_shown=""
for _ in $(seq 30); do
    [ "$(popups)" -gt "$before" ] && { menu_shown=yes; break; }
    sleep 0.1
done
[ -n "$menu_shown" ] || { echo "FAIL: clicking File in the menu bar opened no menu"; exit 1; }
echo "menu: $(DISPLAY="$display" xwininfo -root -tree | grep '("pallet-viewer"' | grep -v " $id " | head -1)"
kill -0 "$viewer_pid" || { echo "FAIL: the viewer exited"; exit 1; }
echo "OK: the viewer shows its window and its File menu"
