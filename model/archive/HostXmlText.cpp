#include "HostXmlText.h"

#include <algorithm>
#include <climits>

namespace {

// A character reference's number, "&#" digits ";" or "&#x" hexadecimal digits ";", read as the
// library's grammar reads it: at least one digit, no sign, a number above UINT_MAX is no
// number, and the character stored is the number's lowest byte. Returns the length of the
// reference from "&#", or 0 where there is none.
std::size_t ReadCharacterReference(std::string_view at, char& c)
{
    const unsigned radix = at.size() > 2 && at[2] == 'x' ? 16 : 10;
    const std::size_t first = radix == 16 ? 3 : 2;
    unsigned value = 0;
    std::size_t i = first;
    for (; i < at.size(); ++i) {
        const char d = at[i];
        unsigned digit;
        if (d >= '0' && d <= '9')
            digit = static_cast<unsigned>(d - '0');
        else if (radix == 16 && d >= 'a' && d <= 'f')
            digit = static_cast<unsigned>(d - 'a' + 10);
        else if (radix == 16 && d >= 'A' && d <= 'F')
            digit = static_cast<unsigned>(d - 'A' + 10);
        else
            break;
        if (value > (UINT_MAX - digit) / radix)
            return 0;
        value = value * radix + digit;
    }
    if (i == first || i == at.size() || at[i] != ';')
        return 0;
    c = static_cast<char>(value);
    return i + 1;
}

// The length of the reference that at starts with, and its character in c; 0 where "&" starts
// none of the five named references nor a character reference.
std::size_t ReadReference(std::string_view at, char& c)
{
    struct Named {
        std::string_view text;
        char c;
    };
    static constexpr Named kNamed[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&apos;", '\''}, {"&quot;", '"'}};
    for (const Named& named : kNamed) {
        if (at.substr(0, named.text.size()) == named.text) {
            c = named.c;
            return named.text.size();
        }
    }
    if (at.substr(0, 2) != "&#")
        return 0;
    return ReadCharacterReference(at, c);
}

// Passes the characters of a text value's bytes to out in runs, in order; false where an "&"
// starts no reference.
template <class Out>
bool ForEachRun(std::string_view raw, Out out)
{
    while (!raw.empty()) {
        const std::size_t amp = raw.find('&');
        if (amp == std::string_view::npos) {
            out(raw);
            return true;
        }
        out(raw.substr(0, amp));
        raw.remove_prefix(amp);
        char c = 0;
        const std::size_t length = ReadReference(raw, c);
        if (length == 0)
            return false;
        out(std::string_view(&c, 1));
        raw.remove_prefix(length);
    }
    return true;
}

// The library's end tag: blanks, "</", a name, blanks, ">". A name starts with a letter, "_"
// or ":"; its letters are those of Latin-1, and "." "-", digits and the middle dot follow.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsNameStart(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= 0xC0 && u != 0xD7 && u != 0xF7) || c == '_' ||
           c == ':';
}

bool IsNameChar(char c)
{
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '.' || c == '-' || static_cast<unsigned char>(c) == 0xB7;
}

} // namespace

bool DecodeXmlText(std::string_view raw, std::string& text)
{
    std::size_t size = 0;
    if (!ForEachRun(raw, [&size](std::string_view run) { size += run.size(); }))
        return false;
    text.clear();
    text.reserve(size);
    ForEachRun(raw, [&text](std::string_view run) { text.append(run); });
    return true;
}

bool ReadXmlEndTag(std::string_view tag, std::string_view& name)
{
    while (!tag.empty() && IsBlank(tag.front()))
        tag.remove_prefix(1);
    while (!tag.empty() && IsBlank(tag.back()))
        tag.remove_suffix(1);
    if (tag.substr(0, 2) != "</" || tag.size() == 2 || !IsNameStart(tag[2]))
        return false;
    name = tag.substr(2);
    return std::all_of(name.begin(), name.end(), IsNameChar);
}

