#include "manager/media/PlaylistWpl.h"

#include "manager/media/XmlScanner.h"

#include <algorithm>
#include <string>

std::vector<PlaylistEntry> ParseWpl(std::u16string_view text)
{
    std::vector<PlaylistEntry> entries;
    XmlScanner xml(text);
    std::u16string src;
    for (XmlScanner::Token token; (token = xml.Next()) != XmlScanner::Token::End;) {
        const std::vector<std::u16string_view>& path = xml.Path();
        if (token != XmlScanner::Token::Open || xml.Name() != u"media") continue;
        if (std::find(path.begin(), path.end(), u"body") == path.end() || !xml.Attribute(u"src", src)) continue;
        const std::u16string_view location = TrimXmlBlanks(src);
        if (location.empty()) continue;
        PlaylistEntry entry;
        entry.location = location;
        entries.push_back(std::move(entry));
    }
    return entries;
}
