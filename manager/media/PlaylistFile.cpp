#include "manager/media/PlaylistFile.h"

#include "manager/media/PlaylistM3u.h"
#include "manager/media/PlaylistPls.h"
#include "manager/media/PlaylistWpl.h"
#include "manager/media/PlaylistXspf.h"
#include "manager/media/XmlScanner.h"

namespace {

// The extension of the file name at the end of path, after its last dot.
std::u16string_view Extension(std::u16string_view path)
{
    const size_t dot = path.rfind(u'.');
    const size_t separator = path.find_last_of(u"\\/");
    if (dot == std::u16string_view::npos || (separator != std::u16string_view::npos && separator > dot)) return {};
    return path.substr(dot + 1);
}

bool ExtensionIs(std::u16string_view path, std::u16string_view extension)
{
    const std::u16string_view actual = Extension(path);
    return actual.size() == extension.size() && StartsWithIgnoringAsciiCase(actual, extension);
}

PlaylistFormat FormatOfRootElement(std::u16string_view text)
{
    XmlScanner xml(text);
    for (XmlScanner::Token token; (token = xml.Next()) != XmlScanner::Token::End;) {
        if (token != XmlScanner::Token::Open) continue;
        if (xml.Name() == u"playlist") return PlaylistFormat::Xspf;
        if (xml.Name() == u"smil") return PlaylistFormat::Wpl;
        break;
    }
    return PlaylistFormat::Unknown;
}

}  // namespace

PlaylistFormat DetectPlaylistFormat(std::u16string_view text, std::u16string_view path)
{
    const size_t start = text.find_first_not_of(u" \t\r\n");
    const std::u16string_view content = start == std::u16string_view::npos ? std::u16string_view() : text.substr(start);
    if (StartsWithIgnoringAsciiCase(content, u"#EXTM3U")) return PlaylistFormat::M3u;
    if (StartsWithIgnoringAsciiCase(content, u"[playlist]")) return PlaylistFormat::Pls;
    if (!content.empty() && content[0] == u'<') {
        const PlaylistFormat format = FormatOfRootElement(content);
        if (format != PlaylistFormat::Unknown) return format;
    }
    if (ExtensionIs(path, u"m3u") || ExtensionIs(path, u"m3u8")) return PlaylistFormat::M3u;
    if (ExtensionIs(path, u"pls")) return PlaylistFormat::Pls;
    if (ExtensionIs(path, u"xspf")) return PlaylistFormat::Xspf;
    if (ExtensionIs(path, u"wpl")) return PlaylistFormat::Wpl;
    return PlaylistFormat::Unknown;
}

std::vector<PlaylistEntry> ParsePlaylist(std::string_view bytes, std::u16string_view path,
                                         const PlaylistAnsiDecoder& decodeAnsi)
{
    if (bytes.size() > kPlaylistMaxBytes) return {};
    const std::u16string text = DecodePlaylistText(bytes, ExtensionIs(path, u"m3u8"), decodeAnsi);
    switch (DetectPlaylistFormat(text, path)) {
        case PlaylistFormat::M3u:
            return ParseM3u(text);
        case PlaylistFormat::Pls:
            return ParsePls(text);
        case PlaylistFormat::Xspf:
            return ParseXspf(text);
        case PlaylistFormat::Wpl:
            return ParseWpl(text);
        case PlaylistFormat::Unknown:
            break;
    }
    return {};
}
