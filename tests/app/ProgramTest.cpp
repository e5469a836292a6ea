// The real program, started the way a user or the shell starts it.
#include "support/Process.h"
#include "support/Registry.h"

#include <shlobj.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

namespace {

using testproc::Process;

const wchar_t kFileExts[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\";

int CountProcesses(const wchar_t* exeName)
{
    int count = 0;
    HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W pe = {sizeof(pe)};
    for (BOOL ok = Process32FirstW(snap, &pe); ok; ok = Process32NextW(snap, &pe))
        if (_wcsicmp(pe.szExeFile, exeName) == 0) ++count;
    CloseHandle(snap);
    return count;
}

std::wstring DatabasePath()
{
    wchar_t docs[MAX_PATH];
    SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, 0, docs);
    return std::wstring(docs) + L"\\Plumora\\playlist.lsd";
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testreg::DeleteTree(HKEY_CURRENT_USER, L"SOFTWARE\\Plumora");
        testreg::DeleteTree(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts");
        testreg::DeleteTree(HKEY_CURRENT_USER, L"Software\\Classes\\Applications\\plumora.exe");
    }
};

TEST_F(ProgramTest, RegextSwitchAssociatesAndEndsWithoutAWindow)
{
    for (std::vector<std::wstring> args :
         {std::vector<std::wstring>{L"-REGEXT"}, std::vector<std::wstring>{L"a.mp3", L"/regext"}}) {
        SetUp();
        SCOPED_TRACE(testing::PrintToString(args));
        Process p;
        ASSERT_TRUE(p.Start(testproc::PlayerExe(), args));
        DWORD code = 1;
        ASSERT_TRUE(p.WaitExit(30000, &code));

        EXPECT_EQ(testreg::Read(HKEY_CURRENT_USER,
                                L"Software\\Classes\\Applications\\plumora.exe\\shell\\open\\command", nullptr)
                      .AsString(),
                  L"\"" + testproc::PlayerExe() + L"\" \"%1\"");
        for (const wchar_t* ext : {L".avi", L".mkv", L".mp3", L".mp4", L".wmv", L".mpg", L".cue"}) {
            EXPECT_EQ(
                testreg::Read(HKEY_CURRENT_USER, std::wstring(kFileExts) + ext + L"\\UserChoice", L"Progid").AsString(),
                L"Applications\\plumora.exe")
                << ext;
        }
        // No player window was made: it would have saved its position when it went.
        EXPECT_FALSE(testreg::ReadSetting(L"MainPos").exists);
        EXPECT_EQ(GetFileAttributesW(DatabasePath().c_str()), INVALID_FILE_ATTRIBUTES);
    }
}

// The UserChoice of an extension: Windows 7 honours one written by the program; Windows
// 8 and later reset it (and tell the user) unless the settings wrote it with its hash,
// so there the program leaves the user's choice as it is.
TEST_F(ProgramTest, RegisteringWritesAUserChoiceOnlyWhereWindowsHonoursIt)
{
    const std::wstring appDefaults = L"Software\\Wine\\AppDefaults\\plumora.exe";
    struct {
        const wchar_t* version;
        bool userChoice;
    } cases[] = {{L"win7", true}, {L"win10", false}, {L"win81", false}};
    for (const auto& c : cases) {
        SetUp();
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.version)));
        testreg::SetStringAt(appDefaults, L"Version", c.version);
        // Windows' own choice for .mp3, with its hash.
        testreg::SetStringAt(std::wstring(kFileExts) + L".mp3\\UserChoice", L"Hash", L"x");
        testreg::SetStringAt(std::wstring(kFileExts) + L".mp3\\UserChoice", L"Progid", L"Other.mp3");
        Process p;
        ASSERT_TRUE(p.Start(testproc::PlayerExe(), {L"-regext"}));
        ASSERT_TRUE(p.WaitExit(30000));

        for (const wchar_t* ext : {L".avi", L".mp3", L".cue"}) {
            SCOPED_TRACE(testing::PrintToString(std::wstring(ext)));
            const std::wstring key = std::wstring(kFileExts) + ext;
            EXPECT_EQ(testreg::Read(HKEY_CURRENT_USER, key, L"Application").AsString(), L"plumora.exe");
            EXPECT_EQ(
                testreg::Read(HKEY_CURRENT_USER, L"Software\\Plumora\\Capabilities\\FileAssociations", ext).AsString(),
                std::wstring(L"Plumora.") + (ext + 1));
            if (c.userChoice) {
                EXPECT_EQ(testreg::Read(HKEY_CURRENT_USER, key + L"\\UserChoice", L"Progid").AsString(),
                          L"Applications\\plumora.exe");
                EXPECT_FALSE(testreg::Read(HKEY_CURRENT_USER, key + L"\\UserChoice", L"Hash").exists);
            } else if (std::wstring(ext) == L".mp3") {
                EXPECT_EQ(testreg::Read(HKEY_CURRENT_USER, key + L"\\UserChoice", L"Progid").AsString(), L"Other.mp3");
                EXPECT_EQ(testreg::Read(HKEY_CURRENT_USER, key + L"\\UserChoice", L"Hash").AsString(), L"x");
            } else {
                EXPECT_FALSE(testreg::KeyExists(HKEY_CURRENT_USER, key + L"\\UserChoice"));
            }
        }
        EXPECT_EQ(testreg::Read(HKEY_CURRENT_USER, L"Software\\RegisteredApplications", L"Plumora").AsString(),
                  L"Software\\Plumora\\Capabilities");
    }
    testreg::DeleteTree(HKEY_CURRENT_USER, appDefaults.c_str());
}

TEST_F(ProgramTest, StartWithoutFilesOpensTheManagerAndClosingItEndsTheProgram)
{
    Process p;
    ASSERT_TRUE(p.Start(testproc::PlayerExe(), {}));
    HWND manager = p.WaitVisibleWindow(L"Plumora", 30000);
    ASSERT_TRUE(manager);

    // The puck exists but stays hidden: nothing plays.
    int pucks = 0;
    for (HWND h : p.Windows()) {
        if (GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_LAYERED) {
            ++pucks;
            EXPECT_FALSE(IsWindowVisible(h));
        }
    }
    EXPECT_EQ(pucks, 1);

    PostMessageW(manager, WM_CLOSE, 0, 0);
    DWORD code = 1;
    ASSERT_TRUE(p.WaitExit(30000, &code));
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(CountProcesses(L"plumora.exe"), 0);

    // The window group was saved on the way out.
    testreg::Value pos = testreg::ReadSetting(L"MainPos");
    EXPECT_EQ(pos.type, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(pos.data.size(), 8u);
    EXPECT_EQ(testreg::ReadSetting(L"Shuffle").type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(testreg::ReadSetting(L"VidPos").data.size(), 8u);
}

TEST_F(ProgramTest, ClosingThePlayerEndsBothThreads)
{
    testreg::SetDword(L"Shuffle", 7);
    Process p;
    ASSERT_TRUE(p.Start(testproc::PlayerExe(), {}));
    ASSERT_TRUE(p.WaitVisibleWindow(L"Plumora", 30000));
    HWND puck = nullptr;
    for (HWND h : p.Windows())
        if (GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_LAYERED) puck = h;
    ASSERT_TRUE(puck);

    // Closing the player while the manager window is open takes the manager window along.
    PostMessageW(puck, WM_CLOSE, 0, 0);
    ASSERT_TRUE(p.WaitExit(30000));
    EXPECT_EQ(CountProcesses(L"plumora.exe"), 0);
    EXPECT_EQ(testreg::ReadSetting(L"Shuffle").AsDword(), 1u);
}

}  // namespace
