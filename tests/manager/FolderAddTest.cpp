// Folders and playlist files added through the real manager thread with its real store:
// a folder tree walked into its media files, lists of every format and encoding read
// into their entries where they stood, and a list saved as M3U8 and added back.
#include "manager/AddThreadFixture.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

class FolderAddTest : public AddThreadTest {
protected:
    std::wstring Path(const std::wstring& relative) const { return folder.File(relative); }
    // Makes the folders of a path below the test's folder.
    void MakeFolders(const std::wstring& relative) const
    {
        for (size_t slash = relative.find(L'\\'); slash != std::wstring::npos; slash = relative.find(L'\\', slash + 1))
            CreateDirectoryW(Path(relative.substr(0, slash)).c_str(), nullptr);
    }
    void Put(const std::wstring& relative, const std::string& bytes) const
    {
        MakeFolders(relative);
        WriteBytes(Path(relative), bytes);
    }
    void Wav(const std::wstring& relative) const { Put(relative, SmallWav()); }
    void Folder(const std::wstring& relative) const
    {
        MakeFolders(relative + L"\\");
        ASSERT_TRUE(FileExists(Path(relative)));
    }
    void CopyMedia(const std::wstring& name, const std::wstring& relative) const
    {
        MakeFolders(relative);
        ASSERT_TRUE(CopyFileW(Media(name).c_str(), Path(relative).c_str(), FALSE)) << Media(name);
    }
    void MarkAttribute(const std::wstring& relative, DWORD attribute) const
    {
        ASSERT_TRUE(SetFileAttributesW(Path(relative).c_str(), GetFileAttributesW(Path(relative).c_str()) | attribute));
        ASSERT_NE(GetFileAttributesW(Path(relative).c_str()) & attribute, 0u) << "the attribute did not stick";
    }

    // Adds the paths (below the test's folder unless absolute) to the list and waits.
    void Add(const std::vector<std::wstring>& paths, uint32_t listId)
    {
        std::vector<std::wstring> full;
        for (const std::wstring& path : paths)
            full.push_back(path.size() > 1 && path[1] == L':' ? path : Path(path));
        OnThread([&](CMngrThr& t) { t.AddFiles(full, listId); });
        WaitUntilAdded();
    }

    // The list's stored entries in order, each the columns asked for joined by "|"; a
    // path below the test's folder without the folder, one in the media folder as
    // "media:" and its name.
    std::vector<std::wstring> Rows(uint32_t listId, const std::string& columns = "i.path")
    {
        Db db(DocumentsDb());
        sqlite3_stmt* stmt = nullptr;
        const std::string sql =
            "SELECT " + columns +
            " FROM playlink t JOIN playitem i ON t.itemid = i.rowid WHERE t.listid = " + std::to_string(listId) +
            " ORDER BY t.pos";
        std::vector<std::wstring> rows;
        if (sqlite3_prepare_v2(db.get(), sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sqlite3_errmsg(db.get());
            return rows;
        }
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            std::wstring row;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                auto text = static_cast<const wchar_t*>(sqlite3_column_text16(stmt, i));
                row += (i ? L"|" : L"") + Relative(text ? text : L"");
            }
            rows.push_back(row);
        }
        sqlite3_finalize(stmt);
        return rows;
    }
    std::wstring Relative(const std::wstring& path) const
    {
        const std::wstring root = folder.Path() + L"\\";
        if (path.compare(0, root.size(), root) == 0) return path.substr(root.size());
        const std::wstring media = TestMediaDir() + L"\\";
        if (!TestMediaDir().empty() && path.compare(0, media.size(), media) == 0)
            return L"media:" + path.substr(media.size());
        return path;
    }
    size_t LastRemoteCount()
    {
        std::lock_guard<std::mutex> lock(ui->mutex);
        return ui->remoteLeftOut.empty() ? static_cast<size_t>(-1) : ui->remoteLeftOut.back();
    }

    // A file URL of a path: "/" for "\", and every byte of its UTF-8 form but letters,
    // digits, "/", ":", "-", "." and "_" percent-escaped.
    static std::string FileUrl(const std::wstring& path)
    {
        const int size = WideCharToMultiByte(CP_UTF8, 0, path.c_str(), -1, nullptr, 0, nullptr, nullptr);
        std::string utf8(static_cast<size_t>(size), '\0');
        WideCharToMultiByte(CP_UTF8, 0, path.c_str(), -1, utf8.data(), size, nullptr, nullptr);
        utf8.pop_back();
        std::string url = "file:///";
        for (unsigned char c : utf8) {
            if (c == '\\') {
                url += '/';
            } else if (isalnum(c) || strchr("/:-._", c)) {
                url += static_cast<char>(c);
            } else {
                char escape[4];
                snprintf(escape, sizeof escape, "%%%02X", c);
                url += escape;
            }
        }
        return url;
    }
};

// A folder among files keeps its place; its media files come in natural order, its own
// files first and then each of its folders the same way. Pictures, text, hidden files
// and folders and system files are left out (a folder the shell marked as system for
// its icon is not), and the audio file a CUE sheet beside it cuts gives the sheet's
// tracks instead of itself.
TEST_F(FolderAddTest, AFolderGivesItsMediaFilesInNaturalOrderFolderByFolder)
{
    Wav(L"first.wav");
    Wav(L"last.wav");
    for (const wchar_t* name :
         {L"Music\\track 2.wav", L"Music\\Track 10.wav", L"Music\\track 1.wav", L"Music\\.hidden.wav",
          L"Music\\secret.wav", L"Music\\system.wav", L"Music\\10 x\\01.wav", L"Music\\2 x\\02.wav",
          L"Music\\2 x\\01.wav", L"Music\\2 x\\Inner\\deep.wav", L"Music\\.git\\x.wav", L"Music\\Private\\p.wav",
          L"Music\\Custom\\c.wav"})
        Wav(name);
    Put(L"Music\\cover.jpg", "\xFF\xD8\xFF\xE0 not really a picture");
    Put(L"Music\\notes.txt", "notes\r\n");
    Folder(L"Music\\2 x\\empty");
    CopyMedia(L"album.wav", L"Music\\Album\\album.wav");
    Put(L"Music\\Album\\album.cue",
        "FILE \"ALBUM.WAV\" WAVE\r\n  TRACK 01 AUDIO\r\n    TITLE \"One\"\r\n    INDEX 01 00:00:00\r\n"
        "  TRACK 02 AUDIO\r\n    TITLE \"Two\"\r\n    INDEX 01 01:00:00\r\n");
    Wav(L"Music\\Album\\bonus.wav");
    Put(L"Music\\Album\\scan.png", "\x89PNG\r\n\x1a\n");
    MarkAttribute(L"Music\\secret.wav", FILE_ATTRIBUTE_HIDDEN);
    MarkAttribute(L"Music\\system.wav", FILE_ATTRIBUTE_SYSTEM);
    MarkAttribute(L"Music\\Private", FILE_ATTRIBUTE_HIDDEN);
    MarkAttribute(L"Music\\Custom", FILE_ATTRIBUTE_SYSTEM);
    // Wine takes names beginning with a dot for hidden ones.
    ASSERT_NE(GetFileAttributesW(Path(L"Music\\.git").c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);

    const uint32_t list = NewList(L"Tree");
    Add({L"first.wav", L"Music", L"last.wav"}, list);
    const std::vector<std::wstring> expected{
        L"first.wav|first",
        L"Music\\track 1.wav|track 1",
        L"Music\\track 2.wav|track 2",
        L"Music\\Track 10.wav|Track 10",
        L"Music\\2 x\\01.wav|01",
        L"Music\\2 x\\02.wav|02",
        L"Music\\2 x\\Inner\\deep.wav|deep",
        L"Music\\10 x\\01.wav|01",
        L"Music\\Album\\ALBUM.WAV|One",
        L"Music\\Album\\ALBUM.WAV|Two",
        L"Music\\Album\\bonus.wav|bonus",
        L"Music\\Custom\\c.wav|c",
        L"last.wav|last",
    };
    EXPECT_EQ(Rows(list, "i.path, i.name"), expected);
    EXPECT_EQ(InMemory(list), L"first track 1 track 2 Track 10 01 02 deep 01 One Two bonus c last");

    // The same through code 1: the folder's files replace the queue, the first plays.
    ASSERT_TRUE(thread->Post<ToManager::PlayFiles>(std::make_unique<FileList>(FileList{Path(L"Music\\2 x")})));
    EXPECT_TRUE(AnsweringUntil([&] { return Rows(QUEUE_LIST_ID).size() == 3; }));
    WaitUntilAdded();
    EXPECT_EQ(Rows(QUEUE_LIST_ID), (std::vector<std::wstring>{L"Music\\2 x\\01.wav", L"Music\\2 x\\02.wav",
                                                              L"Music\\2 x\\Inner\\deep.wav"}));
    bool active = false;
    size_t current = 99;
    OnThread([&](CMngrThr& t) {
        active = t.Model().Active();
        current = t.Model().CurIndex();
    });
    EXPECT_TRUE(active);
    EXPECT_EQ(current, 0u);
}

// A link that leads back up (setup.sh makes loop\sub\up, which leads to loop) is not
// walked again, nor a folder the add has walked already.
TEST_F(FolderAddTest, ALinkBackUpIsWalkedOnce)
{
    ASSERT_TRUE(FileExists(Media(L"loop\\sub\\up\\a.wav"))) << "setup.sh made no link";
    const uint32_t list = NewList(L"Loop");
    Add({Media(L"loop"), Media(L"loop\\sub")}, list);
    EXPECT_EQ(Rows(list), (std::vector<std::wstring>{L"media:loop\\a.wav", L"media:loop\\sub\\b.wav"}));
}

// Each format and encoding, the list standing between two files: its entries come at
// its place, in its order, with the texts it gives; web addresses are left out and
// counted.
TEST_F(FolderAddTest, PlaylistsOfEveryFormatAndEncodingAddTheirEntriesWhereTheyStood)
{
    for (const wchar_t* name :
         {L"lists\\music\\caf\u00e9.wav", L"lists\\music\\na\u00efve.wav", L"lists\\music\\plain.wav",
          L"lists\\music\\\u6771\u4eac.wav", L"before.wav", L"after.wav"})
        Wav(name);
    const std::string cafeUrl = FileUrl(Path(L"lists\\music\\caf\u00e9.wav"));
    const std::string tokyo = "\xE6\x9D\xB1\xE4\xBA\xAC";  // 東京 in UTF-8
    std::string utf16 = "\xFF\xFE";
    for (char16_t c : std::u16string(u"#EXTM3U\r\n#EXTINF:2,Band - \u6771\u4eac Song\r\nmusic\\\u6771\u4eac.wav\r\n"
                                     u"music\\na\u00efve.wav\r\n")) {
        utf16 += static_cast<char>(c & 0xFF);
        utf16 += static_cast<char>(c >> 8);
    }
    struct Case {
        const wchar_t* name;
        std::string bytes;
        std::vector<std::wstring> rows;  // path|title|artist between before and after
        size_t remote;
    };
    const Case cases[] = {
        {L"cp1252.m3u",
         "#EXTM3U\r\n#EXTINF:3,Band - Caf\xE9 Song\r\nmusic\\caf\xE9.wav\r\nmusic/plain.wav\r\n",
         {L"lists\\music\\caf\u00e9.wav|Caf\u00e9 Song|Band", L"lists\\music\\plain.wav|plain|"},
         0},
        {L"utf8.m3u8",
         "#EXTM3U\n#EXTINF:-1,Na\xC3\xAFve\nmusic/na\xC3\xAFve.wav\nmusic/" + tokyo + ".wav\n",
         {L"lists\\music\\na\u00efve.wav|Na\u00efve|", L"lists\\music\\\u6771\u4eac.wav|\u6771\u4eac|"},
         0},
        {L"bom.m3u8",
         "\xEF\xBB\xBFmusic\\" + tokyo + ".wav\r\nhttp://radio.example/live\r\nmusic\\plain.wav\r\n",
         {L"lists\\music\\\u6771\u4eac.wav|\u6771\u4eac|", L"lists\\music\\plain.wav|plain|"},
         1},
        {L"utf16.m3u",
         utf16,
         {L"lists\\music\\\u6771\u4eac.wav|\u6771\u4eac Song|Band", L"lists\\music\\na\u00efve.wav|na\u00efve|"},
         0},
        {L"list.pls",
         "[playlist]\r\nFile1=music\\plain.wav\r\nTitle1=Artist - Plain Title\r\nLength1=3\r\n"
         "File2=https://example.com/a.mp3\r\nFile3=music\\caf\xC3\xA9.wav\r\nNumberOfEntries=3\r\nVersion=2\r\n",
         {L"lists\\music\\plain.wav|Plain Title|Artist", L"lists\\music\\caf\u00e9.wav|caf\u00e9|"},
         1},
        {L"list.xspf",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<playlist version=\"1\" xmlns=\"http://xspf.org/ns/0/\">"
         "<trackList><track><location>" +
             cafeUrl +
             "</location><title>Caf\xC3\xA9</title><creator>Trio</creator></track>"
             "<track><location>music/na%C3%AFve.wav</location></track>"
             "<track><location>http://example.com/x.ogg</location></track></trackList></playlist>\n",
         {L"lists\\music\\caf\u00e9.wav|Caf\u00e9|Trio", L"lists\\music\\na\u00efve.wav|na\u00efve|"},
         1},
        {L"list.wpl",
         "<?wpl version=\"1.0\"?>\r\n<smil><head><title>Mix</title></head><body><seq>"
         "<media src=\"music\\plain.wav\"/><media src=\"music\\" +
             tokyo + ".wav\"/></seq></body></smil>\r\n",
         {L"lists\\music\\plain.wav|plain|", L"lists\\music\\\u6771\u4eac.wav|\u6771\u4eac|"},
         0},
        // No extension a list has: the content tells.
        {L"mix.txt", "#EXTM3U\r\nmusic\\plain.wav\r\n", {L"lists\\music\\plain.wav|plain|"}, 0},
    };
    ASSERT_EQ(GetACP(), 1252u) << "the Windows-1252 list needs that ANSI code page";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put(std::wstring(L"lists\\") + c.name, c.bytes);
        const uint32_t list = NewList(c.name);
        Add({L"before.wav", std::wstring(L"lists\\") + c.name, L"after.wav"}, list);
        std::vector<std::wstring> expected{L"before.wav|before|"};
        expected.insert(expected.end(), c.rows.begin(), c.rows.end());
        expected.push_back(L"after.wav|after|");
        EXPECT_EQ(Rows(list, "i.path, i.name, i.artist"), expected);
        EXPECT_EQ(LastRemoteCount(), c.remote);
    }
}

// A list that lists itself, and lists that list each other, add each list once, also
// when the add names both.
TEST_F(FolderAddTest, ListsThatListThemselvesOrEachOtherAddEachListOnce)
{
    for (const wchar_t* name : {L"one.wav", L"two.wav", L"a1.wav", L"b1.wav"})
        Wav(name);
    Put(L"self.m3u8", "one.wav\r\nself.m3u8\r\n.\\SELF.M3U8\r\ntwo.wav\r\n");
    Put(L"a.m3u", "b.m3u\r\na1.wav\r\n");
    Put(L"b.m3u", "a.m3u\r\nb1.wav\r\n");
    struct Case {
        std::vector<std::wstring> paths;
        std::vector<std::wstring> rows;
    };
    const Case cases[] = {
        {{L"self.m3u8"}, {L"one.wav", L"two.wav"}},
        {{L"a.m3u"}, {L"b1.wav", L"a1.wav"}},
        {{L"a.m3u", L"b.m3u", L"self.m3u8"}, {L"b1.wav", L"a1.wav", L"one.wav", L"two.wav"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.paths.size()));
        const uint32_t list = NewList((L"Loop" + std::to_wstring(c.paths.size())).c_str());
        Add(c.paths, list);
        EXPECT_EQ(Rows(list), c.rows);
    }
}

// A list holds a folder, another list, a stretch of a file with its texts, a missing
// file, files without texts (their tags are read) and web addresses.
TEST_F(FolderAddTest, ListsHoldFoldersListsStretchesAndTexts)
{
    Wav(L"sub\\s2.wav");
    Wav(L"sub\\s10.wav");
    Wav(L"plain.wav");
    Wav(L"in.wav");
    CopyMedia(L"tagged.flac", L"tagged.flac");
    Put(L"inner.pls", "[playlist]\nFile1=in.wav\nNumberOfEntries=1\n");
    Put(L"outer.m3u8",
        "#EXTM3U\n"
        "sub\n"
        "inner.pls\n"
        "#EXTINF:12.5,Some Artist - Listed Title\n"
        "#PLUMORA-TRACK:begin=10000000,end=135000000,track=7\n"
        "plain.wav\n"
        "gone.wav\n"
        "tagged.flac\n"
        "#EXTINF:-1,Only Title\n"
        "tagged.flac\n"
        "http://radio.example/stream\n"
        "https://example.com/a.ogg\n");
    const uint32_t list = NewList(L"Nested");
    Add({L"outer.m3u8"}, list);
    const std::vector<std::wstring> expected{
        L"sub\\s2.wav|s2||0|0|0",
        L"sub\\s10.wav|s10||0|0|0",
        L"in.wav|in||0|0|0",
        L"plain.wav|Listed Title|Some Artist|7|10000000|135000000",
        L"gone.wav|gone||0|0|0",
        L"tagged.flac|Tagged Title|Tag Artist|0|0|0",
        L"tagged.flac|Only Title||0|0|0",
    };
    EXPECT_EQ(Rows(list, "i.path, i.name, i.artist, i.track, i.begin, i.end"), expected);
    // The stretch lasts what the list says; the entries without a duration take the file's.
    EXPECT_EQ(Rows(list, "i.duration"),
              (std::vector<std::wstring>{L"0", L"0", L"0", L"125000000", L"0", L"30000000", L"30000000"}));
    EXPECT_EQ(LastRemoteCount(), 2u);
}

// A list written by Save Playlist As and added back gives the same entries in the same
// order: CUE tracks with their album, texts, durations, a missing file, a file on
// another drive, and names a line could misread.
TEST_F(FolderAddTest, ASavedListAddsBackTheSameEntries)
{
    CopyMedia(L"album.wav", L"music\\album.wav");
    Put(L"music\\album.cue",
        "PERFORMER \"Band\"\r\nTITLE \"Record\"\r\nFILE \"album.wav\" WAVE\r\n"
        "  TRACK 01 AUDIO\r\n    TITLE \"One - Live\"\r\n    INDEX 01 00:00:00\r\n"
        "  TRACK 02 AUDIO\r\n    TITLE \"Two\"\r\n    INDEX 01 01:00:00\r\n");
    CopyMedia(L"tagged.flac", L"music\\tagged.flac");
    Wav(L"music\\#1 hit.wav");
    Wav(L"music\\ lead.wav");
    Wav(L"music\\\u6771\u4eac.wav");
    const uint32_t mix = NewList(L"Mix");
    Add({L"music\\album.cue", L"music\\tagged.flac", L"music\\#1 hit.wav", L"music\\ lead.wav",
         L"music\\\u6771\u4eac.wav", L"music\\gone.wav", Media(L"first.wav")},
        mix);
    const std::string columns = "i.path, i.name, i.artist, i.album, i.track, i.duration, i.begin, i.end";
    const std::vector<std::wstring> saved = Rows(mix, columns);
    ASSERT_EQ(saved.size(), 8u);
    ASSERT_EQ(saved[0], L"music\\album.wav|One - Live|Band|Record|1|600000000|0|600000000");

    Folder(L"lists");
    const std::wstring file = Path(L"lists\\mix.m3u8");
    uint32_t error = 1;
    OnThread([&](CMngrThr& t) { error = t.SaveList(mix, file); });
    ASSERT_EQ(error, 0u);
    EXPECT_TRUE(AnsweringUntil([&] { return FileExists(file); }));
    const std::string bytes = ReadBytes(file);
    EXPECT_EQ(bytes.compare(0, 9, "#EXTM3U\r\n"), 0) << bytes;
    // On the list's drive relative to it, elsewhere absolute.
    EXPECT_NE(bytes.find("\r\n..\\music\\album.wav\r\n"), std::string::npos) << bytes;
    const std::wstring mediaDir = TestMediaDir();
    EXPECT_NE(bytes.find("\r\n" + std::string(mediaDir.begin(), mediaDir.end()) + "\\first.wav\r\n"), std::string::npos)
        << bytes;
    EXPECT_TRUE(ui->saveFailures.empty());

    // Texts lose the blanks at their ends on the way (a title from " lead.wav").
    std::vector<std::wstring> trimmed = saved;
    ASSERT_EQ(trimmed[4], L"music\\ lead.wav| lead|||0|0|0|0");
    trimmed[4] = L"music\\ lead.wav|lead|||0|0|0|0";
    const uint32_t back = NewList(L"Back");
    Add({file}, back);
    EXPECT_EQ(Rows(back, columns), trimmed);

    // Saved again over the old file, after a change.
    OnThread([&](CMngrThr& t) {
        std::vector<int32_t> first{0};
        t.Model().RemoveEntries(*t.Model().GetList(mix), first);
        error = t.SaveList(mix, file);
    });
    ASSERT_EQ(error, 0u);
    // The new file takes the old one's place whole.
    EXPECT_TRUE(AnsweringUntil([&] { return ReadBytes(file) != bytes; }));
    const uint32_t again = NewList(L"Again");
    Add({file}, again);
    EXPECT_EQ(Rows(again, columns), std::vector<std::wstring>(trimmed.begin() + 1, trimmed.end()));
    EXPECT_FALSE(FileExists(file + L".part"));
}

// A save that cannot be written is told to the window with the system's reason, and
// leaves no file behind.
TEST_F(FolderAddTest, ASaveThatFailsIsTold)
{
    Wav(L"one.wav");
    const uint32_t list = NewList(L"List");
    Add({L"one.wav"}, list);
    const std::wstring file = Path(L"no such folder\\list.m3u8");
    uint32_t error = 1;
    OnThread([&](CMngrThr& t) { error = t.SaveList(list, file); });
    ASSERT_EQ(error, 0u);
    EXPECT_TRUE(AnsweringUntil([&] {
        std::lock_guard<std::mutex> lock(ui->mutex);
        return !ui->saveFailures.empty();
    }));
    std::lock_guard<std::mutex> lock(ui->mutex);
    ASSERT_EQ(ui->saveFailures.size(), 1u);
    EXPECT_EQ(ui->saveFailures[0].first, file);
    EXPECT_EQ(ui->saveFailures[0].second, static_cast<uint32_t>(ERROR_PATH_NOT_FOUND));
    EXPECT_FALSE(FileExists(file));
}

// Esc while the folders of an add are walked: the walk's result is dropped when it
// comes, and the next add runs as usual.
TEST_F(FolderAddTest, AnAddStoppedWhileItsFoldersAreWalkedAddsNothing)
{
    for (int i = 0; i < 20; ++i)
        Wav(L"big\\d" + std::to_wstring(i % 4) + L"\\f" + std::to_wstring(i) + L".wav");
    Wav(L"other\\kept.wav");
    const uint32_t list = NewList(L"Stopped");
    bool walking = false;
    OnThread([&](CMngrThr& t) {
        t.AddFiles({Path(L"big")}, list);
        walking = t.Adding();
        t.CancelAdd();
        t.AddFiles({Path(L"big"), Path(L"other")}, QUEUE_LIST_ID);
        t.CancelAdd();
        t.AddFiles({Path(L"other")}, list);
    });
    EXPECT_TRUE(walking);
    WaitUntilAdded();
    EXPECT_EQ(Rows(list), (std::vector<std::wstring>{L"other\\kept.wav"}));
    EXPECT_TRUE(Rows(QUEUE_LIST_ID).empty());
}

}  // namespace
