// The byte codec: every byte string survives the trip through Qt's strings, valid UTF-8 is
// read as what it says, and any other byte as a private-use character of its own.

#include <QString>

#include <gtest/gtest.h>

#include "ByteText.h"
#include "CaseName.h"

namespace {

struct TextCase {
    const char* name;
    std::string bytes;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class TextRoundTrip : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextRoundTrip, BytesSurviveQString)
{
    const std::string& bytes = GetParam().bytes;
    EXPECT_EQ(BytesFromQString(QStringFromBytes(bytes)), bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TextRoundTrip,
    ::testing::Values(TextCase{"Empty", ""}, TextCase{"Ascii", "root@10.0.0.1"}, TextCase{"Chinese", "服务器"},
                      TextCase{"Gbk", "\xd5\xc5\xc8\xfd"}, TextCase{"LoneContinuation", "a\x80z"},
                      TextCase{"AllHighBytes",
                               [] {
                                   std::string s;
                                   for (int b = 0x80; b <= 0xFF; ++b)
                                       s += static_cast<char>(b);
                                   return s;
                               }()},
                      TextCase{"Truncated", "\xe6\x9c"}, TextCase{"Overlong", "\xc0\xaf\xe0\x80\xaf"},
                      TextCase{"Surrogate", "\xed\xa0\x80"}, TextCase{"AboveUnicode", "\xf4\x90\x80\x80"},
                      TextCase{"EscapeRangeItself", "\xf4\x8f\xba\x80|\xf4\x8f\xbb\xbf"},
                      TextCase{"Nul", std::string("a\0b", 3)}, TextCase{"Emoji", "\xf0\x9f\x94\x91"},
                      TextCase{"MixedGbkAndUtf8", "\xd5\xc5张\xff三"}),
    CaseName());

TEST(ByteText, ValidUtf8BecomesTheSameCharacters)
{
    EXPECT_EQ(QStringFromBytes("服务器 key🔑"), QString::fromUtf8("服务器 key🔑"));
    EXPECT_EQ(BytesFromQString(QString::fromUtf8("服务器")), "服务器");
}

TEST(ByteText, AnInvalidByteBecomesAPrivateUseCharacter)
{
    const QString text = QStringFromBytes("a\xff");
    ASSERT_EQ(text.size(), 3); // 'a' and one surrogate pair
    EXPECT_EQ(QChar::surrogateToUcs4(text.at(1), text.at(2)), kByteEscapeBase + 0xFF);
}

TEST(ByteText, ALoneSurrogateFromQtBecomesTheReplacementCharacter)
{
    EXPECT_EQ(BytesFromQString(QString(QChar(0xD800))), "\xef\xbf\xbd");
}

} // namespace
