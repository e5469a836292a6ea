# Helpers for the end-to-end scripts: run by tools/wine-test, which has set WINEPREFIX,
# HOME, DISPLAY and PLUMORA_TEST_MEDIA(_UNIX); PLUMORA_EXE is the program.
media=$PLUMORA_TEST_MEDIA_UNIX
ff() { ffmpeg -nostdin -loglevel error -y "$@"; }
winpath() { echo "$PLUMORA_TEST_MEDIA\\$1"; }
fail() { echo "FAILED: $*" >&2; exit 1; }

player_pid=
# PLUMORA_E2E_LOG names a file that collects the program's output (Wine's messages).
start_player() {
    wine "$PLUMORA_EXE" "$@" >>"${PLUMORA_E2E_LOG:-/dev/null}" 2>&1 &
    player_pid=$!
}

# The X window whose name is exactly $1, waited for up to $2 seconds; with a third
# argument "visible", only a mapped one (a puck hidden behind the video carries the
# same name as the video window).
wait_window() {
    local i id only=
    [ "${3:-}" = visible ] && only=--onlyvisible
    for i in $(seq $(( ${2:-20} * 10 ))); do
        id=$(xdotool search $only --name "^$1\$" 2>/dev/null | head -1)
        if [ -n "$id" ]; then echo "$id"; return 0; fi
        sleep 0.1
    done
    return 1
}

# A picture of the window's area, for comparing two moments.
snapshot() {
    local geo
    eval "$(xdotool getwindowgeometry --shell "$1")"
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" "$2"
}

# Of the visible windows named exactly $1, the one with the largest area.
largest_window() {
    local id best= area max=0
    for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
        eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)" || continue
        area=$((WIDTH * HEIGHT))
        if [ "$area" -gt "$max" ]; then max=$area; best=$id; fi
    done
    [ -z "$best" ] || echo "$best"
}
window_width() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
    echo "$WIDTH"
}

# red, green, blue, black or other: the colour at the middle of window $1.
centre_colour() {
    local rgb r g b
    eval "$(xdotool getwindowgeometry --shell "$1" 2>/dev/null)" || { echo none; return; }
    rgb=$(import -window root -crop "1x1+$((X + WIDTH / 2))+$((Y + HEIGHT / 2))" -depth 8 txt:- 2>/dev/null |
        sed -n 's/.*(\([0-9.]*\),\([0-9.]*\),\([0-9.]*\).*/\1 \2 \3/p' | head -1)
    read -r r g b <<<"${rgb:-0 0 0}"
    r=${r%.*} g=${g%.*} b=${b%.*}
    if [ "$r" -gt 160 ] && [ "$g" -lt 100 ] && [ "$b" -lt 100 ]; then echo red
    elif [ "$g" -gt 160 ] && [ "$r" -lt 100 ] && [ "$b" -lt 100 ]; then echo green
    elif [ "$b" -gt 160 ] && [ "$r" -lt 100 ] && [ "$g" -lt 100 ]; then echo blue
    elif [ "$r" -lt 40 ] && [ "$g" -lt 40 ] && [ "$b" -lt 40 ]; then echo black
    else echo other; fi
}

same_picture() {
    [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]
}

# Waits until two pictures of window $1 taken 1.5 s apart are the same (still), or
# differ (moving), at most $2 seconds (default 60); the pictures go to $media/$3-*.png.
wait_still() { wait_picture "$1" "${2:-60}" "${3:-still}" same; }
wait_moving() { wait_picture "$1" "${2:-60}" "${3:-moving}" different; }
wait_picture() {
    local end=$((SECONDS + $2))
    while [ $SECONDS -lt "$end" ]; do
        snapshot "$1" "$media/$3-a.png"
        sleep 1.5
        snapshot "$1" "$media/$3-b.png"
        if same_picture "$media/$3-a.png" "$media/$3-b.png"; then
            [ "$4" = same ] && return 0
        else
            [ "$4" = different ] && return 0
        fi
    done
    return 1
}

wait_exit() {
    local i
    for i in $(seq $(( ${1:-20} * 10 ))); do
        if ! kill -0 "$player_pid" 2>/dev/null; then return 0; fi
        sleep 0.1
    done
    return 1
}

# Types $2 into the window whose name is exactly $1, looked up afresh: Wine may replace
# a window's X window early on, so an id found a moment ago can be gone already. Keys go
# to Wine's foreground window, which X focus alone does not change when another
# process's window is in front (no window manager here): the window is raised and
# clicked first, at a point of the puck with no button on it.
send_key() {
    local i id
    for i in 1 2 3 4 5; do
        id=$(wait_window "$1" 5 visible) || continue
        key_into_window "$id" "$2" && return 0
        sleep 0.3
    done
    return 1
}

# Like send_key, into whichever of the program's titled windows is shown at the moment:
# while short items follow each other, a title looked up a moment ago can be gone.
send_key_titled() {
    local i id
    for i in $(seq 20); do
        id=$(xdotool search --onlyvisible --name ' - Plumora$' 2>/dev/null | head -1)
        if [ -n "$id" ] && key_into_window "$id" "$1"; then return 0; fi
        sleep 0.3
    done
    return 1
}

# Raises and clicks the window $1 (at a point of the puck with no button) and types $2.
key_into_window() {
    xdotool windowraise "$1" mousemove --window "$1" 54 30 click 1 sleep 0.3 windowfocus --sync "$1" key "$2" 2>/dev/null
}

# Like wait_exit, for the process whose id is $1.
wait_pid_exit() {
    local i
    for i in $(seq $(( ${2:-20} * 10 ))); do
        if ! kill -0 "$1" 2>/dev/null; then return 0; fi
        sleep 0.1
    done
    return 1
}

# The names of the program's titled windows (" - Plumora" at the end), one a line.
plumora_titles() {
    local id
    for id in $(xdotool search --name ' - Plumora$' 2>/dev/null); do
        xdotool getwindowname "$id" 2>/dev/null || true
    done
}

# The playlist database in the prefix's documents folder (Plumora\playlist.lsd).
store_path() {
    local docs
    docs=$(find -L "$WINEPREFIX/drive_c/users" -mindepth 2 -maxdepth 2 -name Documents -type d 2>/dev/null | grep -v '/Public/Documents$' | head -1)
    echo "${docs:-$HOME/Documents}/Plumora/playlist.lsd"
}

# Prints the paths of list $2 in the database $1 in order, one a line.
list_paths() {
    python3 - "$1" "$2" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
for (path,) in db.execute("SELECT i.path FROM playlink t JOIN playitem i ON t.itemid = i.rowid "
                          "WHERE t.listid = ? ORDER BY t.pos", (int(sys.argv[2]),)):
    print(path)
PY
}

# The manager window: the one named "Plumora" (with a note after an add, "Plumora (...)")
# that is 560 pixels wide.
manager_id() {
    local i id
    for i in $(seq $(( ${1:-20} * 10 ))); do
        for id in $(xdotool search --onlyvisible --name '^Plumora( \(.*\))?$' 2>/dev/null); do
            eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)" || continue
            if [ "${WIDTH:-0}" = 560 ]; then echo "$id"; return 0; fi
        done
        sleep 0.1
    done
    return 1
}

# The manager's top-left corner on the screen, as MX and MY.
manager_origin() {
    local id
    id=$(manager_id) || fail "no manager window"
    eval "$(xdotool getwindowgeometry --shell "$id")"
    MX=$X MY=$Y
}

# Clicks at a point of the manager (window coordinates) and then types keys there.
click_at() {
    manager_origin
    xdotool mousemove $((MX + $1)) $((MY + $2)) sleep 0.2 click "${3:-1}" sleep 0.3
}
# Keys to the item list: an empty part of it is clicked first, which takes the focus
# (and leaves no row selected).
list_key() {
    click_at 280 480
    xdotool key "$@"
    sleep 0.5
}

# The centres of the tabs, in window coordinates along the strip (x), one a line: the
# tab borders are found on a row of the strip below the texts.
tab_centres() {
    manager_origin
    import -window root -crop 520x1+$MX+$((MY + 58)) -depth 8 txt:- | python3 -c '
import re, sys
dark = []
for line in sys.stdin:
    m = re.match(r"(\d+),\d+: \((\d+),(\d+),(\d+)", line)
    if m and sum(map(int, m.groups()[1:])) < 700:
        dark.append(int(m.group(1)))
runs = []
for x in dark:
    if x < 3:
        continue
    if runs and x - runs[-1][1] <= 1:
        runs[-1][1] = x
    else:
        runs.append([x, x])
for (a0, a1), (b0, b1) in zip(runs, runs[1:]):
    print((a1 + b0) // 2)
'
}
tab_x() { tab_centres | sed -n "$(($1 + 1))p"; }
tab_y=51

# Drags with the left button from one screen point to another in small steps, as a
# hand does; extra keys (ctrl) are held during the drag.
drag() {
    local x0=$1 y0=$2 x1=$3 y1=$4 hold=${5:-} i
    xdotool mousemove "$x0" "$y0" sleep 0.2
    [ -n "$hold" ] && xdotool keydown "$hold"
    xdotool mousedown 1 sleep 0.3
    for i in 1 2 3 4 5 6 7 8 9 10; do
        xdotool mousemove $((x0 + (x1 - x0) * i / 10)) $((y0 + (y1 - y0) * i / 10)) sleep 0.1
    done
    xdotool sleep 0.3 mouseup 1 sleep 0.3
    [ -n "$hold" ] && xdotool keyup "$hold"
    sleep 0.5
}

# Files dragged from a folder window (the drag source at the screen's top-left corner)
# to a screen point.
# A name is taken in the media folder; an absolute Windows path ("Z:\\...") or a list
# file "@Z:\\list.txt" (UTF-8, one path a line) is passed as it is.
drag_files_to() {
    local x=$1 y=$2; shift 2
    local files=() f
    for f in "$@"; do
        case $f in
            @* | [A-Za-z]:\\*) files+=("$f") ;;
            *) files+=("$(winpath "$f")") ;;
        esac
    done
    wine "$PLUMORA_DRAGSOURCE" "$(winpath drag.log)" "${files[@]}" >/dev/null 2>&1 &
    local source_pid=$!
    wait_window "Drag Source" 20 >/dev/null || fail "no drag source window"
    sleep 0.5
    drag 40 30 "$x" "$y"
    kill "$source_pid" 2>/dev/null || true
    wait "$source_pid" 2>/dev/null || true
}

db=
sql() { python3 -c 'import sqlite3, sys; [print("|".join(map(str, r))) for r in sqlite3.connect(sys.argv[1]).execute(sys.argv[2])]' "$db" "$1"; }
tabs_stored() { sql "SELECT name FROM playlist ORDER BY pos" | paste -sd ',' -; }
names_of() {
    sql "SELECT i.name FROM playlink t JOIN playitem i ON t.itemid = i.rowid JOIN playlist l ON t.listid = l.rowid
         WHERE l.name = '$1' ORDER BY t.pos" | paste -sd ',' -
}
# Waits until $1 (a command) prints $2.
expect() {
    local i got=
    for i in $(seq 100); do
        got=$(eval "$1" 2>/dev/null || true)
        [ "$got" = "$2" ] && return 0
        sleep 0.2
    done
    fail "$1: expected '$2', got '$got'"
}

# Reads the database $1 without writing to it (no recovery, no checkpoint), while the
# program may be writing: prints the rows of the query $2.
sql_ro() {
    python3 -c 'import sqlite3, sys
db = sqlite3.connect("file:" + sys.argv[1] + "?mode=ro", uri=True, timeout=5)
[print("|".join(map(str, r))) for r in db.execute(sys.argv[2])]' "$1" "$2"
}

# Kills the process $2 (kill -9) the moment the database $1 is written to: its log
# (playlist.lsd-wal) or the file itself changes size or time. Gives up after $3
# seconds (status 1). With $5 = wineserver, "wineserver -k" ends every process of the
# prefix instead. Run in the background with watch_writes, which returns once the
# watch has begun.
kill_on_write() {
    python3 - "$@" <<'PY'
import os, subprocess, sys, time
db, pid, limit, ready = sys.argv[1], int(sys.argv[2]), float(sys.argv[3]), sys.argv[4]
how = sys.argv[5] if len(sys.argv) > 5 else "kill"
def state():
    out = []
    for f in (db, db + "-wal"):
        try:
            st = os.stat(f)
            out.append((st.st_size, st.st_mtime_ns))
        except FileNotFoundError:
            out.append(None)
    return out
before = state()
open(ready, "w").close()
end = time.monotonic() + limit
while time.monotonic() < end:
    if state() != before:
        if how == "wineserver":
            subprocess.run(["wineserver", "-k"])
        else:
            os.kill(pid, 9)
        sys.exit(0)
    time.sleep(0.0005)
print("kill_on_write: no write to %s within %g s: %s" % (db, limit, state()), file=sys.stderr)
sys.exit(1)
PY
}

# Starts kill_on_write $1 $2 $3 ($4: how) in the background (its job id in watcher)
# and waits until it watches.
watcher=
watch_writes() {
    local ready i
    ready=$(mktemp -u "$media/watch.XXXXXX")
    kill_on_write "$1" "$2" "$3" "$ready" "${4:-kill}" &
    watcher=$!
    for i in $(seq 100); do
        [ -e "$ready" ] && { rm -f "$ready"; return 0; }
        sleep 0.1
    done
    fail "the write watcher did not start"
}

# Waits until the database $1 holds at least $3 and fewer than $4 entries in the list
# named $2 (read as another program would, so only committed rows count), then kills
# the process $5 at once and prints the count seen. Gives up after $6 seconds.
kill_at_count() {
    python3 - "$@" <<'PY'
import os, sqlite3, sys, time
db, name, low, high, pid, limit = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5]), float(sys.argv[6])
end = time.monotonic() + limit
while time.monotonic() < end:
    try:
        con = sqlite3.connect("file:" + db + "?mode=ro", uri=True, timeout=1)
        (n,) = con.execute("SELECT count(*) FROM playlink t JOIN playlist l ON t.listid = l.rowid WHERE l.name = ?",
                           (name,)).fetchone()
        con.close()
    except sqlite3.Error:
        n = -1
    if low <= n < high:
        os.kill(pid, 9)
        print(n)
        sys.exit(0)
    if n >= high:
        print(n)
        sys.exit(2)
    time.sleep(0.02)
sys.exit(1)
PY
}

# Ends every Wine process of the prefix: a failed run leaves nothing behind.
kill_prefix() { wineserver -k >/dev/null 2>&1 || true; }
