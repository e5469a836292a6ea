#pragma once
// Just enough XML for playlist files (XSPF, WPL): start and end tags with their
// attributes, character data with entity and character references, CDATA sections.
// Comments, processing instructions and the document type declaration are passed over;
// namespaces are not resolved, a prefix is dropped from every name. Plain portable C++.
//
// The scanner forgives what careless writers do: an end tag closes every element opened
// since the element it names (one it does not match is passed over), the end of the
// text closes all that are open, a "<" or "&" that begins no markup is text, and an
// unquoted attribute value runs to a blank or ">".
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class XmlScanner {
public:
    enum class Token { End, Open, Close, Text };

    // The text must outlive the scanner: names and raw attribute values point into it.
    explicit XmlScanner(std::u16string_view text) : text_(text) {}

    // The next piece of the document. Every Open is followed, sooner or later, by the
    // Close of the same element, a self-closing tag's at once.
    Token Next();

    // The elements open at the current token, outermost first, without prefixes; an Open
    // or a Close is the last of them itself. Elements nested deeper than kMaxDepth are
    // not reported, nor anything inside them; an end tag there ends the deepest of them,
    // whatever it names.
    const std::vector<std::u16string_view>& Path() const { return path_; }
    std::u16string_view Name() const { return path_.empty() ? std::u16string_view() : path_.back(); }
    // A Text token's characters, references replaced.
    const std::u16string& Text() const { return value_; }
    // The value of an Open token's attribute of that name (without prefix), references
    // replaced; false when the tag has none.
    bool Attribute(std::u16string_view name, std::u16string& value) const;

    static constexpr size_t kMaxDepth = 256;

private:
    bool StartsWith(std::u16string_view markup) const;
    void SkipPast(std::u16string_view end);
    void SkipDeclaration();
    std::u16string_view ReadName();
    bool ReadStartTag();
    bool ReadEndTag();
    Token Close();

    std::u16string_view text_;
    size_t pos_ = 0;
    std::vector<std::u16string_view> path_;
    std::vector<std::pair<std::u16string_view, std::u16string_view>> attributes_;
    std::u16string value_;
    size_t closing_ = 0;       // Close tokens still owed before scanning on
    bool popPending_ = false;  // the last token was a Close: its element leaves the path
    size_t ignoredDepth_ = 0;  // open elements deeper than kMaxDepth
};

// Text with its entity references (amp, lt, gt, quot, apos) and character references
// (&#233; &#xE9;) replaced. A reference to a character that is not allowed (0, a
// surrogate, beyond U+10FFFF) becomes U+FFFD; an "&" that begins no reference stays.
std::u16string DecodeXmlReferences(std::u16string_view raw);

// text without the XML blanks (space, tab, CR, LF) at its ends.
std::u16string_view TrimXmlBlanks(std::u16string_view text);
