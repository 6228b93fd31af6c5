#!/usr/bin/env bash
# Uses the real viewer on a virtual X display as a user would: its window "Pallet Drawing" appears
# with a 600 by 400 canvas under the menu bar; File > "Open Input Data" and its dialog open an
# example report, and the canvas is drawn; File > "Export..." > "Palletizing Movie", the save
# dialog (a name typed without ".mov") and the compression settings write a movie that ffprobe
# finds complete (one frame per box and one for the empty pallet, 32 frames a second, the canvas
# size) and that is handed to the desktop; a movie that cannot be created is told by a message
# that Return closes. Every wait is bounded; the viewer and the display are ended on every path.
# Usage: xvfb-smoke.sh [build-dir]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="${1:-$root/build}"
viewer="$dir/pallet-viewer"
report="$root/examples/plain_block_slip_sheets.xml"
[ -x "$viewer" ] || { echo "no viewer at $viewer (build first)"; exit 2; }
for tool in Xvfb xwininfo xdotool python3 ffprobe; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed (scripts/install-deps.sh)"; exit 2; }
done

work="$(mktemp -d)"
xvfb=""
viewer_pid=""
cleanup() {
    if [ -n "$viewer_pid" ]; then kill "$viewer_pid" 2>/dev/null || true; fi
    if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
# A timeout's signal ends the script through the cleanup too.
trap 'exit 1' INT TERM

fail() {
    echo "FAIL: $*"
    exit 1
}

# wait_for SECONDS COMMAND...: runs COMMAND every 0.1 s until it succeeds; false after SECONDS.
wait_for() {
    local tries=$(($1 * 10))
    shift
    for _ in $(seq "$tries"); do
        "$@" >/dev/null 2>&1 && return 0
        alive || return 1
        sleep 0.1
    done
    return 1
}

alive() { [ -z "$viewer_pid" ] || kill -0 "$viewer_pid" 2>/dev/null; }

# The display: Xvfb picks a free number itself and writes it once it accepts clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
wait_for 10 test -s "$work/display" || fail "Xvfb did not start"
DISPLAY=":$(head -1 "$work/display")"
export DISPLAY

# The desktop's opener is a stand-in that notes what it was given.
mkdir -p "$work/bin" "$work/home"
cat >"$work/bin/xdg-open" <<EOF
#!/bin/sh
echo "\$1" >>"$work/launched"
EOF
chmod +x "$work/bin/xdg-open"

PATH="$work/bin:$PATH" HOME="$work/home" QT_QPA_PLATFORM=xcb "$viewer" >"$work/viewer.log" 2>&1 &
viewer_pid=$!

# Visible top-level windows with this exact name, one id a line.
windows() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true; }
shown() { [ -n "$(windows "$1")" ]; }
gone() { [ -z "$(windows "$1")" ]; }

wait_for 20 shown "Pallet Drawing" || fail "no window titled \"Pallet Drawing\" is shown"
id="$(windows "Pallet Drawing" | head -1)"
sleep 0.5
info="$(xwininfo -id "$id")"
width="$(echo "$info" | awk '/Width:/ {print $2}')"
height="$(echo "$info" | awk '/Height:/ {print $2}')"
echo "window $id: ${width}x${height}"
[ "$width" -eq 600 ] || fail "width $width, expected 600"
# The menu bar sits above the 400-pixel canvas.
[ "$height" -gt 400 ] || fail "height $height leaves no room for the menu bar"
bar=$((height - 400))

# Pixels of the canvas that differ from its background (its bottom-right corner, which the
# drawing's margin keeps free).
inked() {
    python3 - "$id" "$bar" <<'PY'
import ctypes, sys
class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]
x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XGetImage.restype = ctypes.POINTER(XImage)
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                          ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
d = x11.XOpenDisplay(None)
window, top = int(sys.argv[1], 0), int(sys.argv[2])
image = x11.XGetImage(d, window, 0, top, 600, 400, 0xFFFFFFFF, 2).contents
assert image.bits_per_pixel == 32, image.bits_per_pixel
data = ctypes.string_at(image.data, image.bytes_per_line * image.height)
pixel = lambda x, y: data[y * image.bytes_per_line + 4 * x:y * image.bytes_per_line + 4 * x + 3]
background = pixel(599, 399)
print(sum(pixel(x, y) != background for y in range(400) for x in range(600)))
PY
}
drawn() { [ "$(inked)" -gt 20000 ]; }

[ "$(inked)" -eq 0 ] || fail "the canvas is not blank before a report is open"

# Menus are popups of the viewer without a name; they grab the keyboard once open.
hexid="$(printf '0x%x' "$id")"
popups() { xwininfo -root -tree | grep '("pallet-viewer"' | grep -vc " $hexid " || true; }
more_popups() { [ "$(popups)" -ge $((menu_before + $1)) ]; }
menu_before=0
open_file_menu() {
    menu_before="$(popups)"
    xdotool mousemove --window "$id" 20 $((bar / 2)) click 1
    wait_for 5 more_popups 1 || fail "clicking File in the menu bar opened no menu"
}
focus() {
    xdotool windowfocus "$1" 2>/dev/null || true
    sleep 0.2
}

# File > "Open Input Data", then the report's path in the open dialog.
open_file_menu
xdotool key Down Return
wait_for 10 shown "Open Input Data" || fail "File > \"Open Input Data\" showed no open dialog"
focus "$(windows "Open Input Data" | head -1)"
xdotool type --delay 5 "$report"
xdotool key Return
wait_for 10 gone "Open Input Data" || fail "the open dialog did not close"
wait_for 10 drawn || fail "the canvas stays blank after opening $report ($(inked) pixels drawn)"
echo "opened $(basename "$report"): $(inked) canvas pixels drawn"

# File > "Export..." > "Palletizing Movie", a name without ".mov", the compression settings.
export_movie() {
    open_file_menu
    xdotool key Down Down Right
    wait_for 5 more_popups 2 || fail "File > \"Export...\" opened no submenu"
    xdotool key Return
    wait_for 10 shown "Palletizing Movie" || fail "the movie command showed no save dialog"
    focus "$(windows "Palletizing Movie" | head -1)"
    xdotool key ctrl+a
    xdotool type --delay 5 "$1"
    xdotool key Return
}
export_movie "$work/smoke"
wait_for 10 shown "Compression Settings" || fail "no compression settings dialog"
focus "$(windows "Compression Settings" | head -1)"
xdotool key Return
movie="$work/smoke.mov"
wait_for 60 test -s "$work/launched" || fail "the movie was not handed to the desktop"
[ "$(cat "$work/launched")" = "file://$movie" ] || fail "the desktop got $(cat "$work/launched")"
[ -s "$movie" ] || fail "no movie at $movie (the save dialog adds \".mov\")"

probe="$(timeout 60 ffprobe -v error -select_streams v:0 -count_frames \
    -show_entries stream=nb_read_frames,r_frame_rate,width,height -of default=nw=1 "$movie")"
echo "movie: $(echo "$probe" | tr '\n' ' ')"
boxes="$(grep -c '<box ' "$report")"
value() { echo "$probe" | awk -F= -v k="$1" '$1 == k {print $2}'; }
[ "$(value nb_read_frames)" = "$((boxes + 1))" ] || fail "$(value nb_read_frames) frames, expected $((boxes + 1))"
[ "$(value r_frame_rate)" = "32/1" ] || fail "frame rate $(value r_frame_rate), expected 32/1"
[ "$(value width)x$(value height)" = "600x400" ] || fail "frames $(value width)x$(value height), expected the canvas, 600x400"

# A movie that cannot be created is told; Return closes the message, and the viewer lives on.
messages() { windows "Pallet Drawing" | grep -vx "$id" || true; }
has_message() { [ -n "$(messages)" ]; }
no_message() { [ -z "$(messages)" ]; }
export_movie "$work/no such folder/movie.mov"
wait_for 10 has_message || fail "no message for a movie that cannot be created"
xdotool key Return
wait_for 5 no_message || fail "Return does not close the message"
alive || fail "the viewer exited"
[ ! -e "$work/no such folder" ] || fail "a folder was made for the failed movie"
echo "OK: the viewer opens a report, draws it, exports its movie and its message closes with Return"
