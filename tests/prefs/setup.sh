#!/usr/bin/env bash
# The preferences tests run as on Windows 10, where the user chooses default apps in
# the settings (Wine reports Windows 7 unless told otherwise); the program tests cover
# Windows 7 with a child process of their own.
set -euo pipefail
wine reg add 'HKCU\Software\Wine\AppDefaults\test_prefs.exe' /v Version /t REG_SZ /d win10 /f >/dev/null 2>&1
