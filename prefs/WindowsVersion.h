#pragma once
// The version of Windows the program really runs on. GetVersionEx answers with the
// version the manifest names at most; RtlGetVersion tells the truth (and under Wine,
// the version the prefix is set to).

// Major and minor version and build number; all 0 when they cannot be read.
struct WindowsVersion {
    unsigned long major = 0;
    unsigned long minor = 0;
    unsigned long build = 0;
};

WindowsVersion RealWindowsVersion();

// Windows 8 and later reset an association whose UserChoice lacks the hash that only
// the settings write, and tell the user that an app default was reset: there the
// program writes no UserChoice and sends the user to the Default Apps settings.
bool HonoursPlainUserChoice(const WindowsVersion& version);
