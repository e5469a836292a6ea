#!/usr/bin/env bash
# Preferences as a user changes them: the sheet opened from the puck's menu and from the
# manager's menu; the colour, the wheel step and the renderer changed through the real
# dialogs with mouse and keys; each seen taking effect, and still there after a restart.
# About shows the version and the link; Play DVD without a disc changes nothing.
set -euo pipefail
source "$(dirname "$0")/lib.bash"
trap kill_prefix EXIT
shots=${PLUMORA_E2E_SHOTS:-$media/shots}
mkdir -p "$shots"

ff -f lavfi -i "sine=frequency=440:duration=60" -ac 1 "$media/long-one.mp3"
ff -f lavfi -i "sine=frequency=550:duration=60" -ac 1 "$media/long-two.mp3"
ff -f lavfi -i "testsrc=size=320x240:rate=25:duration=30" -c:v mpeg4 "$media/clip.avi"
# The enhanced video renderer crashes under Wine as soon as a graph runs (see README).
wine reg add 'HKCU\Software\Plumora' /v VidRenderer /t REG_DWORD /d 1 /f >/dev/null 2>&1

# The controls of the visible top-level window titled exactly $1, one a line:
#   depth id class enabled visible x y w h text
controls() { wine "$PLUMORA_WININFO" "$1" 2>/dev/null | tr -d '\r'; }
# The line of the visible control $2 of window $1.
control() { controls "$1" | awk -v id="$2" '$1 > 0 && $2 == id && $5 == 1 { print; exit }'; }
control_text() { control "$1" "$2" | cut -d' ' -f10-; }
control_enabled() { [ "$(control "$1" "$2" | cut -d' ' -f4)" = 1 ]; }
wait_dialog() {
    local i
    for i in $(seq 50); do
        if [ -n "$(controls "$1")" ]; then return 0; fi
        sleep 0.2
    done
    fail "no window \"$1\""
}
wait_gone() {
    local i
    for i in $(seq 50); do
        if [ -z "$(controls "$1")" ]; then return 0; fi
        sleep 0.2
    done
    fail "window \"$1\" still open"
}
# Clicks the centre of control $2 of window $1.
click_control() {
    local line
    line=$(control "$1" "$2")
    [ -n "$line" ] || fail "no control $2 in \"$1\""
    set -- $line
    xdotool mousemove $(($6 + $8 / 2)) $(($7 + $9 / 2)) sleep 0.2 click 1 sleep 0.4
}
# Replaces the text of edit control $2 of window $1 by $3, typed.
type_into() {
    click_control "$1" "$2"
    xdotool key Home shift+End sleep 0.1 type --delay 50 "$3"
    sleep 0.3
}
# Clicks the sheet's tab whose text is $1 (General, Video, About), found by its place in
# the tab strip: the strip's tabs are about 46 pixels apart.
sheet_tab() {
    local line n
    case $1 in General) n=0 ;; Video) n=1 ;; About) n=2 ;; esac
    line=$(control Preferences 12320)
    set -- $line
    xdotool mousemove $(($6 + 30 + n * 46)) $(($7 + 10)) sleep 0.2 click 1 sleep 0.6
}
# Drops the renderer list down and clicks its entry $1 (0 EVR, 1 VMR-9, 2 VMR-7): rows
# of 13 pixels below the box.
pick_renderer() {
    local n=$1
    click_control Preferences 1003
    set -- $(control Preferences 1003)
    xdotool mousemove $(($6 + $8 / 2)) $(($7 + $9 + 6 + 13 * n)) sleep 0.2 click 1 sleep 0.3
}
setting() { wine reg query 'HKCU\Software\Plumora' /v "$1" 2>/dev/null | tr -d '\r' | awk -v n="$1" '$1 == n { print $3 }'; }
expect_setting() { [ "$(setting "$1")" = "$2" ] || fail "$1 is \"$(setting "$1")\", not $2"; }
# How many pixels of the puck have exactly the colour $1 (r,g,b).
colour_pixels() {
    local puck
    puck=$(xdotool search --onlyvisible --name ' - Plumora$' 2>/dev/null | head -1)
    [ -n "$puck" ] || fail "no puck"
    snapshot "$puck" "$media/puck.png"
    convert "$media/puck.png" -format '%c' histogram:info:- | awk -v c="($1)" '$2 == c { sub(":", "", $1); n = $1 } END { print n + 0 }'
}
# Opens the puck's menu and picks the entry $1 rows below its title.
puck_menu() {
    local puck
    puck=$(xdotool search --onlyvisible --name ' - Plumora$' 2>/dev/null | head -1)
    [ -n "$puck" ] || fail "no puck"
    xdotool mousemove --window "$puck" 54 30 sleep 0.2 click 3 sleep 0.8
    for _ in $(seq "$1"); do xdotool key Down sleep 0.1; done
    xdotool key Return
    sleep 0.5
}
# Esc on the puck titled $1 ends the program, with exit status 0.
quit_from() {
    local rc=0
    send_key "$1" Escape || fail "no window \"$1\" to type into"
    wait_exit 20 || fail "Esc did not end the program"
    wait "$player_pid" || rc=$?
    [ "$rc" = 0 ] || fail "the program ended with status $rc"
}
title_now() { plumora_titles | head -1; }
# One notch of the wheel towards the user on the puck: a seek forward by the step.
wheel_forward() {
    local puck
    puck=$(xdotool search --onlyvisible --name ' - Plumora$' 2>/dev/null | head -1)
    xdotool mousemove --window "$puck" 54 30 sleep 0.2 click 1 sleep 0.3 click 5
    sleep 1.5
}
# The sheet moved aside by its title bar, so that the puck behind it can be seen.
move_sheet_aside() {
    controls Preferences | head -1 | {
        read -r _ _ _ _ _ x y _ _ _
        xdotool mousemove $((x + 60)) $((y + 10)) sleep 0.2 mousedown 1 sleep 0.2
        for s in 1 2 3 4 5 6 7 8; do xdotool mousemove $((x + 60 - s * 70)) $((y + 10 - s * 50)) sleep 0.05; done
        xdotool mouseup 1 sleep 0.5
    }
}

# Waits until the clip's video window has taken the clip's size (its graph opens on a
# thread of its own, after the puck already carries the title) and shows a picture; the
# picture goes to $media/video.png.
wait_video_shown() {
    local i id
    rm -f "$media/video.png"
    for i in $(seq 300); do
        for id in $(xdotool search --onlyvisible --name '^clip - Plumora$' 2>/dev/null); do
            eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)" || continue
            [ "$WIDTH" = 320 ] && snapshot "$id" "$media/video.png"
        done
        if [ -s "$media/video.png" ] && [ "$(convert "$media/video.png" -format '%k' info:)" -gt 20 ]; then return 0; fi
        sleep 0.1
    done
    [ -s "$media/video.png" ] || fail "no 320-pixel video window for the clip"
}

echo "== from the puck's menu: colour, wheel step and renderer"
start_player "$(winpath long-one.mp3)" "$(winpath long-two.mp3)"
wait_window "long-one - Plumora" >/dev/null || fail "no puck"
sleep 1
[ "$(colour_pixels "200,30,40")" = 0 ] || fail "the puck is red before any change"
wheel_forward
[ "$(title_now)" = "long-one - Plumora" ] || fail "one notch of the default step left the file"

puck_menu 4
wait_dialog Preferences
import -window root "$shots/prefs-general.png"
click_control Preferences 1005  # Change...
wait_dialog Color
type_into Color 706 200
type_into Color 707 30
type_into Color 708 40
click_control Color 1
wait_gone Color
control_enabled Preferences 12321 || fail "Apply stays disabled after a new colour"

for bad in 0 10000; do
    type_into Preferences 1010 "$bad"
    click_control Preferences 12321
    wait_dialog Plumora
    [ "$(control_text Plumora 65535)" = "Please enter an integer between 1 and 9999." ] || fail "no range message for $bad"
    click_control Plumora 1
    wait_gone Plumora
    [ -z "$(setting WheelSeeking)" ] && [ -z "$(setting PlayerColor)" ] || fail "$bad was applied"
done
type_into Preferences 1010 9999
click_control Preferences 12321
sleep 0.5
control_enabled Preferences 12321 && fail "Apply still enabled after applying"
expect_setting PlayerColor 0x281ec8
expect_setting WheelSeeking 0x270f
move_sheet_aside
[ "$(colour_pixels "200,30,40")" -gt 300 ] || fail "the puck did not turn red at once"
import -window root "$shots/prefs-applied.png"

sheet_tab Video
[ "$(control_text Preferences 1003)" = "Video Mixing Renderer 9 (VMR-9)" ] || fail "renderer shown: $(control_text Preferences 1003)"
pick_renderer 2
[ "$(control_text Preferences 1003)" = "Video Mixing Filter 7 (VMR-7)" ] || fail "renderer picked: $(control_text Preferences 1003)"
import -window root "$shots/prefs-video.png"
sheet_tab About
controls Preferences | grep -q ' Static 1 1 .* Plumora, Version 1\.01$' || fail "About shows no version"
controls Preferences | grep -q ' SysLink 1 1 .*Visit the website for info and updates\.' || fail "About shows no link"
import -window root "$shots/prefs-about.png"
click_control Preferences 1  # OK
wait_gone Preferences
expect_setting VidRenderer 0x2
wheel_forward
[ "$(title_now)" = "long-two - Plumora" ] || fail "one notch of 9999 seconds did not reach the next file"
quit_from "long-two - Plumora"

echo "== after a restart: the colour, the step and VMR-7 are in force"
start_player "$(winpath long-one.mp3)" "$(winpath clip.avi)"
wait_window "long-one - Plumora" >/dev/null || fail "no puck"
sleep 1
[ "$(colour_pixels "200,30,40")" -gt 300 ] || fail "the puck lost its colour"
send_key "long-one - Plumora" alt+Right || fail "no puck to type into"
wait_window "clip - Plumora" >/dev/null || fail "no video"
wait_video_shown
colours=$(convert "$media/video.png" -format '%k' info:)
[ "$colours" -gt 20 ] || fail "the video window shows no picture with VMR-7 ($colours colours)"
cp "$media/video.png" "$shots/video-vmr7.png"
# The puck hides behind the video: its menu opens on the video window.
puck_menu 5  # About...
wait_dialog Preferences
controls Preferences | grep -q ' Static 1 1 .* Plumora, Version 1\.01$' || fail "About... did not open the About page"
# A second request while the sheet is open brings that sheet forward, on its page.
puck_menu 4
sleep 1
[ "$(xdotool search --onlyvisible --name '^Preferences$' | wc -l)" = 1 ] || fail "a second sheet opened"
controls Preferences | grep -q ' Static 1 1 .* Plumora, Version 1\.01$' || fail "the open sheet left its page"
sheet_tab Video
[ "$(control_text Preferences 1003)" = "Video Mixing Filter 7 (VMR-7)" ] || fail "VMR-7 not kept"
sheet_tab General
[ "$(control_text Preferences 1010)" = 9999 ] || fail "the step was not kept"
xdotool key Escape
wait_gone Preferences

echo "== Play DVD without a disc changes nothing"
# File is the first entry under the title; Play DVD the second in it.
puck=$(xdotool search --onlyvisible --name ' - Plumora$' 2>/dev/null | head -1)
xdotool mousemove --window "$puck" 54 30 sleep 0.2 click 3 sleep 0.8 key Down sleep 0.1 key Right sleep 0.3 key Down sleep 0.1 key Return
sleep 4
kill -0 "$player_pid" || fail "Play DVD ended the program"
import -window root "$shots/after-dvd.png"
# No disc: no item, the puck idle (it is named "Plumora" then); its play button plays the
# queue again.
[ -z "$(title_now)" ] || fail "after Play DVD still playing \"$(title_now)\""
puck=
for id in $(xdotool search --onlyvisible --name '^Plumora$' 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$id")"
    [ "$WIDTH" = 108 ] && puck=$id
done
[ -n "$puck" ] || fail "no idle puck after Play DVD"
xdotool mousemove --window "$puck" 54 54 sleep 0.2 click 1
sleep 2
title=$(title_now)
case $title in
    "clip - Plumora" | "long-one - Plumora") ;;
    *) fail "after Play DVD the queue shows \"$title\"" ;;
esac

echo "== from the manager's menu, on the manager's thread"
send_key "$title" Tab || fail "no window \"$title\" to type into"
sleep 1.5
xdotool key alt+f sleep 0.5 key Up sleep 0.1 key Up sleep 0.1 key Return
wait_dialog Preferences
type_into Preferences 1010 7
click_control Preferences 2  # Cancel
wait_gone Preferences
expect_setting WheelSeeking 0x270f
xdotool key alt+f sleep 0.5 key Up sleep 0.1 key Up sleep 0.1 key Return
wait_dialog Preferences
[ "$(control_text Preferences 1010)" = 9999 ] || fail "Cancel kept the typed step"
click_control Preferences 1005
wait_dialog Color
type_into Color 706 30
type_into Color 707 60
type_into Color 708 220
click_control Color 1
wait_gone Color
type_into Preferences 1010 3
sheet_tab Video
pick_renderer 1
[ "$(control_text Preferences 1003)" = "Video Mixing Renderer 9 (VMR-9)" ] || fail "renderer picked: $(control_text Preferences 1003)"
click_control Preferences 1
wait_gone Preferences
expect_setting PlayerColor 0xdc3c1e
expect_setting WheelSeeking 0x3
expect_setting VidRenderer 0x1
xdotool key alt+h sleep 0.5 key Up sleep 0.1 key Return
wait_dialog Preferences
controls Preferences | grep -q ' Static 1 1 .* Plumora, Version 1\.01$' || fail "the manager's About shows no version"
import -window root "$shots/manager-about.png"
xdotool key Escape
wait_gone Preferences
xdotool key Tab
sleep 1.5
[ "$(colour_pixels "30,60,220")" -gt 300 ] || fail "the puck did not take the manager's colour"
quit_from "$(title_now)"

echo "== after a second restart"
start_player "$(winpath long-one.mp3)" "$(winpath long-two.mp3)"
wait_window "long-one - Plumora" >/dev/null || fail "no puck"
sleep 1
[ "$(colour_pixels "30,60,220")" -gt 300 ] || fail "the puck lost the manager's colour"
wheel_forward
[ "$(title_now)" = "long-one - Plumora" ] || fail "a 3-second step left the file"
quit_from "long-one - Plumora"
echo "== Exit while the sheet is open"
start_player "$(winpath clip.avi)"
wait_window "clip - Plumora" >/dev/null || fail "no video"
wait_video_shown
sleep 1
puck_menu 4
wait_dialog Preferences
puck_menu 6  # Exit, from the video window's menu
wait_exit 20 || fail "Exit with the sheet open did not end the program"
rc=0
wait "$player_pid" || rc=$?
[ "$rc" = 0 ] || fail "the program ended with status $rc"
[ "$(setting WheelSeeking)" = 0x3 ] || fail "the open sheet wrote its values on the way out"
echo "end-to-end preferences: all passed"
