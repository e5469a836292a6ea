#include "manager/media/MediaExtensions.h"

#include <iterator>

namespace {

// Beside what the tag reader reads (MPEG audio, FLAC, Ogg, MP4 and QuickTime, ASF, WAVE,
// AIFF, AVI, Matroska, files with APE tags, tracker modules), what the platform's
// filters play: MPEG program and transport streams, Flash video, DVD objects, raw AC-3,
// DTS and AAC, AMR, Sun audio, MIDI, DSD and RealMedia.
constexpr std::u16string_view kMedia[] = {
    u"3g2", u"3gp",  u"aac",  u"ac3", u"aif",  u"aifc", u"aiff", u"amr",  u"ape", u"asf", u"au",  u"avi",
    u"dff", u"divx", u"dsf",  u"dts", u"eac3", u"f4v",  u"flac", u"flv",  u"it",  u"m1v", u"m2t", u"m2ts",
    u"m2v", u"m4a",  u"m4b",  u"m4r", u"m4v",  u"mid",  u"midi", u"mk3d", u"mka", u"mkv", u"mod", u"mov",
    u"mp1", u"mp2",  u"mp3",  u"mp4", u"mpa",  u"mpc",  u"mpeg", u"mpg",  u"mts", u"oga", u"ogg", u"ogm",
    u"ogv", u"ogx",  u"opus", u"ra",  u"rm",   u"rmi",  u"rmvb", u"s3m",  u"snd", u"spx", u"ts",  u"tta",
    u"vob", u"wav",  u"webm", u"wma", u"wmv",  u"wv",   u"xm",
};
constexpr std::u16string_view kCue[] = {u"cue"};
constexpr std::u16string_view kPlaylist[] = {u"m3u", u"m3u8", u"pls", u"wpl", u"xspf"};

char16_t AsciiLower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
}

// The extension of a path or file name, or the bare extension given.
std::u16string_view ExtensionOf(std::u16string_view pathOrExtension)
{
    const size_t separator = pathOrExtension.find_last_of(u"\\/");
    const size_t dot = pathOrExtension.rfind(u'.');
    if (dot != std::u16string_view::npos && (separator == std::u16string_view::npos || dot > separator))
        return pathOrExtension.substr(dot + 1);
    if (separator != std::u16string_view::npos) return {};
    return pathOrExtension;
}

bool EqualsIgnoringAsciiCase(std::u16string_view text, std::u16string_view lower)
{
    if (text.size() != lower.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (AsciiLower(text[i]) != lower[i]) return false;
    }
    return true;
}

template <size_t N>
bool Lists(const std::u16string_view (&list)[N], std::u16string_view extension)
{
    for (std::u16string_view known : list) {
        if (EqualsIgnoringAsciiCase(extension, known)) return true;
    }
    return false;
}

}  // namespace

ExtensionKind ExtensionKindOf(std::u16string_view pathOrExtension)
{
    const std::u16string_view extension = ExtensionOf(pathOrExtension);
    if (extension.empty()) return ExtensionKind::None;
    if (Lists(kMedia, extension)) return ExtensionKind::Media;
    if (Lists(kCue, extension)) return ExtensionKind::Cue;
    if (Lists(kPlaylist, extension)) return ExtensionKind::Playlist;
    return ExtensionKind::None;
}

bool IsMediaExtension(std::u16string_view pathOrExtension)
{
    return ExtensionKindOf(pathOrExtension) == ExtensionKind::Media;
}

bool IsCueExtension(std::u16string_view pathOrExtension)
{
    return ExtensionKindOf(pathOrExtension) == ExtensionKind::Cue;
}

bool IsPlaylistExtension(std::u16string_view pathOrExtension)
{
    return ExtensionKindOf(pathOrExtension) == ExtensionKind::Playlist;
}

std::vector<std::u16string_view> ExtensionsOf(ExtensionKind kind)
{
    switch (kind) {
        case ExtensionKind::Media:
            return {std::begin(kMedia), std::end(kMedia)};
        case ExtensionKind::Cue:
            return {std::begin(kCue), std::end(kCue)};
        case ExtensionKind::Playlist:
            return {std::begin(kPlaylist), std::end(kPlaylist)};
        case ExtensionKind::None:
            break;
    }
    return {};
}
