#!/usr/bin/env bash
# At 192 dots per inch (the prefix's LogPixels, read when a program starts) the puck is
# 216 by 216 pixels and drawn at that size, not stretched; the manager window opens at
# twice its size, and what it stores opens at the same size to the eye at 96 dpi.
set -euo pipefail
source "$(dirname "$0")/lib.bash"

set_dpi() {
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
}
setting() {
    wine reg query 'HKCU\Software\Plumora' /v "$1" 2>/dev/null | tr -d '\r' | awk -v n="$1" '$1 == n {print $3}'
}
# The visible window named exactly $1 that is $2 pixels wide, waited for.
window_of_width() {
    local i id
    for i in $(seq 200); do
        for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
            eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)" || continue
            if [ "${WIDTH:-0}" = "$2" ]; then echo "$id"; return 0; fi
        done
        sleep 0.1
    done
    return 1
}

# Checks a screenshot of a puck of $2 pixels over black: the disc is a circle of that
# size whose edge steps pixel by pixel near the top (a picture stretched from 108
# pixels steps there only every second row), with no blended ramp across it (a picture
# smoothed while stretched has one).
check_crisp() {
    convert "$1" -depth 8 rgb:"$1.rgb"
    python3 - "$1.rgb" "$2" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
n = int(sys.argv[2])
assert len(data) == n * n * 3, "picture of %d bytes" % len(data)
px = lambda x, y: data[(y * n + x) * 3:(y * n + x) * 3 + 3]
lit = lambda p: max(p) > 8
def left(y):
    for x in range(n):
        if lit(px(x, y)):
            return x
    return -1
rows = [left(y) for y in range(n)]
top = next(y for y in range(n) if rows[y] >= 0)
bottom = max(y for y in range(n) if rows[y] >= 0)
right = max(x for y in range(n) for x in range(n - 1, -1, -1) if lit(px(x, y)))
problems = []
if top > 1 or bottom < n - 3 or right < n - 3:
    problems.append("disc spans rows %d..%d, columns to %d of %d" % (top, bottom, right, n))
band = range(top + 1, top + n // 8)
moved = sum(rows[y] != rows[y - 1] for y in band)
if moved < len(band) - 1:
    problems.append("edge moved on %d of %d rows near the top" % (moved, len(band)))
ramps = 0
for y in range(top + 2, n // 2):
    x = rows[y]
    edge, inside = px(x, y), px(x + 1, y)
    if max(abs(a - b) for a, b in zip(edge, inside)) > 6:
        ramps += 1
if ramps > 2:
    problems.append("%d rows blend across the edge" % ramps)
print("disc rows %d..%d, edge moved on %d of %d top rows, %d blended edge rows" %
      (top, bottom, moved, len(band), ramps))
if problems:
    print("not crisp: " + "; ".join(problems))
    sys.exit(1)
PY
}

ff -f lavfi -i "sine=frequency=440:duration=60" -ac 1 "$media/wide.mp3"

echo "== the puck at 192 dpi"
set_dpi 192
start_player "$(winpath wide.mp3)"
puck=$(wait_window "wide - Plumora" 30 visible) || fail "no puck"
eval "$(xdotool getwindowgeometry --shell "$puck")"
[ "$WIDTH" = 216 ] && [ "$HEIGHT" = 216 ] || fail "the puck is ${WIDTH}x${HEIGHT}, not 216x216"
wait_moving "$puck" 60 || fail "not playing"
# Paused, the picture stands still. The click lands beside the text line, on no button
# and inside the ring.
xdotool windowraise "$puck" mousemove --window "$puck" 108 60 click 1 sleep 0.3 windowfocus --sync "$puck" key space
wait_still "$puck" 60 paused || fail "Space did not pause"
cp "$media/paused-b.png" "$media/puck-192.png"
cp "$media/puck-192.png" "${PLUMORA_E2E_SHOTS:-$media}/puck-192.png" 2>/dev/null || true
check_crisp "$media/puck-192.png" 216 || fail "the puck is not drawn at its size"
xdotool windowfocus --sync "$puck" key Escape
wait_exit 20 || fail "Esc did not end the program"

echo "== the manager at 192 dpi, then at 96"
start_player
manager=$(window_of_width Plumora 1120) || fail "no manager window 1120 pixels wide"
eval "$(xdotool getwindowgeometry --shell "$manager")"
[ "$HEIGHT" = 1020 ] || fail "the manager is ${WIDTH}x${HEIGHT}, not 1120x1020"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" "${PLUMORA_E2E_SHOTS:-$media}/manager-192.png"
xdotool mousemove $((X + 560)) $((Y + 960)) click 1 sleep 0.3 key Escape
wait_exit 30 || fail "Esc in the manager did not end the program"
[ "$(setting MngrDpi)" = 0xc0 ] || fail "MngrDpi is '$(setting MngrDpi)', not 192"

set_dpi 96
start_player
manager=$(window_of_width Plumora 560) || fail "the stored size did not open at 560 pixels at 96 dpi"
eval "$(xdotool getwindowgeometry --shell "$manager")"
[ "$HEIGHT" = 510 ] || fail "the manager is ${WIDTH}x${HEIGHT} at 96 dpi"
xdotool mousemove $((X + 280)) $((Y + 480)) click 1 sleep 0.3 key Escape
wait_exit 30 || fail "Esc in the manager did not end the program"
[ "$(setting MngrDpi)" = 0x60 ] || fail "MngrDpi is '$(setting MngrDpi)', not 96"
echo "end-to-end dpi: all passed"
