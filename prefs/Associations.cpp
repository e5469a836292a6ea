#include "prefs/Associations.h"
#include "prefs/ExtensionList.h"
#include "prefs/WindowsVersion.h"

#include "settings/Settings.h"
#include "fw/RegKey.h"

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

const wchar_t kDefaultExts[] = L"avi,mkv,mp3,mp4,wmv,mpg,cue";

static_assert(sizeof(wchar_t) == sizeof(char16_t), "UTF-16 wide strings");
static_assert(kRegSz == REG_SZ && kRegExpandSz == REG_EXPAND_SZ, "the registry's value types");

namespace {

const wchar_t kFileExtsKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts";
const wchar_t kCapabilitiesKey[] = L"Software\\Plumora\\Capabilities";
const REGSAM kWrite = KEY_WRITE;

// A key of the current user's classes, which the system merges into HKEY_CLASSES_ROOT
// for that user.
std::wstring UserClassKey(const std::wstring& subKey)
{
    return L"Software\\Classes\\" + subKey;
}

std::wstring OpenCommand(const std::wstring& exePath)
{
    return L"\"" + exePath + L"\" \"%1\"";
}

// Today's Windows ignores a UserChoice written without its hash, so the program also
// registers the way current Windows expects, under HKEY_CURRENT_USER only: a ProgID
// per extension, OpenWithProgids, and Capabilities listed under RegisteredApplications,
// which put the program into Open With and the default-apps settings.
void RegisterCapabilities(const std::wstring& exePath, const std::vector<std::wstring>& exts)
{
    const std::wstring command = OpenCommand(exePath);
    RegKey caps;
    if (caps.Create(HKEY_CURRENT_USER, kCapabilitiesKey, kWrite) == ERROR_SUCCESS) {
        caps.SetString(L"ApplicationName", L"Plumora");
        caps.SetString(L"ApplicationDescription", L"Plumora media player");
    }
    RegKey fileAssocs;
    fileAssocs.Create(HKEY_CURRENT_USER, (std::wstring(kCapabilitiesKey) + L"\\FileAssociations").c_str(), kWrite);

    for (const std::wstring& ext : exts) {
        const std::wstring progId = L"Plumora." + ext;
        RegKey key;
        if (key.Create(HKEY_CURRENT_USER, UserClassKey(progId).c_str(), kWrite) == ERROR_SUCCESS)
            key.SetString(nullptr, L"Plumora " + ext + L" file");
        if (key.Create(HKEY_CURRENT_USER, UserClassKey(progId + L"\\DefaultIcon").c_str(), kWrite) == ERROR_SUCCESS)
            key.SetString(nullptr, exePath + L",0");
        if (key.Create(HKEY_CURRENT_USER, UserClassKey(progId + L"\\shell\\open\\command").c_str(), kWrite) ==
            ERROR_SUCCESS)
            key.SetString(nullptr, command);
        if (key.Create(HKEY_CURRENT_USER, UserClassKey(L"." + ext + L"\\OpenWithProgids").c_str(), kWrite) ==
            ERROR_SUCCESS)
            RegSetValueExW(key.get(), progId.c_str(), 0, REG_NONE, nullptr, 0);
        if (fileAssocs) fileAssocs.SetString((L"." + ext).c_str(), progId);
    }

    RegKey apps;
    if (apps.Create(HKEY_CURRENT_USER, L"Software\\RegisteredApplications", kWrite) == ERROR_SUCCESS)
        apps.SetString(L"Plumora", kCapabilitiesKey);
}

}  // namespace

bool LoadExts(std::wstring& text)
{
    RegKey key;
    if (key.Open(HKEY_CURRENT_USER, kSettingsKey, KEY_READ) != ERROR_SUCCESS) return false;
    wchar_t buf[kExtsBufferChars];
    DWORD type = 0, size = sizeof(buf);
    if (RegQueryValueExW(key.get(), L"Exts", nullptr, &type, reinterpret_cast<BYTE*>(buf), &size) != ERROR_SUCCESS)
        return false;
    return ExtsFromValue(type, buf, size, text);
}

bool ExtsFromValue(unsigned long type, const wchar_t* data, unsigned long size, std::wstring& text)
{
    const std::optional<std::u16string> value = ExtsText(type, reinterpret_cast<const uint8_t*>(data), size);
    if (!value) return false;
    text.assign(value->begin(), value->end());
    return true;
}

void SaveExts(const std::wstring& text)
{
    RegKey key;
    if (key.Create(HKEY_CURRENT_USER, kSettingsKey, KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE) != ERROR_SUCCESS)
        return;
    key.SetString(L"Exts", text);
}

std::vector<std::wstring> SplitExtensions(const std::wstring& text)
{
    std::vector<std::wstring> list;
    for (const std::u16string& ext : SplitExtensionList(std::u16string(text.begin(), text.end())))
        list.emplace_back(ext.begin(), ext.end());
    return list;
}

void ParseExtensions(const std::wstring& text)
{
    AssociateExtensions(SplitExtensions(text));
}

void AssociateExtensions(const std::vector<std::wstring>& exts)
{
    wchar_t path[MAX_PATH];
    DWORD len = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (len == 0 || len >= MAX_PATH) return;
    const std::wstring exePath(path, len);
    const size_t slash = exePath.rfind(L'\\');
    const std::wstring exeName = slash == std::wstring::npos ? exePath : exePath.substr(slash + 1);
    if (exeName.empty()) return;

    // Not under HKEY_CLASSES_ROOT: a key created there goes to the machine-wide classes,
    // which a standard user may not write.
    RegKey command;
    if (command.Create(HKEY_CURRENT_USER, UserClassKey(L"Applications\\" + exeName + L"\\shell\\open\\command").c_str(),
                       kWrite) == ERROR_SUCCESS)
        command.SetString(nullptr, OpenCommand(exePath));
    command.Close();

    if (exts.empty()) return;
    RegKey fileExts;
    if (fileExts.Create(HKEY_CURRENT_USER, kFileExtsKey, kWrite | KEY_READ) != ERROR_SUCCESS) return;

    const std::wstring progid = L"Applications\\" + exeName;
    // Windows 8 and later take a UserChoice without its hash for tampering: they reset
    // the association and tell the user so. There the Default Apps settings are the way.
    const bool writeUserChoice = HonoursPlainUserChoice(RealWindowsVersion());
    for (const std::wstring& ext : exts) {
        RegKey extKey;
        if (extKey.Create(fileExts.get(), (L"." + ext).c_str(), kWrite | KEY_READ | DELETE) != ERROR_SUCCESS) continue;
        extKey.DeleteValue(L"ProgID");
        extKey.SetString(L"Application", exeName);
        if (!writeUserChoice) continue;
        RegDeleteKeyW(extKey.get(), L"UserChoice");
        RegKey choice;
        if (choice.Create(extKey.get(), L"UserChoice", kWrite) == ERROR_SUCCESS) choice.SetString(L"Progid", progid);
    }
    fileExts.Close();

    RegisterCapabilities(exePath, exts);
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
}

bool OpenDefaultAppsSettings()
{
    if (HonoursPlainUserChoice(RealWindowsVersion())) return false;
    // The settings page of the program's own defaults (Windows 10 1709 and later; older
    // ones open the general Default Apps page and ignore the rest).
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_FLAG_NO_UI;
    info.lpVerb = L"open";
    info.lpFile = L"ms-settings:defaultapps?registeredAppUser=Plumora";
    info.nShow = SW_SHOWNORMAL;
    return ShellExecuteExW(&info) != FALSE;
}

void RegisterRememberedExtensions()
{
    std::wstring text;
    if (!LoadExts(text)) text = kDefaultExts;
    ParseExtensions(text);
}
