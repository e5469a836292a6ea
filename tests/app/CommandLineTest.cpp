#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* name;
    std::vector<std::wstring> args;
    bool regext;
    std::vector<std::wstring> files;  // empty: no list created
};

TEST(CommandLine, WalksPathsAndSwitches)
{
    const Case cases[] = {
        {"paths around an unknown switch", {L"a.mp3", L"/x", L"b.avi"}, false, {L"a.mp3", L"b.avi"}},
        {"regext alone, capitals and hyphen", {L"-REGEXT"}, true, {}},
        {"regext after a path", {L"a.mp3", L"/regext"}, true, {L"a.mp3"}},
        {"regext stops the walk", {L"/RegExt", L"b.avi"}, true, {}},
        {"no arguments", {}, false, {}},
        {"switch that only starts like regext", {L"/regexts", L"c.mkv"}, false, {L"c.mkv"}},
        {"bare slash and hyphen are switches", {L"/", L"-", L"d.wmv"}, false, {L"d.wmv"}},
        {"paths with blanks and Unicode",
         {L"C:\\My Music\\\u00e9t\u00e9.mp3"},
         false,
         {L"C:\\My Music\\\u00e9t\u00e9.mp3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<FileList> files;
        EXPECT_EQ(WalkCommandLine(c.args, files), c.regext);
        if (c.files.empty()) {
            EXPECT_TRUE(!files || files->empty());
        } else {
            ASSERT_TRUE(files);
            EXPECT_EQ(*files, c.files);
        }
    }
}

TEST(CommandLine, NoListWithoutPaths)
{
    std::unique_ptr<FileList> files;
    WalkCommandLine({L"/x", L"-y"}, files);
    EXPECT_FALSE(files);
}

}  // namespace
