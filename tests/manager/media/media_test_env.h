#pragma once
// The media folder that setup.sh filled, and its manifest.
#include <string>
#include <vector>

struct MediaRow {
    std::wstring file;
    bool tagged = false;
    std::wstring title, artist, album;
    unsigned track = 0;
};

// The Windows path of the media folder (PLUMORA_TEST_MEDIA), empty when unset.
std::wstring MediaDir();
std::wstring MediaPath(const std::wstring& file);
std::vector<MediaRow> ReadMediaManifest();

// ASCII with \uXXXX for the rest, for test messages.
std::string Printable(const std::wstring& text);
