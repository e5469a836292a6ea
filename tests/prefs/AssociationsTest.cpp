#include "prefs/Associations.h"
#include "prefs/WindowsVersion.h"
#include "support/Registry.h"

#include <gtest/gtest.h>

namespace {

const wchar_t kFileExts[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\";

std::wstring ExePath()
{
    wchar_t path[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::wstring(path, n);
}

std::wstring ExeName()
{
    std::wstring p = ExePath();
    return p.substr(p.rfind(L'\\') + 1);
}

// The command key, among the current user's classes.
std::wstring CommandKey()
{
    return L"Software\\Classes\\Applications\\" + ExeName() + L"\\shell\\open\\command";
}

void ForgetAssociations()
{
    testreg::DeleteTree(HKEY_CURRENT_USER, L"SOFTWARE\\Plumora");
    testreg::DeleteTree(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts");
    testreg::DeleteTree(HKEY_CURRENT_USER, L"Software\\RegisteredApplications");
    testreg::DeleteTree(HKEY_CURRENT_USER, (L"Software\\Classes\\Applications\\" + ExeName()).c_str());
    testreg::DeleteTree(HKEY_LOCAL_MACHINE, (L"Software\\Classes\\Applications\\" + ExeName()).c_str());
    for (const wchar_t* e : {L"avi", L"AVI", L"mkv", L"mp3", L"mp4", L"wmv", L"mpg", L"cue", L"ogg"}) {
        testreg::DeleteTree(HKEY_CURRENT_USER, (std::wstring(L"Software\\Classes\\Plumora.") + e).c_str());
        testreg::DeleteTree(HKEY_CURRENT_USER, (std::wstring(L"Software\\Classes\\.") + e).c_str());
    }
}

class AssociationsTest : public ::testing::Test {
protected:
    void SetUp() override { ForgetAssociations(); }
    void TearDown() override { ForgetAssociations(); }
};

TEST(SplitExtensions, Table)
{
    struct {
        std::wstring text;
        std::vector<std::wstring> list;
    } cases[] = {
        {L" *.AVI; .mkv ,, mp3 ", {L"AVI", L"mkv", L"mp3"}},
        {L"", {}},
        {L",;, ;", {}},
        {L"mp3,mp3,MP3", {L"mp3", L"mp3", L"MP3"}},
        {L"m p.4", {L"mp4"}},
        {L"a\tb,c\x01", {L"a\tb", L"c\x01"}},  // control characters stay in the token
        {L"avi,mkv,mp3,mp4,wmv,mpg,cue", {L"avi", L"mkv", L"mp3", L"mp4", L"wmv", L"mpg", L"cue"}},
    };
    for (auto& c : cases) {
        EXPECT_EQ(SplitExtensions(c.text), c.list) << "text: " << testing::PrintToString(c.text);
    }
}

TEST_F(AssociationsTest, WritesTheKeysOfEachExtension)
{
    ASSERT_GE(RealWindowsVersion().major, 10u) << "tests/prefs/setup.sh has this program run as Windows 10";
    ParseExtensions(L" *.AVI; .mkv ,, mp3 ");

    const std::wstring command = L"\"" + ExePath() + L"\" \"%1\"";
    testreg::Value open = testreg::Read(HKEY_CURRENT_USER, CommandKey(), nullptr);
    EXPECT_EQ(open.type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(open.AsString(), command);
    // Nothing goes to the machine-wide classes, which a standard user cannot write.
    EXPECT_FALSE(testreg::KeyExists(HKEY_LOCAL_MACHINE, L"Software\\Classes\\Applications\\" + ExeName()));

    for (const wchar_t* ext : {L".AVI", L".mkv", L".mp3"}) {
        SCOPED_TRACE(ext);
        std::wstring key = std::wstring(kFileExts) + ext;
        testreg::Value app = testreg::Read(HKEY_CURRENT_USER, key, L"Application");
        EXPECT_EQ(app.type, static_cast<DWORD>(REG_SZ));
        EXPECT_EQ(app.AsString(), ExeName());
        EXPECT_EQ(app.data.size(), (ExeName().size() + 1) * sizeof(wchar_t));  // with its terminating zero
        // This program runs as on Windows 10, which resets a UserChoice it did not write.
        EXPECT_FALSE(testreg::KeyExists(HKEY_CURRENT_USER, key + L"\\UserChoice"));

        // The registration today's Windows honours, under HKEY_CURRENT_USER.
        std::wstring progId = std::wstring(L"Plumora.") + (ext + 1);
        EXPECT_EQ(testreg::Read(HKEY_CURRENT_USER, L"Software\\Classes\\" + progId + L"\\shell\\open\\command", nullptr)
                      .AsString(),
                  command);
        EXPECT_TRUE(testreg::Read(HKEY_CURRENT_USER, std::wstring(L"Software\\Classes\\") + ext + L"\\OpenWithProgids",
                                  progId.c_str())
                        .exists);
        EXPECT_EQ(
            testreg::Read(HKEY_CURRENT_USER, L"Software\\Plumora\\Capabilities\\FileAssociations", ext).AsString(),
            progId);
    }
    EXPECT_FALSE(testreg::KeyExists(HKEY_CURRENT_USER, std::wstring(kFileExts) + L".ogg"));
    EXPECT_EQ(testreg::Read(HKEY_CURRENT_USER, L"Software\\RegisteredApplications", L"Plumora").AsString(),
              L"Software\\Plumora\\Capabilities");
}

TEST_F(AssociationsTest, ReplacesAnEarlierProgIdAndLeavesTheUsersChoiceToWindows)
{
    std::wstring key = std::wstring(kFileExts) + L".mp3";
    HKEY h;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr),
              ERROR_SUCCESS);
    const wchar_t other[] = L"OtherPlayer.mp3";
    RegSetValueExW(h, L"ProgID", 0, REG_SZ, reinterpret_cast<const BYTE*>(other), sizeof(other));
    RegCloseKey(h);
    testreg::SetValue(L"Hash", REG_SZ, L"x", 4, (key + L"\\UserChoice").c_str());

    ParseExtensions(L"mp3,mp3");  // named twice: the same result
    EXPECT_FALSE(testreg::Read(HKEY_CURRENT_USER, key, L"ProgID").exists);
    EXPECT_EQ(testreg::Read(HKEY_CURRENT_USER, key, L"Application").AsString(), ExeName());
    // The choice Windows keeps, with its hash, stays as it was.
    EXPECT_EQ(testreg::Read(HKEY_CURRENT_USER, key + L"\\UserChoice", L"Hash").AsString(), L"x");
    EXPECT_FALSE(testreg::Read(HKEY_CURRENT_USER, key + L"\\UserChoice", L"Progid").exists);
}

TEST_F(AssociationsTest, AnEmptyListWritesOnlyTheCommand)
{
    ParseExtensions(L" ; , ");
    EXPECT_TRUE(testreg::KeyExists(HKEY_CURRENT_USER, CommandKey()));
    EXPECT_FALSE(
        testreg::KeyExists(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts"));
    EXPECT_FALSE(testreg::KeyExists(HKEY_CURRENT_USER, L"Software\\Plumora\\Capabilities"));
}

TEST_F(AssociationsTest, LoadExtsRules)
{
    std::wstring text;
    EXPECT_FALSE(LoadExts(text));  // no key

    SaveExts(L"ogg, flac");
    ASSERT_TRUE(LoadExts(text));
    EXPECT_EQ(text, L"ogg, flac");

    testreg::SetString(L"Exts", L"mp3;avi", REG_EXPAND_SZ);
    ASSERT_TRUE(LoadExts(text));
    EXPECT_EQ(text, L"mp3;avi");

    // 259 characters fit with the terminating zero, 260 do not.
    SaveExts(std::wstring(259, L'a'));
    EXPECT_TRUE(LoadExts(text));
    SaveExts(std::wstring(260, L'a'));
    EXPECT_EQ(testreg::ReadSetting(L"Exts").AsString().size(), 260u);  // still saved
    EXPECT_FALSE(LoadExts(text));

    // Wine's RegSetValueExW terminates string data itself, so an unterminated value
    // is checked on the rule alone.
    EXPECT_FALSE(ExtsFromValue(REG_SZ, L"mp3", 6, text));
    EXPECT_TRUE(ExtsFromValue(REG_SZ, L"mp3", 8, text));
    testreg::SetValue(L"Exts", REG_SZ, "mp3", 3);  // odd length
    EXPECT_FALSE(LoadExts(text));
    testreg::SetValue(L"Exts", REG_BINARY, L"mp3", 8);
    EXPECT_FALSE(LoadExts(text));
}

TEST_F(AssociationsTest, RememberedListOrTheDefault)
{
    SaveExts(std::wstring(260, L'a'));
    RegisterRememberedExtensions();
    for (const wchar_t* ext : {L".avi", L".mkv", L".mp3", L".mp4", L".wmv", L".mpg", L".cue"})
        EXPECT_EQ(testreg::Read(HKEY_CURRENT_USER, std::wstring(kFileExts) + ext, L"Application").AsString(), ExeName())
            << ext;

    ForgetAssociations();
    SaveExts(L"ogg");
    RegisterRememberedExtensions();
    EXPECT_TRUE(testreg::KeyExists(HKEY_CURRENT_USER, std::wstring(kFileExts) + L".ogg"));
    EXPECT_FALSE(testreg::KeyExists(HKEY_CURRENT_USER, std::wstring(kFileExts) + L".avi"));
}

}  // namespace
