// The bytes of private_ssh.xml: what the writer produces and what the reader takes back.
#include <algorithm>
#include <climits>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include <boost/archive/basic_archive.hpp>
#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/serialization/vector.hpp>
#include <gtest/gtest.h>

#include "HostArchive.h"
#include "HostXmlOArchive.h"
#include "SecretBuffer.h"
#include "TestFiles.h"

namespace {

std::string LibraryVersion()
{
    return std::to_string(static_cast<unsigned>(boost::archive::BOOST_ARCHIVE_VERSION()));
}

std::string Header(const std::string& version)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\r\n"
           "<!DOCTYPE boost_serialization>\r\n"
           "<boost_serialization signature=\"serialization::archive\" version=\"" + version + "\">\r\n";
}

// The root's version attribute is the library's own format number.
std::string WithLibraryVersion(std::string file)
{
    const std::string from = "version=\"9\">";
    file.replace(file.find(from), from.size(), "version=\"" + LibraryVersion() + "\">");
    return file;
}

std::vector<SSHHostInfo> Read(const std::string& file)
{
    std::vector<SSHHostInfo> list;
    ReadHostArchive(file, list);
    return list;
}

TEST(HostArchiveLayout, TwoRecordsAreTwentyCrLfLines)
{
    const std::string expected = Header(LibraryVersion()) +
        "<host_list_ class_id=\"0\" tracking_level=\"0\" version=\"0\">\r\n"
        "\t<count>2</count>\r\n"
        "\t<item_version>0</item_version>\r\n"
        "\t<item class_id=\"1\" tracking_level=\"0\" version=\"0\">\r\n"
        "\t\t<hostname_>192.168.1.10</hostname_>\r\n"
        "\t\t<port_>22</port_>\r\n"
        "\t\t<username_>admin</username_>\r\n"
        "\t\t<password_></password_>\r\n"
        "\t</item>\r\n"
        "\t<item>\r\n"
        "\t\t<hostname_>10.0.0.5</hostname_>\r\n"
        "\t\t<port_>2222</port_>\r\n"
        "\t\t<username_>deploy</username_>\r\n"
        "\t\t<password_></password_>\r\n"
        "\t</item>\r\n"
        "</host_list_>\r\n"
        "</boost_serialization>\r\n";
    EXPECT_EQ(WriteHostArchive({{"192.168.1.10", 22, "admin", ""}, {"10.0.0.5", 2222, "deploy", ""}}), expected);
}

TEST(HostArchiveLayout, EmptyListIsEightLines)
{
    const std::string expected = Header(LibraryVersion()) +
        "<host_list_ class_id=\"0\" tracking_level=\"0\" version=\"0\">\r\n"
        "\t<count>0</count>\r\n"
        "\t<item_version>0</item_version>\r\n"
        "</host_list_>\r\n"
        "</boost_serialization>\r\n";
    const std::string file = WriteHostArchive({});
    EXPECT_EQ(file, expected);
    EXPECT_TRUE(Read(file).empty());
}

TEST(HostArchiveLayout, SpecialCharactersAreEscaped)
{
    const std::string file = WriteHostArchive({{"h", 1, "a<b>c&d\"e'f", ""}});
    EXPECT_NE(file.find("<username_>a&lt;b&gt;c&amp;d&quot;e&apos;f</username_>"), std::string::npos);
    EXPECT_NE(WriteHostArchive({{"h", -1, "u", "p"}}).find("<port_>-1</port_>"), std::string::npos);
}

TEST(HostArchiveRoundTrip, EveryValueComesBackUnchanged)
{
    const std::string gbk = "\xb7\xfe\xce\xf1\xc6\xf7"; // a server name in code page 936
    const std::vector<SSHHostInfo> list = {
        {gbk, 22, "\xe7\x94\xa8\xe6\x88\xb7", "\xe5\xaf\x86\xe7\xa0\x81"}, // and one in UTF-8
        {"  host\t", 0, " user ", "\tpass  "},
        {"a<b>c&d\"e'f", -5, "<>&\"'", "&amp;"},
        {"10.0.0.1", 65536, "", ""},
        {"10.0.0.2", INT_MAX, "u", "p"},
        {"10.0.0.3", INT_MIN, "u", "p"},
        {"same", 22, "u", "p"},
        {"same", 22, "u", "p"},
        {"line\nfeed", 1, "carriage\r\nreturn", "lone\rcr"},
        {"\x01\x7f\x80\xff", 2, "", ""},
    };
    EXPECT_EQ(Read(WriteHostArchive(list)), list);
}

TEST(HostArchiveRoundTrip, FileFromTheOriginalPlatformSavesBackAsItWas)
{
    const std::string original = Fixture("original-v9.xml");
    const std::vector<SSHHostInfo> list = Read(original);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].hostname(), "\xb7\xfe\xce\xf1\xc6\xf7");
    EXPECT_EQ(list[1].password(), "a<b>c&d\"e'f");
    EXPECT_EQ(WriteHostArchive(list), WithLibraryVersion(original));
}

// The library's own writer over a text stream, with the line ends the file has on disk: what
// WriteHostArchive must produce byte for byte.
std::string LibraryWriterBytes(const std::vector<SSHHostInfo>& list)
{
    std::ostringstream os;
    {
        boost::archive::xml_oarchive ar(os);
        ar << boost::serialization::make_nvp("host_list_", list);
    }
    std::string text = os.str();
    text.pop_back(); // the stream's own line end after the closing root tag
    std::string file;
    for (char c : text)
        file += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return file;
}

TEST(HostArchiveRoundTrip, SameBytesAsTheLibrarysWriter)
{
    std::string long_escapes;
    for (int i = 0; i < 20000; ++i)
        long_escapes += "ab<>&\"'\n\r\t\x80\xff";
    const std::vector<std::vector<SSHHostInfo>> lists = {
        {},
        {{"a<b>c&d\"e'f", INT_MIN, "<>&\"'", "&amp;&lt;"}, {"", INT_MAX, "\n", "\r\n\n"}},
        {{std::string(3'000'000, 'x'), 0, long_escapes, std::string(100'000, '&')}},
        std::vector<SSHHostInfo>(1000, SSHHostInfo("10.0.0.1", 22, "user", "pw&x")),
    };
    for (const auto& list : lists) {
        const std::string ours = WriteHostArchive(list);
        EXPECT_TRUE(ours == LibraryWriterBytes(list)) << "list of " << list.size() << " records";
        EXPECT_EQ(Read(ours), list);
    }
}

// The archive escapes values itself: each special byte and its neighbours in value, at every
// place of short values of every length, must be written as the library writes them.
TEST(HostArchiveRoundTrip, ValuesOfEveryShortLengthAreEscapedAsTheLibraryEscapesThem)
{
    const std::string bytes = std::string("<>&\"'\n") + "=?%(!#\t\r" + std::string(1, '\0') + "\x80\xbe\xa6";
    std::vector<SSHHostInfo> list;
    for (std::size_t length = 1; length <= 24; ++length) {
        for (std::size_t at = 0; at < length; ++at) {
            for (char c : bytes) {
                std::string value(length, 'v');
                value[at] = c;
                list.emplace_back(value, 1, value.substr(at), value.substr(0, at));
            }
        }
    }
    EXPECT_TRUE(WriteHostArchive(list) == LibraryWriterBytes(list));
}

// What an archive makes of a list and then one number under a name: the bytes (line feeds as
// CR LF), or the text of its exception.
template <class Write>
std::string ElementOutcome(const char* name, Write write)
{
    try {
        return write([name](auto& ar) {
            const int value = 7;
            std::vector<int> outer = {1};
            ar << boost::serialization::make_nvp("outer", outer);
            ar << boost::serialization::make_nvp(name, value);
        });
    } catch (const std::exception& e) {
        return std::string("failure: ") + e.what();
    }
}

// The archive checks element names itself, once per name and character with a table built
// once, instead of the library's check: every name must pass or fail as the library's writer
// has it, with its text.
TEST(HostArchiveLayout, TagNamesAreCheckedAsTheLibraryChecksThem)
{
    const char* const names[] = {
        "hostname_", "a.b-c_9", "9lives", "-", "", "\xb7\xfe\xce\xf1", "caf\xc3\xa9", "ABCxyz",
        // refused
        "a b", "a:b", "a<b", "a>b", "a&b", "a\"b", "tab\t", "line\n", "@", "a/b", "\x7f", "\x01", "ok\x1f",
    };
    for (const char* name : names) {
        SCOPED_TRACE(testing::PrintToString(std::string(name)));
        const std::string ours = ElementOutcome(name, [](auto body) {
            SecretBuffer file;
            {
                HostXmlOArchive ar(file);
                body(ar);
                ar.Finish();
            }
            return std::string(file.view());
        });
        const std::string library = ElementOutcome(name, [](auto body) {
            std::ostringstream os;
            {
                boost::archive::xml_oarchive ar(os);
                body(ar);
            }
            std::string file;
            for (char c : os.str())
                file += c == '\n' ? std::string("\r\n") : std::string(1, c);
            return file;
        });
        EXPECT_EQ(ours, library);
    }
    EXPECT_EQ(ElementOutcome("a b", [](auto body) {
                  SecretBuffer file;
                  HostXmlOArchive ar(file);
                  body(ar);
                  return std::string();
              }),
              "failure: Invalid XML tag name");
}

// A name built at run time may take the place of another at the same address: it is checked
// for what it holds, as every name is, not taken for the name checked there before.
TEST(HostArchiveLayout, ANameInThePlaceOfAnotherIsCheckedForItsOwnBytes)
{
    const struct {
        const char* good;
        const char* bad;
    } cases[] = {
        {"item", "it m"}, {"port_", "port:"}, {"good.name", "good name"}, {"sixteen_bytes_ok", "sixteen_bytes<k"},
        {"a_name_of_16_by", "a_name_of_16_b\t"}, {"abc", "a c"}, {"seventeen_bytes_x", "seventeen bytes_x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bad);
        char name[32];
        SecretBuffer file;
        HostXmlOArchive ar(file);
        const int value = 1;
        std::strcpy(name, c.good);
        ar << boost::serialization::make_nvp(name, value);
        std::strcpy(name, c.bad);
        try {
            ar << boost::serialization::make_nvp(name, value);
            ADD_FAILURE() << "written";
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), "Invalid XML tag name");
        }
        std::strcpy(name, c.good);
        ar << boost::serialization::make_nvp(name, value);
        ar.Finish();
        EXPECT_NE(std::string(file.view()).find(std::string("<") + c.good + ">1</" + c.good + ">\r\n<" + c.good + ">"),
                  std::string::npos);
    }
}

TEST(HostArchiveRead, LayoutsThatReadAlike)
{
    const std::string written = Fixture("three.xml");
    auto without = [](std::string s, const std::string& what) {
        for (std::string::size_type at; (at = s.find(what)) != std::string::npos;)
            s.erase(at, what.size());
        return s;
    };
    auto replace_all = [](std::string s, const std::string& from, const std::string& to) {
        for (std::string::size_type at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size())
            s.replace(at, from.size(), to);
        return s;
    };
    const struct {
        const char* name;
        std::string file;
    } cases[] = {
        {"as written", written},
        {"LF line ends", without(written, "\r")},
        {"no line breaks, no indentation", without(without(without(written, "\r"), "\n"), "\t")},
        {"class attributes on every item", replace_all(written, "\t<item>", "\t<item class_id=\"1\" tracking_level=\"0\" version=\"0\">")},
        {"version 3 without item_version", Fixture("version3.xml")},
        {"blanks before every number", Fixture("blanks-before-numbers.xml")},
        {"version 3 with blanks before its numbers",
         replace_all(replace_all(Fixture("version3.xml"), "<count>", "<count>\r\n "), "<port_>", "<port_>\t")},
        {"a library version above ours", replace_all(written, "version=\"9\">", "version=\"99\">")},
        {"no final line end", written.substr(0, written.size() - 2)},
        {"cut inside the closing root tag", written.substr(0, written.size() - 10)},
        {"no closing root tag", written.substr(0, written.rfind("</boost_serialization>"))},
        {"text after the closing root tag", written + "trailing <junk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Read(c.file), ThreeRecords());
    }
}

// What the library's own reader makes of a file: the list, or the text of its exception.
std::string LibraryReaderOutcome(const std::string& file)
{
    std::istringstream is(file);
    std::vector<SSHHostInfo> list;
    try {
        boost::archive::xml_iarchive ar(is);
        ar >> boost::serialization::make_nvp("host_list_", list);
    } catch (const std::exception& e) {
        return std::string("failure: ") + e.what();
    }
    return "password: " + list.at(0).password();
}

std::string OurReaderOutcome(const std::string& file)
{
    std::vector<SSHHostInfo> list;
    try {
        ReadHostArchive(file, list);
    } catch (const std::exception& e) {
        return std::string("failure: ") + e.what();
    }
    return "password: " + list.at(0).password();
}

// Puts prefix + variant + suffix in place of at in a small file, for each variant, and expects
// our reader and the library's to read it alike or to fail alike.
void ExpectReadersAgree(const std::string& at, const std::string& prefix, const std::vector<std::string>& variants,
                        const std::string& suffix)
{
    std::string file = Fixture("three.xml");
    file.erase(std::remove(file.begin(), file.end(), '\r'), file.end());
    for (const std::string& variant : variants) {
        SCOPED_TRACE(testing::PrintToString(variant));
        std::string with = file;
        with.replace(with.find(at), at.size(), prefix + variant + suffix);
        EXPECT_EQ(OurReaderOutcome(with), LibraryReaderOutcome(with));
    }
}

// Text values are decoded from the file's bytes by our reader, not by the library's grammar:
// every reference the library takes must read as it reads it, and every one it refuses must
// fail as it fails.
TEST(HostArchiveRead, TextValuesDecodeAsTheLibraryDecodesThem)
{
    using namespace std::string_literals;
    const std::vector<std::string> raws = {
        "", "plain", "a>b]]>", "&amp;&lt;&gt;&apos;&quot;", "&amp;amp;", "\0nul\0"s, "\x80\xff\x01",
        "&#65;", "&#x41;&#x4a;&#x4A;", "&#00000065;", "&#0;", "&#321;", "&#4294967295;", "&#xffffffff;",
        // refused: each makes the whole value unreadable
        "&#4294967296;", "&#x100000000;", "&#99999999999999999999;", "&#X41;", "&#;", "&#x;", "&#65",
        "&#65 ;", "&#+65;", "&#-1;", "&#xg;", "&amp", "&AMP;", "&nbsp;", "&", "a&", "&&amp;", "& amp;",
    };
    ExpectReadersAgree("<password_>s3cret<", "<password_>", raws, "<");
}

// End tags too are read by our reader: every form the library takes must read, and every
// one it refuses must fail with its text. No name is longer than the expected one, which the
// library's own reader would read past.
TEST(HostArchiveRead, EndTagsReadAsTheLibraryReadsThem)
{
    const std::vector<std::string> tags = {
        "</password_>", "</password_ \r\n\t>", " \n\t</password_>", "</passwor>", "</passworD_>",
        "</_>", "</:>", "</a.-:\xb7\xc0\xd8\xf8\xff>", "</\xd7>", "</\xf7>", "</a\xd7>", "</1a>", "</.a>",
        "< /password_>", "</ password_>", "</password_/>", "</password_ x>", "</>", "<//password_>",
        "</password_>>", "</password_", "</pass word>",
    };
    ExpectReadersAgree("s3cret</password_>", "s3cret", tags, "");
}

// Start tags without attributes are read by our reader, the others by the library: every form
// must read as the library reads it, or fail with its text.
TEST(HostArchiveRead, StartTagsReadAsTheLibraryReadsThem)
{
    const std::vector<std::string> tags = {
        "<password_>", " \r\n\t<password_>", "<passwor>", "<x>", "<_>", "<:>", "<a.-:9>", "<A\xc0\xff>",
        "<\xc0>", "<\xd7>", "<password_ >", "<password_\t>", "<password_ a=\"1\">", "<password_/>", "< password_>",
        "<1a>", "<.a>", "<>", "<password_", "<<password_>", "<password_>>", "<!-- -->", "<pass word>",
    };
    ExpectReadersAgree("<password_>s3cret", "", tags, "s3cret");
}

TEST(HostArchiveRead, ReplacesWhatTheListHeld)
{
    std::vector<SSHHostInfo> list = {{"old", 1, "", ""}, {"older", 2, "", ""}, {"oldest", 3, "", ""}, {"x", 4, "", ""}};
    ReadHostArchive(Fixture("three.xml"), list);
    EXPECT_EQ(list, ThreeRecords());
    ReadHostArchive(Fixture("three.xml"), list);
    EXPECT_EQ(list, ThreeRecords());
}

// What each damaged file raises and what the list holds afterwards. The list starts with
// one record "old": a failure before the list's items leaves it, a later one keeps exactly
// the records read completely.
struct Damage {
    const char* file;
    const char* text;      // what() of the exception, whole: no errno text after it
    int records_kept;      // -1: the list was not touched
};

void PrintTo(const Damage& d, std::ostream* os)
{
    *os << d.file;
}

class HostArchiveDamage : public testing::TestWithParam<Damage> {};

TEST_P(HostArchiveDamage, FailsWithItsTextAndKeepsCompleteRecords)
{
    const Damage& d = GetParam();
    const std::vector<SSHHostInfo> before = {{"old", 1, "u", "p"}};
    std::vector<SSHHostInfo> list = before;
    try {
        ReadHostArchive(Fixture(std::string("failures/") + d.file), list);
        FAIL() << "no exception";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), d.text);
    }
    if (d.records_kept < 0) {
        EXPECT_EQ(list, before);
    } else {
        const std::vector<SSHHostInfo> three = ThreeRecords();
        EXPECT_EQ(list, std::vector<SSHHostInfo>(three.begin(), three.begin() + d.records_kept));
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryFailure, HostArchiveDamage,
    testing::Values(
        Damage{"empty.xml", "unrecognized XML syntax", -1},
        Damage{"plain-text.xml", "unrecognized XML syntax", -1},
        Damage{"cut-in-header.xml", "unrecognized XML syntax", -1},
        Damage{"header-only.xml", "input stream error", -1},
        Damage{"byte-order-mark.xml", "unrecognized XML syntax", -1},
        Damage{"no-doctype.xml", "unrecognized XML syntax", -1},
        Damage{"wrong-signature.xml", "invalid signature", -1},
        Damage{"version9-without-item-version.xml", "input stream error", -1},
        Damage{"count-above-max-size.xml", "vector::reserve", -1},
        Damage{"count-huge.xml", "input stream error", -1},
        Damage{"self-closing-password.xml", "input stream error", 0},
        Damage{"members-reordered.xml", "XML start/end tag mismatch - hostname_", 1},
        Damage{"wrong-end-tag.xml", "XML start/end tag mismatch - hostname_", 1},
        Damage{"end-tag-prefix.xml", "XML start/end tag mismatch - hostname_", 1},
        Damage{"end-tag-long.xml", "XML start/end tag mismatch - hostname_", 1},
        Damage{"bare-ampersand.xml", "unrecognized XML syntax", 1},
        Damage{"port-letters.xml", "input stream error", 1},
        Damage{"port-empty.xml", "input stream error", 1},
        Damage{"port-out-of-range.xml", "input stream error", 1},
        Damage{"comment-between-items.xml", "input stream error", 1},
        Damage{"cut-in-second-record.xml", "input stream error", 1},
        Damage{"cut-in-text-value.xml", "unrecognized XML syntax", 1},
        Damage{"count-above-items.xml", "input stream error", 3}),
    [](const testing::TestParamInfo<Damage>& info) {
        std::string name = info.param.file;
        name = name.substr(0, name.find('.'));
        for (char& c : name)
            if (c == '-')
                c = '_';
        return name;
    });

TEST(HostArchiveDamage, CountAboveMaxSizeIsTheStandardLengthError)
{
    std::vector<SSHHostInfo> list;
    EXPECT_THROW(ReadHostArchive(Fixture("failures/count-above-max-size.xml"), list), std::length_error);
}

// The library indexed the expected name by the length of the name read: an end tag of a few
// million letters ended the process.
TEST(HostArchiveDamage, VeryLongEndTagIsAMismatch)
{
    std::string file = Fixture("three.xml");
    const std::string tag = "10.0.0.5</hostname_>";
    file.replace(file.find(tag), tag.size(), "10.0.0.5</" + std::string(5000000, 'h') + ">");
    std::vector<SSHHostInfo> list;
    try {
        ReadHostArchive(file, list);
        FAIL() << "no exception";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "XML start/end tag mismatch - hostname_");
    }
}

} // namespace
