# Helpers for the end-to-end scripts: run by tools/wine-test, which has set WINEPREFIX,
# HOME, DISPLAY and PLUMORA_TEST_MEDIA(_UNIX); PLUMORA_EXE is the program.
media=$PLUMORA_TEST_MEDIA_UNIX
ff() { ffmpeg -nostdin -loglevel error -y "$@"; }
winpath() { echo "$PLUMORA_TEST_MEDIA\\$1"; }
fail() { echo "FAILED: $*" >&2; exit 1; }

player_pid=
start_player() {
    wine "$PLUMORA_EXE" "$@" >/dev/null 2>&1 &
    player_pid=$!
}

# The X window whose name is exactly $1, waited for up to $2 seconds.
wait_window() {
    local i id
    for i in $(seq $(( ${2:-20} * 10 ))); do
        id=$(xdotool search --name "^$1\$" 2>/dev/null | head -1)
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

same_picture() {
    [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]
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
        id=$(wait_window "$1" 5) || continue
        xdotool windowraise "$id" mousemove --window "$id" 54 30 click 1 sleep 0.3 windowfocus --sync "$id" key "$2" 2>/dev/null && return 0
        sleep 0.3
    done
    return 1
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

# Ends every Wine process of the prefix: a failed run leaves nothing behind.
kill_prefix() { wineserver -k >/dev/null 2>&1 || true; }
