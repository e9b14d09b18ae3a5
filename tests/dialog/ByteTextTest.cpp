// The byte codec: valid UTF-8 is read as what it says, text in the Windows code page as its
// characters, and any other byte as a private-use character of its own; every value survives
// the trip through an edit field, and all but those of the Windows code page the trip through
// Qt's strings alone.

#include <QLineEdit>
#include <QString>

#include <gtest/gtest.h>

#include "ByteText.h"
#include "CaseName.h"
#include "FieldText.h"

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

// What the dialog relies on: a field filled with a value and left alone gives its bytes back.
TEST_P(TextRoundTrip, BytesSurviveAFieldLeftAlone)
{
    QLineEdit field;
    SetFieldText(field, GetParam().bytes);
    EXPECT_EQ(FieldText(field), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TextRoundTrip,
    ::testing::Values(TextCase{"Empty", ""}, TextCase{"Ascii", "root@10.0.0.1"}, TextCase{"Chinese", "服务器"},
                      TextCase{"LoneContinuation", "a\x80z"},
                      TextCase{"AllHighBytes",
                               [] {
                                   std::string s;
                                   for (int b = 0x80; b <= 0xFF; ++b)
                                       s += static_cast<char>(b);
                                   return s;
                               }()},
                      TextCase{"Truncated", "ab\xe6"}, TextCase{"Overlong", "\xc0\xaf\xe0\x80\xaf"},
                      TextCase{"Surrogate", "\xed\xa0\x80"}, TextCase{"AboveUnicode", "\xf4\x90\x80\x80"},
                      TextCase{"EscapeRangeItself", "\xf4\x8f\xba\x80|\xf4\x8f\xbb\xbf"},
                      TextCase{"Nul", std::string("a\0b", 3)}, TextCase{"Emoji", "\xf0\x9f\x94\x91"},
                      TextCase{"MixedGbkAndUtf8", "\xd5\xc5张\xff三"}),
    CaseName());

struct ShownCase {
    const char* name;
    std::string bytes;
    QString shown;
};

void PrintTo(const ShownCase& c, std::ostream* os) { *os << c.name; }

class WindowsCodePage : public ::testing::TestWithParam<ShownCase> {};

// Texts of the Windows code page show as their characters, and the field that shows them
// keeps their bytes while it is left alone; what the user types instead is UTF-8.
TEST_P(WindowsCodePage, ShowsItsCharactersAndAFieldKeepsItsBytesUntilChanged)
{
    EXPECT_EQ(QStringFromBytes(GetParam().bytes), GetParam().shown);
    QLineEdit field;
    SetFieldText(field, GetParam().bytes);
    EXPECT_EQ(field.text(), GetParam().shown);
    EXPECT_EQ(FieldText(field), GetParam().bytes);
    field.setText(GetParam().shown + "x");
    EXPECT_EQ(FieldText(field), (GetParam().shown + "x").toStdString());
    field.setText(GetParam().shown); // typed back as it was: the value as it was
    EXPECT_EQ(FieldText(field), GetParam().bytes);
    SetFieldText(field, "plain"); // another value forgets the bytes
    field.setText(GetParam().shown);
    EXPECT_EQ(FieldText(field), GetParam().shown.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Texts, WindowsCodePage,
                         ::testing::Values(ShownCase{"Gbk", "\xd5\xc5\xc8\xfd", QStringLiteral("张三")},
                                           ShownCase{"GbkWithAscii", "root@\xb7\xfe\xce\xf1\xc6\xf7",
                                                     QStringLiteral("root@服务器")},
                                           // GB18030's four-byte form, beyond GBK
                                           ShownCase{"FourBytes", "\x81\x30\x81\x30", QString(QChar(0x80))},
                                           // A UTF-8 sequence cut short, which the code page reads
                                           ShownCase{"CutUtf8", "\xe6\x9c", QStringLiteral("鏈")}),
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
