// Which database files are memory-mapped: only those on a local fixed drive.
#include "store/LocalDrive.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A machine with a fixed C:, a removable E:, a CD drive D:, a network drive N:, a RAM
// disk R: and a fixed volume without a letter.
UINT WINAPI FakeDriveType(LPCWSTR root)
{
    // The copy makes == compare characters, not pointers. The match is exact, so a root must
    // arrive with an upper-case letter and its closing backslash: "c:\" or "C:" would fall through
    // to DRIVE_NO_ROOT_DIR.
    const std::wstring r = root;
    if (r == L"C:\\" || r == L"\\\\?\\Volume{0b1c2d3e-0000-0000-0000-100000000000}\\") return DRIVE_FIXED;
    if (r == L"E:\\") return DRIVE_REMOVABLE;
    if (r == L"D:\\") return DRIVE_CDROM;
    if (r == L"N:\\") return DRIVE_REMOTE;
    if (r == L"R:\\") return DRIVE_RAMDISK;
    return DRIVE_NO_ROOT_DIR;
}

// One row of the table: a path, the root VolumeRoot must give for it, and whether the file may be
// mapped. An empty root is expected for network shares and the empty path, and goes with mapped
// being false.
struct DriveCase {
    const char* name;
    const wchar_t* path;
    const wchar_t* root;
    bool mapped;
};

class DatabaseMapping : public ::testing::TestWithParam<DriveCase> {};

TEST_P(DatabaseMapping, OnlyALocalFixedDriveIsMapped)
{
    const DriveCase& c = GetParam();
    EXPECT_EQ(VolumeRoot(c.path), c.root);
    EXPECT_EQ(OnLocalFixedDrive(c.path, FakeDriveType), c.mapped);
}

// Each name becomes part of a test name, so it must be unique here and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Store, DatabaseMapping,
    ::testing::Values(DriveCase{"FixedDrive", L"C:\\Users\\me\\Documents\\Plumora\\playlist.lsd", L"C:\\", true},
                      DriveCase{"LowerCaseLetter", L"c:\\users\\me\\playlist.lsd", L"C:\\", true},
                      DriveCase{"ForwardSlashes", L"C:/Users/me/playlist.lsd", L"C:\\", true},
                      DriveCase{"RemovableDrive", L"E:\\Plumora\\playlist.lsd", L"E:\\", false},
                      DriveCase{"CdDrive", L"D:\\Plumora\\playlist.lsd", L"D:\\", false},
                      DriveCase{"MappedNetworkDrive", L"N:\\Documents\\Plumora\\playlist.lsd", L"N:\\", false},
                      DriveCase{"RamDisk", L"R:\\Plumora\\playlist.lsd", L"R:\\", false},
                      DriveCase{"MissingDrive", L"Q:\\Plumora\\playlist.lsd", L"Q:\\", false},
                      DriveCase{"NetworkShare", L"\\\\server\\share\\Documents\\Plumora\\playlist.lsd", L"", false},
                      DriveCase{"NetworkShareByAddress", L"\\\\192.168.1.5\\users\\me\\playlist.lsd", L"", false},
                      DriveCase{"LongNetworkShare", L"\\\\?\\UNC\\server\\share\\Plumora\\playlist.lsd", L"", false},
                      DriveCase{"LongFixedDrive", L"\\\\?\\C:\\Users\\me\\Plumora\\playlist.lsd", L"C:\\", true},
                      DriveCase{"LongRemovableDrive", L"\\\\?\\E:\\Plumora\\playlist.lsd", L"E:\\", false},
                      DriveCase{"DeviceNamespaceDrive", L"\\\\.\\C:\\Plumora\\playlist.lsd", L"C:\\", true},
                      DriveCase{"FixedVolumeWithoutLetter",
                                L"\\\\?\\Volume{0b1c2d3e-0000-0000-0000-100000000000}\\Plumora\\playlist.lsd",
                                L"\\\\?\\Volume{0b1c2d3e-0000-0000-0000-100000000000}\\", true},
                      DriveCase{"OtherVolumeWithoutLetter",
                                L"\\\\?\\Volume{99999999-0000-0000-0000-000000000000}\\playlist.lsd",
                                L"\\\\?\\Volume{99999999-0000-0000-0000-000000000000}\\", false},
                      DriveCase{"Empty", L"", L"", false}),
    [](const ::testing::TestParamInfo<DriveCase>& info) { return std::string(info.param.name); });

TEST(DatabaseMappingOnThisMachine, ARelativePathCountsFromTheCurrentFolder)
{
    wchar_t current[MAX_PATH] = {};
    // The call returns the length without the closing zero, or 0 on failure. More than 2 means at
    // least "C:\", so the characters read below are filled in.
    ASSERT_GT(GetCurrentDirectoryW(MAX_PATH, current), 2u);
    ASSERT_EQ(current[1], L':');
    // The current folder may be spelled with a lower-case letter, while VolumeRoot answers in
    // upper case.
    const std::wstring root = std::wstring(1, static_cast<wchar_t>(towupper(current[0]))) + L":\\";
    EXPECT_EQ(VolumeRoot(L"playlist.lsd"), root);
    EXPECT_EQ(VolumeRoot(L"\\Plumora\\playlist.lsd"), root);
}

TEST(DatabaseMappingOnThisMachine, TheTemporaryFolderIsOnAFixedDrive)
{
    wchar_t temp[MAX_PATH] = {};
    ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
    // GetTempPathW ends its path with a backslash, so the name can follow directly. No drive query
    // is passed, so the real temporary folder has to be on a fixed drive.
    EXPECT_TRUE(OnLocalFixedDrive(std::wstring(temp) + L"playlist.lsd"));
}

}  // namespace
