#!/usr/bin/env bash
# Folders and playlist files brought to the real program as a user brings them: a
# folder on the command line plays its media in natural order, folder by folder; lists
# of every format and encoding and a folder dropped on the manager add their entries
# where they stood, the web entries counted in the title; Add Folder through the
# shell's folder picker; Save Playlist As through the File menu and through the tab's
# menu, each saved file added back giving the same entries.
set -euo pipefail
source "$(dirname "$0")/lib.bash"
trap kill_prefix EXIT
shots=${PLUMORA_E2E_SHOTS:-$media/shots}
mkdir -p "$shots"

tone() {
    mkdir -p "$(dirname "$media/$1")"
    ff -f lavfi -i "sine=frequency=$2:duration=$3" -ac 2 -c:a pcm_s16le "$media/$1"
}
# A tree: files of its own, nested albums, a CUE sheet with the FLAC it cuts, a picture,
# a text and a hidden file.
tone "Music/track 2.wav" 330 30
tone "Music/Track 10.wav" 370 2
tone "Music/.hidden.wav" 392 2
tone "Music/2 x/01 a.wav" 415 2
tone "Music/2 x/02 b.wav" 440 2
tone "Music/10 x/01 c.wav" 466 2
mkdir -p "$media/Music/Album"
ff -f lavfi -i "sine=frequency=494:duration=8" -ac 2 -c:a flac "$media/Music/Album/album.flac"
printf 'PERFORMER "Band"\r\nTITLE "Record"\r\nFILE "album.flac" WAVE\r\n  TRACK 01 AUDIO\r\n    TITLE "Side A"\r\n    INDEX 01 00:00:00\r\n  TRACK 02 AUDIO\r\n    TITLE "Side B"\r\n    INDEX 01 00:04:00\r\n' \
    >"$media/Music/Album/album.cue"
ff -f lavfi -i "color=c=red:s=32x32" -frames:v 1 "$media/Music/Album/cover.jpg"
printf 'notes\r\n' >"$media/Music/notes.txt"
tree_paths=("Music\\track 2.wav" "Music\\Track 10.wav" "Music\\2 x\\01 a.wav" "Music\\2 x\\02 b.wav"
    "Music\\10 x\\01 c.wav" "Music\\Album\\album.flac" "Music\\Album\\album.flac")
tree_titles="track 2,Track 10,01 a,02 b,01 c,Side A,Side B"

# Lists of every format and encoding, with web entries among them, next to their music.
tone "lists/music/café.wav" 523 2
tone "lists/music/naïve.wav" 554 2
tone "lists/music/東京.wav" 587 2
tone "lists/music/plain.wav" 622 2
python3 - "$media/lists" "$PLUMORA_TEST_MEDIA" <<'PY'
import sys, urllib.parse
out, winmedia = sys.argv[1], sys.argv[2]
def put(name, data):
    open(out + "/" + name, "wb").write(data)
put("cp1252.m3u", "#EXTM3U\r\n#EXTINF:2,Band - Café Song\r\nmusic\\café.wav\r\nhttp://radio.example/live\r\n".encode("cp1252"))
put("utf8.m3u8", "#EXTM3U\nmusic/naïve.wav\n".encode("utf-8"))
put("bom.m3u8", "\ufeff#EXTM3U\r\n#EXTINF:2,東京 Night\r\nmusic\\東京.wav\r\n".encode("utf-8"))
put("utf16.m3u", "\ufeff#EXTM3U\r\nmusic\\plain.wav\r\n".encode("utf-16-le"))
put("list.pls", "[playlist]\nFile1=music\\café.wav\nTitle1=Trio - Café PLS\nFile2=https://example.com/a.mp3\nNumberOfEntries=2\nVersion=2\n".encode("utf-8"))
url = "file:///" + urllib.parse.quote((winmedia + "\\lists\\music\\naïve.wav").replace("\\", "/"), safe="/:")
put("list.xspf", ('<?xml version="1.0" encoding="UTF-8"?>\n<playlist version="1" xmlns="http://xspf.org/ns/0/"><trackList>'
                  '<track><location>%s</location><title>Naïve XSPF</title></track>'
                  '<track><location>http://example.com/x.ogg</location></track></trackList></playlist>\n' % url).encode("utf-8"))
put("list.wpl", '<?wpl version="1.0"?>\r\n<smil><body><seq><media src="music\\plain.wav"/></seq></body></smil>\r\n'.encode("utf-8"))
PY
lists=(lists\\cp1252.m3u lists\\utf8.m3u8 lists\\bom.m3u8 lists\\utf16.m3u lists\\list.pls lists\\list.xspf lists\\list.wpl)
lists_titles="Café Song,naïve,東京 Night,plain,Café PLS,Naïve XSPF,plain"

db=$(store_path)
# The entries of the list named $1 as stored: path, title, begin and end, one a line.
entries_of() {
    sql "SELECT i.path, i.name, i.begin, i.end FROM playlink t JOIN playitem i ON t.itemid = i.rowid
         JOIN playlist l ON t.listid = l.rowid WHERE l.name = '$1' ORDER BY t.pos"
}
# Types a path into the file name box of the dialog named $1 and presses Enter.
answer_dialog() {
    wait_window "$1" 20 >/dev/null || fail "no '$1' dialog; windows: $(plumora_titles)"
    sleep 1
    xdotool key ctrl+a
    xdotool type --delay 20 "$2"
    xdotool key Return
}

echo "== a folder on the command line plays its media files in natural order, folder by folder"
start_player "$(winpath Music)"
wait_window "track 2 - Plumora" 30 >/dev/null || fail "the folder's first file does not play; titles: $(plumora_titles)"
expected=$(for p in "${tree_paths[@]}"; do winpath "$p"; done)
[ "$(list_paths "$db" 1)" = "$expected" ] || fail "queue: $(list_paths "$db" 1)"
expect "names_of Queue" "$tree_titles"
send_key "track 2 - Plumora" Escape || fail "no puck to type into"
wait_exit 30 || fail "Esc on the puck did not end the program"

echo "== lists of every format and a folder dropped on the manager add their entries where they stood"
start_player
manager_id 30 >/dev/null || fail "no manager window"
sleep 1
list_key ctrl+n
expect tabs_stored "Queue,Playlist1"
manager_origin
drag_files_to $((MX + 280)) $((MY + 300)) "${lists[@]}" "Music\\2 x"
expect "names_of Playlist1" "$lists_titles,01 a,02 b"
# Three web entries were left out, and the title says so.
wait_window "Plumora \\(3 web addresses left out\\)" 20 >/dev/null || fail "no count of web entries in the title"
import -window "$(manager_id)" "$shots/lists-dropped.png"

echo "== Add Folder with the shell's folder picker"
list_key ctrl+n
expect tabs_stored "Queue,Playlist1,Playlist2"
list_key ctrl+shift+o
answer_dialog "Select Folder" "$(winpath Music)"
expect "names_of Playlist2" "$tree_titles"
[ -z "$(xdotool search --name '^Plumora \(' 2>/dev/null)" ] || fail "the title keeps the last add's note"
import -window "$(manager_id)" "$shots/folder-added.png"

echo "== Save Playlist As from the File menu; the saved file added back gives the same entries"
mkdir -p "$media/saved"
list_key ctrl+s
answer_dialog "Save As" "$(winpath 'saved\folder.m3u8')"
for i in $(seq 100); do [ -s "$media/saved/folder.m3u8" ] && break; sleep 0.2; done
[ -s "$media/saved/folder.m3u8" ] || fail "Save Playlist As wrote no file"
head -c 8 "$media/saved/folder.m3u8" | grep -q '^#EXTM3U' || fail "the saved file is no M3U8: $(head -3 "$media/saved/folder.m3u8")"
list_key ctrl+n
manager_origin
drag_files_to $((MX + 280)) $((MY + 300)) "saved\\folder.m3u8"
expect "names_of Playlist3" "$tree_titles"
[ "$(entries_of Playlist3)" = "$(entries_of Playlist2)" ] ||
    fail "added back: $(entries_of Playlist3 | paste -sd ';') saved: $(entries_of Playlist2 | paste -sd ';')"

echo "== Save Playlist As from the tab's menu saves that tab's list"
x=$(tab_x 1)
click_at "$x" $tab_y 3
sleep 0.5
# Rename, Delete, Save Playlist As.
xdotool key Down Down Down Return
answer_dialog "Save As" "$(winpath 'saved\tab.m3u8')"
for i in $(seq 100); do [ -s "$media/saved/tab.m3u8" ] && break; sleep 0.2; done
[ -s "$media/saved/tab.m3u8" ] || fail "the tab's Save Playlist As wrote no file"
list_key ctrl+n
manager_origin
drag_files_to $((MX + 280)) $((MY + 300)) "saved\\tab.m3u8"
expect "names_of Playlist4" "$lists_titles,01 a,02 b"
[ "$(entries_of Playlist4)" = "$(entries_of Playlist1)" ] ||
    fail "added back: $(entries_of Playlist4 | paste -sd ';') saved: $(entries_of Playlist1 | paste -sd ';')"
import -window "$(manager_id)" "$shots/saved-added.png"

list_key Escape
wait_exit 30 || fail "Esc in the manager did not end the program"
echo "ok"
