#include "media_test_env.h"

#include <windows.h>

#include <cstdio>
#include <memory>

namespace {

std::wstring FromUtf8(const std::string& text)
{
    if (text.empty()) return {};
    int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(n, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &out[0], n);
    return out;
}

std::vector<std::string> Split(const std::string& line, char sep)
{
    std::vector<std::string> parts(1);
    for (char c : line) {
        if (c == sep) {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    return parts;
}

}  // namespace

std::wstring MediaDir()
{
    wchar_t buf[MAX_PATH];
    DWORD n = GetEnvironmentVariableW(L"PLUMORA_TEST_MEDIA", buf, MAX_PATH);
    return n > 0 && n < MAX_PATH ? std::wstring(buf, n) : std::wstring();
}

std::wstring MediaPath(const std::wstring& file)
{
    return MediaDir() + L"\\" + file;
}

std::vector<MediaRow> ReadMediaManifest()
{
    std::vector<MediaRow> rows;
    std::unique_ptr<FILE, int (*)(FILE*)> f(_wfopen(MediaPath(L"manifest.tsv").c_str(), L"rb"), fclose);
    if (!f) return rows;
    std::string text;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f.get())) > 0)
        text.append(buf, n);
    for (const std::string& line : Split(text, '\n')) {
        if (line.empty()) continue;
        std::vector<std::string> cols = Split(line, '\t');
        cols.resize(6);
        MediaRow row;
        row.file = FromUtf8(cols[0]);
        row.tagged = cols[1] == "1";
        row.title = FromUtf8(cols[2]);
        row.artist = FromUtf8(cols[3]);
        row.album = FromUtf8(cols[4]);
        row.track = static_cast<unsigned>(strtoul(cols[5].c_str(), nullptr, 10));
        rows.push_back(row);
    }
    return rows;
}

std::string Printable(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
            out += buf;
        }
    }
    return out;
}
