#pragma once
// Registering the program as the handler of its media extensions for the current
// user, and the remembered extension list "Exts".
#include <string>
#include <vector>

extern const wchar_t kDefaultExts[];  // L"avi,mkv,mp3,mp4,wmv,mpg,cue"

// Reads "Exts" into text. True only for a REG_SZ or REG_EXPAND_SZ value that fits
// into 260 characters including its terminating zero and is zero-terminated.
bool LoadExts(std::wstring& text);
// The value rule of LoadExts for data of size bytes read as type (ExtsText).
bool ExtsFromValue(unsigned long type, const wchar_t* data, unsigned long size, std::wstring& text);
// Writes text as "Exts" (REG_SZ). Failures are ignored.
void SaveExts(const std::wstring& text);

// Splits text at ',' and ';', dropping ' ', '*' and '.' wherever they stand; empty
// tokens are skipped, duplicates and letter case kept (SplitExtensionList).
std::vector<std::wstring> SplitExtensions(const std::wstring& text);
// SplitExtensions, then AssociateExtensions with the result (also when empty).
void ParseExtensions(const std::wstring& text);
// Writes the association keys for each extension of the list; the UserChoice of each
// only on Windows 7 and earlier, where it is honoured.
void AssociateExtensions(const std::vector<std::wstring>& exts);
// On Windows 8 and later, where the user chooses defaults in the settings, opens the
// Default Apps page for the program; true when it was opened. Nothing on Windows 7.
bool OpenDefaultAppsSettings();

// The "regext" switch: LoadExts, or the default list, then ParseExtensions.
void RegisterRememberedExtensions();
