// Playlist files as the players people use write them, the edge cases that broke
// readers before, the locations in them, and the M3U8 files the program writes.
#include "manager/media/PlaylistFile.h"
#include "manager/media/PlaylistPath.h"
#include "manager/media/PlaylistText.h"
#include "manager/media/PlaylistWriter.h"
#include "manager/media/TagDuration.h"
#include "manager/media/XmlScanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

std::string Utf8(std::u16string_view text)
{
    return EncodeUtf8(text);
}

std::string Utf16Le(std::u16string_view text)
{
    std::string bytes;
    for (char16_t c : text) {
        bytes += static_cast<char>(c);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

std::string Utf16Be(std::u16string_view text)
{
    std::string bytes;
    for (char16_t c : text) {
        bytes += static_cast<char>(c >> 8);
        bytes += static_cast<char>(c);
    }
    return bytes;
}

// One entry as a line: "file <path>" or "remote <url>" or "none <location>", then the
// fields the list gave.
std::string Describe(const PlaylistEntry& entry, const ResolvedLocation& resolved)
{
    static const char* const kKinds[] = {"none ", "file ", "remote "};
    std::string line = kKinds[static_cast<int>(resolved.kind)] +
                       Utf8(resolved.kind == PlaylistLocationKind::None ? entry.location : resolved.path);
    auto text = [&](const char* name, const std::u16string& value) {
        if (!value.empty()) line += "; "s + name + "=" + Utf8(value);
    };
    auto number = [&](const char* name, int64_t value) {
        if (value != 0) line += "; "s + name + "=" + std::to_string(value);
    };
    text("artist", entry.artist);
    text("title", entry.title);
    text("album", entry.album);
    number("track", entry.track);
    number("duration", entry.duration);
    number("begin", entry.begin);
    number("end", entry.end);
    return line;
}

std::vector<std::string> Read(const std::string& bytes, std::u16string_view listPath)
{
    std::vector<std::string> lines;
    for (const PlaylistEntry& entry : ParsePlaylist(bytes, listPath, DecodeWindows1252))
        lines.push_back(Describe(entry, ResolvePlaylistLocation(entry.location, entry.uri, listPath)));
    return lines;
}

struct FileCase {
    const char* name;
    std::u16string listPath;
    std::string bytes;
    std::vector<std::string> entries;
};

void ExpectEntries(const FileCase& c)
{
    EXPECT_EQ(Read(c.bytes, c.listPath), c.entries) << c.name;
}

// ---------------------------------------------------------------- what players write

TEST(PlaylistFiles, WhatPlayersWrite)
{
    const FileCase cases[] = {
        {"Winamp's M3U: Windows-1252, relative and absolute paths, a stream",
         u"C:\\Users\\Ann\\Music\\Winamp.m3u",
         "#EXTM3U\r\n"
         "#EXTINF:245,Daft Punk - One More Time\r\n"
         "Daft Punk\\Discovery\\01 One More Time.mp3\r\n"
         "#EXTINF:187,Caf\xE9 Tacvba - Eres\r\n"
         "..\\Latin\\caf\xE9.wav\r\n"
         "#EXTINF:213,\xC9"
         "dith Piaf - Non, je ne regrette rien\r\n"
         "D:\\Chanson\\Piaf\\Non, je ne regrette rien.mp3\r\n"
         "#EXTINF:-1,Radio Paradise\r\n"
         "http://stream.radioparadise.com/mp3-192\r\n",
         {"file C:\\Users\\Ann\\Music\\Daft Punk\\Discovery\\01 One More Time.mp3; artist=Daft Punk; title=One More "
          "Time; duration=2450000000",
          "file C:\\Users\\Ann\\Latin\\café.wav; artist=Café Tacvba; title=Eres; duration=1870000000",
          "file D:\\Chanson\\Piaf\\Non, je ne regrette rien.mp3; artist=Édith Piaf; title=Non, je ne regrette rien; "
          "duration=2130000000",
          "remote http://stream.radioparadise.com/mp3-192; title=Radio Paradise"}},
        {"Windows Media Player's M3U: absolute paths, Windows-1252",
         u"C:\\Users\\Ann\\Music\\Playlists\\Favourites.m3u",
         "#EXTM3U\r\n"
         "#EXTINF:307,Beyonc\xE9 - Halo\r\n"
         "C:\\Users\\Ann\\Music\\Beyonc\xE9\\I Am... Sasha Fierce\\02 Halo.wma\r\n"
         "#EXTINF:272,Coldplay - Clocks\r\n"
         "C:\\Users\\Ann\\Music\\Coldplay\\A Rush of Blood to the Head\\05 Clocks.wma\r\n",
         {"file C:\\Users\\Ann\\Music\\Beyoncé\\I Am... Sasha Fierce\\02 Halo.wma; artist=Beyoncé; title=Halo; "
          "duration=3070000000",
          "file C:\\Users\\Ann\\Music\\Coldplay\\A Rush of Blood to the Head\\05 Clocks.wma; artist=Coldplay; "
          "title=Clocks; duration=2720000000"}},
        {"Windows Media Player's WPL: entities, a relative path, a share",
         u"C:\\Users\\Ann\\Music\\Playlists\\Road Trip.wpl",
         "<?wpl version=\"1.0\"?>\r\n"
         "<smil>\r\n"
         "    <head>\r\n"
         "        <meta name=\"Generator\" content=\"Microsoft Windows Media Player -- 12.0.19041.4355\"/>\r\n"
         "        <meta name=\"ItemCount\" content=\"3\"/>\r\n"
         "        <title>Road Trip</title>\r\n"
         "    </head>\r\n"
         "    <body>\r\n"
         "        <seq>\r\n"
         "            <media src=\"..\\Simon &amp; Garfunkel\\Bookends\\01 Mrs. Robinson.mp3\" "
         "tid=\"{7C1F0E2A-5B6D-4E8F-9A0B-1C2D3E4F5A6B}\"/>\r\n"
         "            <media src=\"D:\\Music\\Beyonc&#233;\\I Am... Sasha Fierce\\01 If I Were a Boy.wma\"/>\r\n"
         "            <media src=\"\\\\nas\\music\\Sigur R\xC3\xB3s\\Takk\\03 Hopp\xC3\xADpolla.flac\" "
         "cid=\"{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}\"/>\r\n"
         "        </seq>\r\n"
         "    </body>\r\n"
         "</smil>\r\n",
         {"file C:\\Users\\Ann\\Music\\Simon & Garfunkel\\Bookends\\01 Mrs. Robinson.mp3",
          "file D:\\Music\\Beyoncé\\I Am... Sasha Fierce\\01 If I Were a Boy.wma",
          "file \\\\nas\\music\\Sigur Rós\\Takk\\03 Hoppípolla.flac"}},
        {"VLC's XSPF: file URLs with escapes, a relative location, a share, a stream, vlc:id and options",
         u"C:\\Users\\Ann\\Music\\vlc.xspf",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<playlist xmlns=\"http://xspf.org/ns/0/\" xmlns:vlc=\"http://www.videolan.org/vlc/playlist/ns/0/\" "
         "version=\"1\">\n"
         "\t<title>Playlist</title>\n"
         "\t<trackList>\n"
         "\t\t<track>\n"
         "\t\t\t<location>file:///C:/Users/Ann/Music/Sigur%20R%C3%B3s/Takk/03%20Hopp%C3%ADpolla.flac</location>\n"
         "\t\t\t<title>Hopp\xC3\xADpolla</title>\n"
         "\t\t\t<creator>Sigur R\xC3\xB3s</creator>\n"
         "\t\t\t<album>Takk...</album>\n"
         "\t\t\t<trackNum>3</trackNum>\n"
         "\t\t\t<duration>268360</duration>\n"
         "\t\t\t<extension application=\"http://www.videolan.org/vlc/playlist/0\">\n"
         "\t\t\t\t<vlc:id>0</vlc:id>\n"
         "\t\t\t\t<vlc:option>start-time=12.5</vlc:option>\n"
         "\t\t\t\t<vlc:option>stop-time=60</vlc:option>\n"
         "\t\t\t</extension>\n"
         "\t\t</track>\n"
         "\t\t<track>\n"
         "\t\t\t<location>Podcasts/Episode%2012%20%26%20more.mp3</location>\n"
         "\t\t\t<extension application=\"http://www.videolan.org/vlc/playlist/0\">\n"
         "\t\t\t\t<vlc:id>1</vlc:id>\n"
         "\t\t\t</extension>\n"
         "\t\t</track>\n"
         "\t\t<track>\n"
         "\t\t\t<location>file://nas/music/Bj%C3%B6rk/Army%20of%20Me.mp3</location>\n"
         "\t\t\t<title>Army of Me</title>\n"
         "\t\t\t<extension application=\"http://www.videolan.org/vlc/playlist/0\">\n"
         "\t\t\t\t<vlc:id>2</vlc:id>\n"
         "\t\t\t</extension>\n"
         "\t\t</track>\n"
         "\t\t<track>\n"
         "\t\t\t<location>https://radio.example.org/live.aac</location>\n"
         "\t\t\t<title>Live</title>\n"
         "\t\t\t<extension application=\"http://www.videolan.org/vlc/playlist/0\">\n"
         "\t\t\t\t<vlc:id>3</vlc:id>\n"
         "\t\t\t</extension>\n"
         "\t\t</track>\n"
         "\t</trackList>\n"
         "\t<extension application=\"http://www.videolan.org/vlc/playlist/0\">\n"
         "\t\t<vlc:item tid=\"0\"/>\n"
         "\t\t<vlc:item tid=\"1\"/>\n"
         "\t\t<vlc:item tid=\"2\"/>\n"
         "\t\t<vlc:item tid=\"3\"/>\n"
         "\t</extension>\n"
         "</playlist>\n",
         {"file C:\\Users\\Ann\\Music\\Sigur Rós\\Takk\\03 Hoppípolla.flac; artist=Sigur Rós; title=Hoppípolla; "
          "album=Takk...; track=3; duration=2683600000; begin=125000000; end=600000000",
          "file C:\\Users\\Ann\\Music\\Podcasts\\Episode 12 & more.mp3",
          "file \\\\nas\\music\\Björk\\Army of Me.mp3; title=Army of Me",
          "remote https://radio.example.org/live.aac; title=Live"}},
        {"VLC's M3U: UTF-8, a file URL, options, a camera stream",
         u"C:\\Users\\Ann\\Music\\vlc.m3u",
         "#EXTM3U\n"
         "#EXTINF:268,Sigur R\xC3\xB3s - Hopp\xC3\xADpolla\n"
         "#EXTVLCOPT:start-time=12.5\n"
         "#EXTVLCOPT:stop-time=60\n"
         "file:///C:/Users/Ann/Music/Sigur%20R%C3%B3s/Takk/03%20Hopp%C3%ADpolla.flac\n"
         "#EXTINF:0,\n"
         "#EXTVLCOPT:network-caching=1000\n"
         "rtsp://camera.local:554/stream1\n",
         {"file C:\\Users\\Ann\\Music\\Sigur Rós\\Takk\\03 Hoppípolla.flac; artist=Sigur Rós; title=Hoppípolla; "
          "duration=2680000000; begin=125000000; end=600000000",
          "remote rtsp://camera.local:554/stream1"}},
        {"foobar2000's M3U8: a byte-order mark, relative paths, no directives",
         u"C:\\Users\\Ann\\Music\\Daft Punk\\best of.m3u8",
         "\xEF\xBB\xBF"
         "Discovery\\01 One More Time.flac\r\n"
         "Discovery\\02 Aerodynamic.flac\r\n"
         "..\\Bj\xC3\xB6rk\\Homogenic\\01 Hunter.flac\r\n",
         {"file C:\\Users\\Ann\\Music\\Daft Punk\\Discovery\\01 One More Time.flac",
          "file C:\\Users\\Ann\\Music\\Daft Punk\\Discovery\\02 Aerodynamic.flac",
          "file C:\\Users\\Ann\\Music\\Björk\\Homogenic\\01 Hunter.flac"}},
        {"foobar2000's PLS: UTF-8, a relative and an absolute path",
         u"C:\\Users\\Ann\\Music\\Daft Punk\\best of.pls",
         "[playlist]\r\n"
         "File1=Discovery\\01 One More Time.flac\r\n"
         "Title1=Daft Punk - One More Time\r\n"
         "Length1=320\r\n"
         "File2=C:\\Music\\Bj\xC3\xB6rk\\Homogenic\\01 Hunter.flac\r\n"
         "Title2=Bj\xC3\xB6rk - Hunter\r\n"
         "Length2=255\r\n"
         "NumberOfEntries=2\r\n"
         "Version=2\r\n",
         {"file C:\\Users\\Ann\\Music\\Daft Punk\\Discovery\\01 One More Time.flac; artist=Daft Punk; title=One "
          "More Time; duration=3200000000",
          "file C:\\Music\\Björk\\Homogenic\\01 Hunter.flac; artist=Björk; title=Hunter; duration=2550000000"}},
        // The display title is cut at its first " - ", as Winamp cuts it, also where a
        // station put the dash.
        {"Winamp's PLS of a radio station: only streams, lower-case keys",
         u"C:\\Users\\Ann\\Downloads\\groovesalad.pls",
         "[playlist]\n"
         "numberofentries=2\n"
         "File1=http://ice1.somafm.com/groovesalad-128-mp3\n"
         "Title1=(#1 - 3/1000) SomaFM: Groove Salad\n"
         "Length1=-1\n"
         "File2=http://ice2.somafm.com/groovesalad-128-mp3\n"
         "Title2=(#2 - 3/1000) SomaFM: Groove Salad\n"
         "Length2=-1\n"
         "Version=2\n",
         {"remote http://ice1.somafm.com/groovesalad-128-mp3; artist=(#1; title=3/1000) SomaFM: Groove Salad",
          "remote http://ice2.somafm.com/groovesalad-128-mp3; artist=(#2; title=3/1000) SomaFM: Groove Salad"}},
    };
    for (const FileCase& c : cases)
        ExpectEntries(c);
}

// ---------------------------------------------------------------- edge cases

const std::u16string kList = u"C:\\Lists\\mix.m3u";

TEST(PlaylistFiles, TextEncodingsAndLineBreaks)
{
    const std::u16string m3u = u"#EXTM3U\r\n#EXTINF:5,Café - Crème\r\ncafé.mp3\r\n";
    const std::vector<std::string> cafe = {"file C:\\Lists\\café.mp3; artist=Café; title=Crème; duration=50000000"};
    const FileCase cases[] = {
        {"UTF-16 LE after its mark", kList, "\xFF\xFE" + Utf16Le(m3u), cafe},
        {"UTF-16 BE after its mark", kList, "\xFE\xFF" + Utf16Be(m3u), cafe},
        {"UTF-16 LE without a mark", kList, Utf16Le(m3u), cafe},
        {"UTF-16 BE without a mark", kList, Utf16Be(m3u), cafe},
        {"UTF-16 with an odd last byte", kList, "\xFF\xFE" + Utf16Le(m3u) + "x", cafe},
        {"UTF-8 after its mark", kList, "\xEF\xBB\xBF" + Utf8(m3u), cafe},
        {"UTF-8 without a mark", kList, Utf8(m3u), cafe},
        {"Windows-1252", kList, "#EXTM3U\r\n#EXTINF:5,Caf\xE9 - Cr\xE8me\r\ncaf\xE9.mp3\r\n", cafe},
        {"Windows-1252 beyond Latin-1", kList, "\x80 \x9C\x8A.mp3\n", {"file C:\\Lists\\€ œŠ.mp3"}},
        {"M3U8 is UTF-8 whatever its bytes",
         u"C:\\Lists\\mix.m3u8",
         "caf\xE9.mp3\n",
         {"file C:\\Lists\\caf\uFFFD.mp3"}},
        {"CR alone ends lines",
         kList,
         "#EXTM3U\r#EXTINF:5,T\ra.mp3\rb.mp3",
         {"file C:\\Lists\\a.mp3; title=T; duration=50000000", "file C:\\Lists\\b.mp3"}},
        {"blank lines, indentation, trailing blanks and comments",
         kList,
         "\n\n  a.mp3  \n# a comment\n\t\n#EXTINF:3,X\n\n\tb.mp3\t \n",
         {"file C:\\Lists\\a.mp3", "file C:\\Lists\\b.mp3; title=X; duration=30000000"}},
        {"NUL bytes", kList, "#EXTM3U\n\0a\0.mp3\0\n"s, {"file C:\\Lists\\a.mp3"}},
        {"a very long line",
         kList,
         std::string(100000, 'x') + ".mp3",
         {"file C:\\Lists\\" + std::string(100000, 'x') + ".mp3"}},
        {"empty", kList, "", {}},
        {"only the header", kList, "#EXTM3U\r\n", {}},
        {"a last EXTINF without its location", kList, "a.mp3\n#EXTINF:3,X\n", {"file C:\\Lists\\a.mp3"}},
    };
    for (const FileCase& c : cases)
        ExpectEntries(c);
}

TEST(PlaylistFiles, M3uDirectives)
{
    const FileCase cases[] = {
        {"the later EXTINF counts, and only for the next location",
         kList,
         "#EXTINF:1,First\n#EXTINF:2,Second\na.mp3\nb.mp3\n",
         {"file C:\\Lists\\a.mp3; title=Second; duration=20000000", "file C:\\Lists\\b.mp3"}},
        {"attributes with quoted commas before the title",
         kList,
         "#EXTINF:-1 tvg-id=\"rock.fm\" tvg-name=\"Rock, Pop\" group-title=\"Music\",Rock FM - Live\n"
         "http://example.com/rock\n",
         {"remote http://example.com/rock; artist=Rock FM; title=Live"}},
        {"durations with decimals, and ones that are none",
         kList,
         "#EXTINF:183.04,A\na.mp3\n#EXTINF:0.00000019,B\nb.mp3\n#EXTINF:abc,C\nc.mp3\n#EXTINF:,D\nd.mp3\n"
         "#EXTINF:-5,E\ne.mp3\n#EXTINF:99999999999999999999,F\nf.mp3\n#EXTINF:7\ng.mp3\n",
         {"file C:\\Lists\\a.mp3; title=A; duration=1830400000", "file C:\\Lists\\b.mp3; title=B; duration=1",
          "file C:\\Lists\\c.mp3; title=C", "file C:\\Lists\\d.mp3; title=D", "file C:\\Lists\\e.mp3; title=E",
          "file C:\\Lists\\f.mp3; title=F", "file C:\\Lists\\g.mp3; duration=70000000"}},
        {"directive names in any case; commas and dashes in the title",
         kList,
         "#extinf:10,A - B - C, D\na.mp3\n",
         {"file C:\\Lists\\a.mp3; artist=A; title=B - C, D; duration=100000000"}},
        {"an album line describes the next entry alone",
         kList,
         "#EXTALB: Discovery \n#EXTINF:5,A - B\na.mp3\nb.mp3\n",
         {"file C:\\Lists\\a.mp3; artist=A; title=B; album=Discovery; duration=50000000", "file C:\\Lists\\b.mp3"}},
        {"Plumora's lines outrank VLC's options and the display title",
         kList,
         "#EXTINF:60,Wrong - Split\n#EXTVLCOPT:start-time=1\n#EXTVLCOPT:stop-time=2\n"
         "#PLUMORA-TRACK:track=4,end=900000000, begin = 300000000 ,other=1\n"
         "#PLUMORA-ARTIST:\n#PLUMORA-TITLE:Wrong - Split\nalbum.flac\n",
         {"file C:\\Lists\\album.flac; title=Wrong - Split; track=4; duration=600000000; begin=300000000; "
          "end=900000000"}},
        {"an end that is not after the begin is dropped",
         kList,
         "#EXTVLCOPT:start-time=20\n#EXTVLCOPT:stop-time=10\na.flac\n#PLUMORA-TRACK:begin=5,end=5\nb.flac\n",
         {"file C:\\Lists\\a.flac; begin=200000000", "file C:\\Lists\\b.flac; begin=5"}},
        {"broken Plumora numbers are left out",
         kList,
         "#PLUMORA-TRACK:begin=-1,end=x,track=4294967296\na.flac\n"
         "#PLUMORA-TRACK:begin=1,end=99999999999999999999\nb.flac\n",
         {"file C:\\Lists\\a.flac", "file C:\\Lists\\b.flac; begin=1"}},
        {"only streams",
         kList,
         "#EXTM3U\nhttp://a.example/1\nhttps://b.example/2\nmms://c.example/3\n",
         {"remote http://a.example/1", "remote https://b.example/2", "remote mms://c.example/3"}},
    };
    for (const FileCase& c : cases)
        ExpectEntries(c);
}

TEST(PlaylistFiles, PlsKeys)
{
    const FileCase cases[] = {
        {"numbers out of order, with gaps, repeated keys, other sections",
         u"C:\\Lists\\mix.pls",
         "[playlist]\n"
         "File3=c.mp3\n"
         "file1 = a.mp3\n"
         "Title1=First\n"
         "File1=ignored.mp3\n"
         "Title7=no file\n"
         "FILE10=d.mp3\n"
         "Length10=-1\n"
         "File02=b.mp3\n"
         "Length2=61.5\n"
         "[other]\n"
         "File4=other.mp3\n"
         "[playlist]\n"
         "File99999999999=huge number.mp3\n"
         "File=no number.mp3\n"
         "File5x=not a number.mp3\n"
         "NumberOfEntries=99\n",
         {"file C:\\Lists\\a.mp3; title=First", "file C:\\Lists\\b.mp3; duration=615000000", "file C:\\Lists\\c.mp3",
          "file C:\\Lists\\d.mp3"}},
        {"no section header",
         u"C:\\Lists\\mix.pls",
         "File1=a.mp3\nFile0=zero.mp3\n",
         {"file C:\\Lists\\zero.mp3", "file C:\\Lists\\a.mp3"}},
        {"an empty file value",
         u"C:\\Lists\\mix.pls",
         "[playlist]\nFile1=\nTitle1=T\nFile2=b.mp3\n",
         {"file C:\\Lists\\b.mp3"}},
        {"empty", u"C:\\Lists\\mix.pls", "[playlist]\nNumberOfEntries=0\nVersion=2\n", {}},
    };
    for (const FileCase& c : cases)
        ExpectEntries(c);
}

TEST(PlaylistFiles, XspfDocuments)
{
    const std::u16string list = u"C:\\Lists\\mix.xspf";
    const FileCase cases[] = {
        {"references, CDATA, comments, a DOCTYPE, nested titles, a second location",
         list,
         "<?xml version=\"1.0\"?>\n"
         "<!DOCTYPE playlist [ <!ENTITY x \"y\"> <!-- ] > --> ]>\n"
         "<!-- written by hand -->\n"
         "<playlist version=\"1\" xmlns=\"http://xspf.org/ns/0/\">\n"
         "  <title>Not a track</title>\n"
         "  <location>not a track.mp3</location>\n"
         "  <trackList>\n"
         "    <track>\n"
         "      <location>caf&#233;%20cr&#xE8;me.mp3</location>\n"
         "      <location>second.mp3</location>\n"
         "      <title><![CDATA[Rock & Roll <Live>]]></title>\n"
         "      <creator>Simon &amp; Garfunkel &unknown; &#0; &#xD800; &#1114112;</creator>\n"
         "      <extension application=\"x\"><title>nested</title></extension>\n"
         "      <duration>not a number</duration>\n"
         "      <trackNum>4294967296</trackNum>\n"
         "    </track>\n"
         "    <track><title>No location</title></track>\n"
         "    <track><location/></track>\n"
         "    <track>\n"
         "      <location>\n"
         "        sub%2Fdir/a%20b.mp3\n"
         "      </location>\n"
         "    </track>\n"
         "  </trackList>\n"
         "</playlist>\n",
         {"file C:\\Lists\\café crème.mp3; artist=Simon & Garfunkel &unknown; \uFFFD \uFFFD \uFFFD; title=Rock & Roll "
          "<Live>",
          "file C:\\Lists\\sub\\dir\\a b.mp3"}},
        {"prefixed names and single quotes",
         list,
         "<x:playlist xmlns:x='http://xspf.org/ns/0/'><x:trackList><x:track><x:location>a.mp3</x:location>"
         "<x:creator>A</x:creator></x:track></x:trackList></x:playlist>",
         {"file C:\\Lists\\a.mp3; artist=A"}},
        {"cut short inside a track",
         list,
         "<playlist><trackList><track><location>a.mp3</location><title>T",
         {"file C:\\Lists\\a.mp3; title=T"}},
        {"an end tag closes what is open inside it",
         list,
         "<playlist><trackList><track><location>a.mp3</track><track><location>b.mp3</location></b></track>"
         "</trackList></playlist>",
         {"file C:\\Lists\\a.mp3", "file C:\\Lists\\b.mp3"}},
        {"stray markup characters",
         list,
         "<playlist><trackList><track><location>a < b & c.mp3</location><title>1 < 2</title></track></trackList>"
         "</playlist>",
         {"file C:\\Lists\\a < b & c.mp3; title=1 < 2"}},
        {"only streams",
         list,
         "<playlist><trackList><track><location>http://a.example/1</location></track>"
         "<track><location>https://b.example/2</location></track></trackList></playlist>",
         {"remote http://a.example/1", "remote https://b.example/2"}},
        {"empty", list, "<playlist version=\"1\"><trackList/></playlist>", {}},
        {"not XML at all", list, "a.mp3\nb.mp3\n", {}},
    };
    for (const FileCase& c : cases)
        ExpectEntries(c);
}

TEST(PlaylistFiles, WplDocuments)
{
    const std::u16string list = u"C:\\Lists\\mix.wpl";
    const FileCase cases[] = {
        {"quotes, entities, unquoted values, end tags, media outside the body",
         list,
         "<?wpl version=\"1.0\"?>\n"
         "<smil><head><media src=\"head.mp3\"/><title>T</title></head>\n"
         "<body><seq>\n"
         "<media src='single &apos;quoted&apos; \"x\".mp3'/>\n"
         "<media src=unquoted.mp3 />\n"
         "<media src=\"Simon & Garfunkel.mp3\"></media>\n"
         "<media tid=\"{x}\"/>\n"
         "<media src=\"  \"/>\n"
         "<media src = \" spaced.mp3 \" />\n"
         "<media src=\"http://example.com/a.mp3\"/>\n"
         "</seq></body></smil>\n",
         {"file C:\\Lists\\single 'quoted' \"x\".mp3", "file C:\\Lists\\unquoted.mp3",
          "file C:\\Lists\\Simon & Garfunkel.mp3", "file C:\\Lists\\spaced.mp3", "remote http://example.com/a.mp3"}},
        {"UTF-16 after its mark",
         list,
         "\xFF\xFE" +
             Utf16Le(u"<?wpl version=\"1.0\"?><smil><body><seq><media src=\"Beyoncé.wma\"/></seq></body></smil>"),
         {"file C:\\Lists\\Beyoncé.wma"}},
        {"empty", list, "<?wpl version=\"1.0\"?><smil><head/><body><seq/></body></smil>", {}},
    };
    for (const FileCase& c : cases)
        ExpectEntries(c);
}

// The content outranks the extension; without content the extension decides.
TEST(PlaylistFiles, FormatDetection)
{
    struct Case {
        std::u16string text;
        std::u16string path;
        PlaylistFormat format;
    } cases[] = {
        {u"#EXTM3U\na.mp3", u"x.pls", PlaylistFormat::M3u},
        {u"\r\n  #extm3u\na.mp3", u"x", PlaylistFormat::M3u},
        {u"[playlist]\nFile1=a.mp3", u"x.m3u", PlaylistFormat::Pls},
        {u"[Playlist]", u"x.txt", PlaylistFormat::Pls},
        {u"<?xml version=\"1.0\"?><!-- c --><playlist/>", u"x.m3u", PlaylistFormat::Xspf},
        {u"<?wpl version=\"1.0\"?><smil/>", u"x.xspf", PlaylistFormat::Wpl},
        {u"<html/>", u"x.wpl", PlaylistFormat::Wpl},
        {u"<html/>", u"x.html", PlaylistFormat::Unknown},
        {u"a.mp3", u"C:\\Lists\\x.M3U8", PlaylistFormat::M3u},
        {u"a.mp3", u"x.m3u", PlaylistFormat::M3u},
        {u"File1=a.mp3", u"x.PLS", PlaylistFormat::Pls},
        {u"", u"x.xspf", PlaylistFormat::Xspf},
        {u"", u"x.wpl", PlaylistFormat::Wpl},
        {u"a.mp3", u"x.txt", PlaylistFormat::Unknown},
        {u"a.mp3", u"C:\\m3u\\x", PlaylistFormat::Unknown},
        {u"a.mp3", u"", PlaylistFormat::Unknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DetectPlaylistFormat(c.text, c.path), c.format) << Utf8(c.text) << " | " << Utf8(c.path);
    EXPECT_TRUE(ParsePlaylist("a.mp3\n", u"C:\\Lists\\x.txt", DecodeWindows1252).empty());
    EXPECT_TRUE(ParsePlaylist(std::string(kPlaylistMaxBytes + 1, 'a'), kList, DecodeWindows1252).empty());
    // Text that is neither UTF-8 nor ASCII needs a decoder.
    EXPECT_TRUE(ParsePlaylist("caf\xE9.mp3\n", kList, nullptr).empty());
    EXPECT_EQ(ParsePlaylist("cafe.mp3\n", kList, nullptr).size(), 1u);
}

// A few tokens of the scanner itself, where the files above do not show them.
TEST(XmlScanner, TokensAndPaths)
{
    XmlScanner xml(u"<a><b x=1 y='2'/>t<c>u</a>v</z>");
    std::vector<std::string> tokens;
    for (XmlScanner::Token token; (token = xml.Next()) != XmlScanner::Token::End;) {
        std::string path;
        for (std::u16string_view name : xml.Path())
            path += "/" + Utf8(name);
        std::u16string value;
        switch (token) {
            case XmlScanner::Token::Open:
                tokens.push_back("open " + path + (xml.Attribute(u"y", value) ? " y=" + Utf8(value) : ""));
                break;
            case XmlScanner::Token::Close:
                tokens.push_back("close " + path);
                break;
            case XmlScanner::Token::Text:
                tokens.push_back("text " + path + " " + Utf8(xml.Text()));
                break;
            case XmlScanner::Token::End:
                break;
        }
    }
    EXPECT_EQ(tokens, (std::vector<std::string>{"open /a", "open /a/b y=2", "close /a/b", "text /a t", "open /a/c",
                                                "text /a/c u", "close /a/c", "close /a", "text  v"}));

    // Elements past the limit are not reported, nor their text, and end tags in them
    // end them, so the reported ones close in order.
    std::u16string deep;
    for (size_t i = 0; i < XmlScanner::kMaxDepth + 3; ++i)
        deep += u"<e>";
    deep += u"deep text";
    for (size_t i = 0; i < XmlScanner::kMaxDepth + 3; ++i)
        deep += u"</e>";
    deep += u"<after/>";
    XmlScanner deepXml(deep);
    size_t opens = 0, closes = 0, texts = 0, deepest = 0;
    bool afterAtTop = false;
    for (XmlScanner::Token token; (token = deepXml.Next()) != XmlScanner::Token::End;) {
        deepest = std::max(deepest, deepXml.Path().size());
        opens += token == XmlScanner::Token::Open;
        closes += token == XmlScanner::Token::Close;
        texts += token == XmlScanner::Token::Text;
        if (token == XmlScanner::Token::Open && deepXml.Name() == u"after") afterAtTop = deepXml.Path().size() == 1;
    }
    EXPECT_EQ(opens, XmlScanner::kMaxDepth + 1);
    EXPECT_EQ(closes, opens);
    EXPECT_EQ(texts, 0u);
    EXPECT_EQ(deepest, XmlScanner::kMaxDepth);
    EXPECT_TRUE(afterAtTop);
}

TEST(PlaylistText, SecondsAndNumbers)
{
    struct Case {
        std::u16string text;
        bool ok;
        int64_t duration;
    } cases[] = {
        {u"183", true, 1830000000},
        {u"183.04", true, 1830400000},
        {u"+5", true, 50000000},
        {u"7.", true, 70000000},
        {u".5", true, 5000000},
        {u"0.123456789", true, 1234567},
        {u"0", true, 0},
        {u"-1", false, 0},
        {u"", false, 0},
        {u".", false, 0},
        {u"1.2.3", false, 0},
        {u"12s", false, 0},
        {u" 12", false, 0},
        {u"316224000", true, 3162240000000000},
        {u"316224000.0000001", false, 0},
    };
    for (const Case& c : cases) {
        int64_t duration = -7;
        EXPECT_EQ(ReadPlaylistSeconds(c.text, duration), c.ok) << Utf8(c.text);
        if (c.ok) EXPECT_EQ(duration, c.duration) << Utf8(c.text);
    }
    uint64_t value = 0;
    EXPECT_TRUE(ReadPlaylistNumber(u"4294967295", UINT32_MAX, value));
    EXPECT_EQ(value, UINT32_MAX);
    EXPECT_FALSE(ReadPlaylistNumber(u"4294967296", UINT32_MAX, value));
    EXPECT_TRUE(ReadPlaylistNumber(u"18446744073709551615", UINT64_MAX, value));
    EXPECT_FALSE(ReadPlaylistNumber(u"18446744073709551616", UINT64_MAX, value));
    EXPECT_FALSE(ReadPlaylistNumber(u"+1", UINT64_MAX, value));
}

// ---------------------------------------------------------------- locations

TEST(PlaylistLocations, Resolve)
{
    const std::u16string list = u"C:\\Users\\Ann\\Music\\Lists\\mix.m3u";
    const std::u16string share = u"\\\\nas\\music\\lists\\mix.m3u";
    struct Case {
        std::u16string location;
        bool uri;
        std::u16string listPath;
        PlaylistLocationKind kind;
        std::u16string path;
    } cases[] = {
        {u"a.mp3", false, list, PlaylistLocationKind::File, u"C:\\Users\\Ann\\Music\\Lists\\a.mp3"},
        {u"Sub/a.mp3", false, list, PlaylistLocationKind::File, u"C:\\Users\\Ann\\Music\\Lists\\Sub\\a.mp3"},
        {u"..\\a.mp3", false, list, PlaylistLocationKind::File, u"C:\\Users\\Ann\\Music\\a.mp3"},
        {u"./Sub/../a.mp3", false, list, PlaylistLocationKind::File, u"C:\\Users\\Ann\\Music\\Lists\\a.mp3"},
        {u"..\\..\\..\\..\\..\\..\\a.mp3", false, list, PlaylistLocationKind::File, u"C:\\a.mp3"},
        {u"C:\\Music\\a.mp3", false, list, PlaylistLocationKind::File, u"C:\\Music\\a.mp3"},
        {u"c:/Music//a.mp3", false, list, PlaylistLocationKind::File, u"c:\\Music\\a.mp3"},
        {u"D:\\x\\..\\..\\a.mp3", false, list, PlaylistLocationKind::File, u"D:\\a.mp3"},
        {u"\\\\server\\share\\a.mp3", false, list, PlaylistLocationKind::File, u"\\\\server\\share\\a.mp3"},
        {u"//server/share/../a.mp3", false, list, PlaylistLocationKind::File, u"\\\\server\\share\\a.mp3"},
        {u"\\Music\\a.mp3", false, list, PlaylistLocationKind::File, u"C:\\Music\\a.mp3"},
        {u"c:a.mp3", false, list, PlaylistLocationKind::File, u"C:\\Users\\Ann\\Music\\Lists\\a.mp3"},
        {u"D:a.mp3", false, list, PlaylistLocationKind::File, u"D:\\a.mp3"},
        {u"\\a.mp3", false, share, PlaylistLocationKind::File, u"\\\\nas\\music\\a.mp3"},
        {u"..\\a.mp3", false, share, PlaylistLocationKind::File, u"\\\\nas\\music\\a.mp3"},
        {u"..\\..\\..\\a.mp3", false, share, PlaylistLocationKind::File, u"\\\\nas\\music\\a.mp3"},
        {u"a.mp3", false, u"C:/Lists/mix.m3u", PlaylistLocationKind::File, u"C:\\Lists\\a.mp3"},
        {u"a.mp3", false, u"C:\\mix.m3u", PlaylistLocationKind::File, u"C:\\a.mp3"},
        {u"..\\a.mp3", false, u"C:\\mix.m3u", PlaylistLocationKind::File, u"C:\\a.mp3"},
        {u"a.mp3", false, u"\\\\nas\\music\\mix.m3u", PlaylistLocationKind::File, u"\\\\nas\\music\\a.mp3"},
        {u"..\\a.mp3", false, u"mix.m3u", PlaylistLocationKind::File, u"..\\a.mp3"},
        {u"\\", false, list, PlaylistLocationKind::File, u"C:\\"},
        // File URLs, in every form writers use.
        {u"file:///C:/Music/Sigur%20R%C3%B3s/a.mp3", false, list, PlaylistLocationKind::File,
         u"C:\\Music\\Sigur Rós\\a.mp3"},
        {u"file://localhost/C:/a%20b.mp3", false, list, PlaylistLocationKind::File, u"C:\\a b.mp3"},
        {u"FILE:///c|/a.mp3", false, list, PlaylistLocationKind::File, u"c:\\a.mp3"},
        {u"file:/C:/a.mp3", false, list, PlaylistLocationKind::File, u"C:\\a.mp3"},
        {u"file:C:/a.mp3", false, list, PlaylistLocationKind::File, u"C:\\a.mp3"},
        {u"file://C:/a.mp3", false, list, PlaylistLocationKind::File, u"C:\\a.mp3"},
        {u"file://nas/music/a%20b.mp3", false, list, PlaylistLocationKind::File, u"\\\\nas\\music\\a b.mp3"},
        {u"file:////nas/music/a.mp3", false, list, PlaylistLocationKind::File, u"\\\\nas\\music\\a.mp3"},
        {u"file:///music/a.mp3", false, list, PlaylistLocationKind::File, u"C:\\music\\a.mp3"},
        {u"file:a%20b.mp3", false, list, PlaylistLocationKind::File, u"C:\\Users\\Ann\\Music\\Lists\\a b.mp3"},
        {u"file:///C:/a.mp3?start=10", false, list, PlaylistLocationKind::File, u"C:\\a.mp3"},
        {u"file:///C:/100%25%20%E2%82%AC.mp3", false, list, PlaylistLocationKind::File, u"C:\\100% €.mp3"},
        {u"file:///C:/bad%C3.mp3", false, list, PlaylistLocationKind::File, u"C:\\bad\uFFFD.mp3"},
        {u"file:///C:/50%.mp3%2", false, list, PlaylistLocationKind::File, u"C:\\50%.mp3%2"},
        {u"file:///C:/caf\u00E9.mp3", false, list, PlaylistLocationKind::File, u"C:\\café.mp3"},
        {u"file://", false, list, PlaylistLocationKind::None, u""},
        {u"file:///C:/a%0Ab.mp3", false, list, PlaylistLocationKind::None, u""},
        // Other schemes are remote, whatever they are.
        {u"http://example.com/a.mp3", false, list, PlaylistLocationKind::Remote, u"http://example.com/a.mp3"},
        {u"HTTPS://example.com/a", false, list, PlaylistLocationKind::Remote, u"HTTPS://example.com/a"},
        {u"rtsp://camera:554/1", false, list, PlaylistLocationKind::Remote, u"rtsp://camera:554/1"},
        {u"mms://example.com/live", false, list, PlaylistLocationKind::Remote, u"mms://example.com/live"},
        {u"spotify:track:6rqhFgbbKwnb9MLmUQDhG6", false, list, PlaylistLocationKind::Remote,
         u"spotify:track:6rqhFgbbKwnb9MLmUQDhG6"},
        // Percent escapes and queries only in URLs and URI references.
        {u"a%20b.mp3?x", false, list, PlaylistLocationKind::File, u"C:\\Users\\Ann\\Music\\Lists\\a%20b.mp3?x"},
        {u"a%20b.mp3?x", true, list, PlaylistLocationKind::File, u"C:\\Users\\Ann\\Music\\Lists\\a b.mp3"},
        {u"C:/My%20Music/a.mp3", true, list, PlaylistLocationKind::File, u"C:\\My Music\\a.mp3"},
        {u"", false, list, PlaylistLocationKind::None, u""},
        {u"  \t", false, list, PlaylistLocationKind::None, u""},
        {u"a\tb.mp3", false, list, PlaylistLocationKind::None, u""},
    };
    for (const Case& c : cases) {
        const ResolvedLocation resolved = ResolvePlaylistLocation(c.location, c.uri, c.listPath);
        EXPECT_EQ(resolved.kind, c.kind) << Utf8(c.location);
        EXPECT_EQ(Utf8(resolved.path), Utf8(c.path)) << Utf8(c.location);
    }
}

// A path without its drive ("C:") or share ("\\\\server\\share").
std::u16string WithoutRoot(const std::u16string& path)
{
    if (path.size() >= 2 && path[1] == u':') return path.substr(2);
    if (path.compare(0, 2, u"\\\\") != 0) return path;
    const size_t server = path.find(u'\\', 2);
    const size_t share = server == std::u16string::npos ? server : path.find(u'\\', server + 1);
    return share == std::u16string::npos ? std::u16string() : path.substr(share);
}

TEST(PlaylistLocations, RelativeToTheList)
{
    const std::u16string list = u"C:\\Music\\Lists\\mix.m3u8";
    struct Case {
        std::u16string path;
        std::u16string listPath;
        std::u16string location;
    } cases[] = {
        {u"C:\\Music\\Lists\\a.mp3", list, u"a.mp3"},
        {u"C:\\Music\\Lists\\Sub\\a.mp3", list, u"Sub\\a.mp3"},
        {u"C:\\Music\\a.mp3", list, u"..\\a.mp3"},
        {u"C:\\Other\\b\\a.mp3", list, u"..\\..\\Other\\b\\a.mp3"},
        {u"c:\\Music\\Lists\\a.mp3", list, u"a.mp3"},
        {u"C:\\MUSIC\\Lists\\a.mp3", list, u"..\\..\\MUSIC\\Lists\\a.mp3"},
        {u"C:/Music/./Lists/../a.mp3", list, u"..\\a.mp3"},
        {u"D:\\Music\\a.mp3", list, u"D:\\Music\\a.mp3"},
        {u"\\\\nas\\music\\a.mp3", u"\\\\NAS\\Music\\lists\\mix.m3u8", u"..\\a.mp3"},
        {u"\\\\nas\\other\\a.mp3", u"\\\\nas\\music\\mix.m3u8", u"\\\\nas\\other\\a.mp3"},
        {u"\\\\nas\\music\\a.mp3", list, u"\\\\nas\\music\\a.mp3"},
        {u"C:\\Music\\Lists", list, u"C:\\Music\\Lists"},
        {u"C:\\Music\\Lists\\c:d.mp3", list, u".\\c:d.mp3"},
        {u"C:\\Music\\Lists\\ab:c\\d.mp3", list, u".\\ab:c\\d.mp3"},
        {u"a.mp3", list, u"a.mp3"},
        {u"C:\\a.mp3", u"C:\\mix.m3u8", u"a.mp3"},
        {u"C:\\Music\\a.mp3", u"C:\\mix.m3u8", u"Music\\a.mp3"},
        {u"\\\\nas\\music\\a.mp3", u"\\\\nas\\music\\mix.m3u8", u"a.mp3"},
    };
    for (const Case& c : cases) {
        const std::u16string location = RelativePlaylistPath(c.path, c.listPath);
        EXPECT_EQ(Utf8(location), Utf8(c.location)) << Utf8(c.path);
        // Read back, the location names the same path, but for the case of its root.
        const std::u16string back = ResolvePlaylistLocation(location, false, c.listPath).path;
        const std::u16string normalized = ResolvePlaylistLocation(c.path, false, c.listPath).path;
        EXPECT_EQ(Utf8(WithoutRoot(back)), Utf8(WithoutRoot(normalized))) << Utf8(c.path);
    }
}

// ---------------------------------------------------------------- the M3U8 writer

PlaylistEntry Entry(std::u16string path, std::u16string artist, std::u16string title, int64_t duration,
                    int64_t begin = 0, int64_t end = 0, uint32_t track = 0)
{
    PlaylistEntry entry;
    entry.location = std::move(path);
    entry.artist = std::move(artist);
    entry.title = std::move(title);
    entry.duration = duration;
    entry.begin = begin;
    entry.end = end;
    entry.track = track;
    return entry;
}

TEST(M3u8Writer, WritesWhatOtherPlayersRead)
{
    std::vector<PlaylistEntry> entries = {
        Entry(u"C:\\Users\\Ann\\Music\\Daft Punk\\Discovery\\01 One More Time.flac", u"Daft Punk", u"One More Time",
              3202000000),
        Entry(u"D:\\Chanson\\Piaf.mp3", u"", u"Non, je ne regrette rien", 0),
        Entry(u"C:\\Users\\Ann\\Music\\Albums\\Takk.flac", u"Sigur Rós", u"Hoppípolla", 2683600000, 1800000000,
              4483600000, 3),
        Entry(u"C:\\Users\\Ann\\Music\\#1 Hits\\Prelude.mp3", u"", u"Prelude - Live", 1),
        Entry(u"C:\\Users\\Ann\\Videos\\clip.mp4", u"Ann", u"", 0, 0, 0, 7),
    };
    entries[2].album = u"Takk...";
    const std::string expected =
        "#EXTM3U\r\n"
        "#EXTINF:320.2,Daft Punk - One More Time\r\n"
        "Daft Punk\\Discovery\\01 One More Time.flac\r\n"
        "#EXTINF:-1,Non, je ne regrette rien\r\n"
        "D:\\Chanson\\Piaf.mp3\r\n"
        "#EXTINF:268.36,Sigur R\xC3\xB3s - Hopp\xC3\xADpolla\r\n"
        "#EXTVLCOPT:start-time=180\r\n"
        "#EXTVLCOPT:stop-time=448.36\r\n"
        "#PLUMORA-TRACK:begin=1800000000,end=4483600000,track=3\r\n"
        "#EXTALB:Takk...\r\n"
        "Albums\\Takk.flac\r\n"
        "#EXTINF:0.0000001,Prelude - Live\r\n"
        "#PLUMORA-ARTIST:\r\n"
        "#PLUMORA-TITLE:Prelude - Live\r\n"
        ".\\#1 Hits\\Prelude.mp3\r\n"
        "#EXTINF:-1,Ann\r\n"
        "#PLUMORA-TRACK:begin=0,end=0,track=7\r\n"
        "#PLUMORA-ARTIST:Ann\r\n"
        "#PLUMORA-TITLE:\r\n"
        "..\\Videos\\clip.mp4\r\n";
    const std::u16string list = u"C:\\Users\\Ann\\Music\\mix.m3u8";
    EXPECT_EQ(WriteM3u8(entries, list), expected);
    EXPECT_EQ(Read(expected, list),
              (std::vector<std::string>{
                  "file C:\\Users\\Ann\\Music\\Daft Punk\\Discovery\\01 One More Time.flac; artist=Daft Punk; "
                  "title=One More Time; duration=3202000000",
                  "file D:\\Chanson\\Piaf.mp3; title=Non, je ne regrette rien",
                  "file C:\\Users\\Ann\\Music\\Albums\\Takk.flac; artist=Sigur Rós; title=Hoppípolla; album=Takk...; "
                  "track=3; duration=2683600000; begin=1800000000; end=4483600000",
                  "file C:\\Users\\Ann\\Music\\#1 Hits\\Prelude.mp3; title=Prelude - Live; duration=1",
                  "file C:\\Users\\Ann\\Videos\\clip.mp4; artist=Ann; track=7"}));
}

// Written and read back, every entry comes back as it went in, or as the writer says
// it normalises it.
TEST(M3u8Writer, RoundTrip)
{
    const std::u16string list = u"\\\\nas\\music\\Lists\\mix.m3u8";
    struct Case {
        PlaylistEntry entry;
        std::string readBack;
    } cases[] = {
        {Entry(u"\\\\nas\\music\\Lists\\a.mp3", u"A - B", u"C", 10),
         "file \\\\nas\\music\\Lists\\a.mp3; artist=A - B; "
         "title=C; duration=10"},
        {Entry(u"\\\\NAS\\MUSIC\\b.mp3", u"", u"A - B", 0), "file \\\\nas\\music\\b.mp3; title=A - B"},
        {Entry(u"\\\\nas\\music\\Lists\\c.mp3", u"A", u"", 0), "file \\\\nas\\music\\Lists\\c.mp3; artist=A"},
        {Entry(u"\\\\nas\\music\\Lists\\d.mp3", u"", u"", 0), "file \\\\nas\\music\\Lists\\d.mp3"},
        {Entry(u"\\\\nas\\music\\Lists\\ e.mp3", u" Artist\t", u"Line\r\nbreak\0"s, 0),
         "file \\\\nas\\music\\Lists\\ e.mp3; artist=Artist; title=Line  break"},
        {Entry(u"\\\\nas\\music\\Lists\\f.mp3", u"Ünïcødé", u"🎵 \xD800 lone", 0),
         "file \\\\nas\\music\\Lists\\f.mp3; artist=Ünïcødé; title=🎵 \uFFFD lone"},
        {Entry(u"\\\\nas\\music\\Lists\\g.flac", u"", u"", 0, 600000000, 300000000),
         "file \\\\nas\\music\\Lists\\g.flac; begin=600000000"},
        {Entry(u"\\\\nas\\music\\Lists\\h.flac", u"", u"", -5, -1, kMaxMediaDuration + 1),
         "file \\\\nas\\music\\Lists\\h.flac"},
        {Entry(u"C:\\Music\\i.mp3", u"", u"", 0), "file C:\\Music\\i.mp3"},
        {Entry(u"\\\\nas\\music\\Lists\\x:y\\j.mp3", u"", u"", 0), "file \\\\nas\\music\\Lists\\x:y\\j.mp3"},
        {Entry(u"", u"Gone", u"Gone", 0), ""},
    };
    cases[4].entry.album = u" Album\r\none ";
    cases[4].readBack += "; album=Album  one";
    std::vector<PlaylistEntry> entries;
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        entries.push_back(c.entry);
        if (!c.readBack.empty()) expected.push_back(c.readBack);
    }
    EXPECT_EQ(Read(WriteM3u8(entries, list), list), expected);
}

}  // namespace
