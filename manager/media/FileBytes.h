#pragma once
// Small text files read and written whole, and bytes in the system's ANSI code page:
// what the readers of CUE sheets and playlist files and the writer of playlist files
// share. Any thread; the file calls may wait on the disk.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The bytes of an open file from its start, in as few reads as the system needs. False
// when the file is larger than maxBytes or a read fails; bytes is empty then.
bool ReadOpenFileBytes(HANDLE file, size_t maxBytes, std::string& bytes);

// Writes the bytes as the whole file at path, replacing one that is there only once all
// are written (a file beside it is written first and then moved over it), so that a
// failure leaves the old file as it was. 0, or the system's error code of the failure.
uint32_t WriteFileBytes(const std::wstring& path, std::string_view bytes);

// Bytes in the system's ANSI code page as UTF-16 (MultiByteToWideChar with CP_ACP).
std::u16string DecodeAnsiCodePage(std::string_view bytes);
