// The commands Add, Delete and Modify, case by case: after each, the file's bytes, the list's
// rows, the selection (the stored account after Add and Modify, none after Delete), the fields,
// the number of saves and the boxes.

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "CaseName.h"
#include "DialogFixture.h"
#include "LongValue.h"
#include "MarrowfeldDlg.h"

namespace {

using Fields = std::vector<std::string>; // server, port, user, password

class CommandsTest : public DialogTest {
protected:
    // What the dialog showed once act was done, and how often the file was saved.
    struct After {
        std::vector<Row> rows;
        std::vector<int> selected;
        Fields fields;
        int saves = 0;
    };

    // Runs the dialog on a file of initial (no file when it is empty); act works on the widgets.
    After Run(const std::vector<SSHHostInfo>& initial, const std::function<void(DialogWidgets&)>& act)
    {
        if (initial.empty())
            EXPECT_FALSE(StoreExists());
        else
            WriteStore(initial);
        initial_ = initial;
        before_ = StoreExists() ? StoreBytes() : std::string();
        After after;
        CMarrowfeldDlg dlg(dir_.path());
        RunDialog(dlg, [&](DialogWidgets& w) {
            act(w);
            after.rows = Rows(w.list);
            after.selected = SelectedRows(w.list);
            after.fields = w.Fields();
        });
        after.saves = writes_->Take();
        return after;
    }

    // What is selected after a saved change: the account an Add or a Modify stored, the last row,
    // which the fields show; nothing after a Delete.
    enum class Then { kLastSelected, kNothingSelected };

    // The list shows expected, selected as then says, and the file holds it after `saves` saves.
    void ExpectSaved(const After& after, const std::vector<SSHHostInfo>& expected, Then then, int saves = 1)
    {
        EXPECT_EQ(after.rows, RowsOf(expected));
        if (then == Then::kLastSelected)
            EXPECT_EQ(after.selected, std::vector<int>{static_cast<int>(expected.size()) - 1});
        else
            EXPECT_TRUE(after.selected.empty()) << "a row is still selected after the change";
        EXPECT_EQ(after.saves, saves);
        EXPECT_EQ(StoreBytes(), WriteHostArchive(expected));
    }

    // The list shows the records it started with, with these rows selected; nothing was saved
    // and the file is as it was (or still missing).
    void ExpectUnchanged(const After& after, const std::vector<int>& selected)
    {
        EXPECT_EQ(after.rows, RowsOf(initial_));
        EXPECT_EQ(after.selected, selected);
        EXPECT_EQ(after.saves, 0);
        if (initial_.empty())
            EXPECT_FALSE(StoreExists());
        else
            EXPECT_EQ(StoreBytes(), before_);
    }

private:
    std::vector<SSHHostInfo> initial_;
    std::string before_;
};

// Port texts -------------------------------------------------------------------------------

struct PortCase {
    const char* name;
    std::string text;
    int port;
};

void PrintTo(const PortCase& c, std::ostream* os) { *os << c.name; }

class PortText : public CommandsTest, public ::testing::WithParamInterface<PortCase> {};

TEST_P(PortText, IsStoredAsItsNumber)
{
    const PortCase& c = GetParam();
    const After after = Run({}, [&](DialogWidgets& w) {
        w.SetFields("1.2.3.4", c.text, "user", "pw");
        w.add->click();
    });
    ExpectSaved(after, {SSHHostInfo("1.2.3.4", c.port, "user", "pw")}, Then::kLastSelected);
    EXPECT_EQ(after.fields, (Fields{"1.2.3.4", c.text, "user", "pw"}));
    EXPECT_TRUE(boxes_.Shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Ports, PortText,
                         ::testing::Values(PortCase{"Letters", "abc", 0}, PortCase{"TrailingLetter", "22x", 22},
                                           PortCase{"LeadingBlank", " 22", 22}, PortCase{"LeadingTabs", "\t\v\f\r\n7", 7},
                                           PortCase{"Negative", "-5", -5}, PortCase{"Plus", "+7", 7},
                                           PortCase{"AboveInt", "99999999999", 2147483647},
                                           PortCase{"BelowInt", "-99999999999", -2147483647 - 1},
                                           PortCase{"SignOnly", "-", 0}, PortCase{"BlankBetween", "2 2", 2},
                                           PortCase{"Max", "2147483647", 2147483647},
                                           PortCase{"AboveUint16", "65536", 65536}),
                         CaseName());

// Server texts and the prompt ----------------------------------------------------------------

struct ServerCase {
    const char* name;
    std::string server;
    bool prompt;
    QMessageBox::StandardButton answer; // to the prompt
};

void PrintTo(const ServerCase& c, std::ostream* os) { *os << c.name; }

class ServerText : public CommandsTest, public ::testing::WithParamInterface<ServerCase> {};

TEST_P(ServerText, PromptsUnlessDigitsAndDotsAndStoresOnYes)
{
    const ServerCase& c = GetParam();
    if (c.prompt)
        boxes_.Answer(c.answer);
    const After after = Run(Hosts(1), [&](DialogWidgets& w) {
        w.SetFields(c.server, "22", "user", "pw");
        w.add->click();
    });
    if (!c.prompt || c.answer == QMessageBox::Yes) {
        std::vector<SSHHostInfo> expected = Hosts(1);
        expected.emplace_back(c.server, 22, "user", "pw");
        ExpectSaved(after, expected, Then::kLastSelected);
    } else {
        ExpectUnchanged(after, {});
    }
    EXPECT_EQ(after.fields, (Fields{c.server, "22", "user", "pw"}));
    EXPECT_EQ(boxes_.Shown(), c.prompt ? std::vector<Box>{DomainNamePrompt()} : std::vector<Box>{});
}

constexpr QMessageBox::StandardButton kYes = QMessageBox::Yes;
constexpr QMessageBox::StandardButton kNo = QMessageBox::No;
constexpr QMessageBox::StandardButton kNone = QMessageBox::NoButton;

INSTANTIATE_TEST_SUITE_P(
    Servers, ServerText,
    ::testing::Values(ServerCase{"Address", "1.2.3.4", false, kNone}, ServerCase{"DotsOnly", "...", false, kNone},
                      ServerCase{"OutOfRange", "999.999.999.999", false, kNone},
                      ServerCase{"DoubleDot", "1..2", false, kNone},
                      ServerCase{"LetterYes", "host.example", true, kYes},
                      ServerCase{"LetterNo", "host.example", true, kNo},
                      ServerCase{"BlankYes", "1.2.3.4 ", true, kYes}, ServerCase{"BlankNo", "1.2.3.4 ", true, kNo},
                      ServerCase{"ColonYes", "1.2.3.4:22", true, kYes}, ServerCase{"ColonNo", "1.2.3.4:22", true, kNo},
                      ServerCase{"BlanksOnlyYes", "   ", true, kYes}, ServerCase{"BlanksOnlyNo", "   ", true, kNo},
                      ServerCase{"ChineseYes", "服务器", true, kYes}),
    CaseName());

// Empty fields ------------------------------------------------------------------------------

// Add and Modify with each field left empty, a row selected: the error box, and neither the
// list nor the file changes.
struct EmptyCase {
    std::string name;                     // the command, then the empty field
    QPushButton* DialogWidgets::*command; // the button pressed
    int records;                          // in the list before
    Fields fields;
};

void PrintTo(const EmptyCase& c, std::ostream* os) { *os << c.name; }

std::vector<EmptyCase> EmptyCases()
{
    const struct {
        const char* name;
        Fields fields;
    } fields[] = {{"Server", {"", "22", "u", "p"}},
                  {"Port", {"1.2.3.4", "", "u", "p"}},
                  {"User", {"1.2.3.4", "22", "", "p"}},
                  {"Password", {"1.2.3.4", "22", "u", ""}},
                  {"All", {"", "", "", ""}}};
    const struct {
        const char* name;
        QPushButton* DialogWidgets::*button;
        int records;
    } commands[] = {{"Add", &DialogWidgets::add, 2}, {"Modify", &DialogWidgets::modify, 3}};
    std::vector<EmptyCase> cases;
    for (const auto& command : commands)
        for (const auto& field : fields)
            cases.push_back({std::string(command.name) + field.name, command.button, command.records, field.fields});
    return cases;
}

class EmptyField : public CommandsTest, public ::testing::WithParamInterface<EmptyCase> {};

TEST_P(EmptyField, ShowsTheErrorAndChangesNothing)
{
    const EmptyCase& c = GetParam();
    boxes_.Answer(QMessageBox::Ok);
    const Fields& f = c.fields;
    const After after = Run(Hosts(c.records), [&](DialogWidgets& w) {
        ClickRow(w.list, 1);
        w.SetFields(f[0], f[1], f[2], f[3]);
        (w.*c.command)->click();
    });
    ExpectUnchanged(after, {1});
    EXPECT_EQ(after.fields, f);
    EXPECT_EQ(boxes_.Shown(), std::vector<Box>{IncompleteFieldsError()});
}

INSTANTIATE_TEST_SUITE_P(Fields, EmptyField, ::testing::ValuesIn(EmptyCases()), CaseName());

// Add ---------------------------------------------------------------------------------------

TEST_F(CommandsTest, AddOnAnEmptyDirectoryCreatesTheFile)
{
    const After after = Run({}, [&](DialogWidgets& w) {
        w.SetFields("1.2.3.4", "22", "root", "secret");
        w.add->click();
    });
    ExpectSaved(after, {SSHHostInfo("1.2.3.4", 22, "root", "secret")}, Then::kLastSelected);
    EXPECT_EQ(after.fields, (Fields{"1.2.3.4", "22", "root", "secret"}));
}

TEST_F(CommandsTest, TheSameAccountAddedTwiceGivesTwoRows)
{
    const SSHHostInfo added("1.2.3.4", 22, "root", "secret");
    const After after = Run(Hosts(1), [&](DialogWidgets& w) {
        w.SetFields("1.2.3.4", "22", "root", "secret");
        w.add->click();
        w.add->click();
    });
    ExpectSaved(after, {Hosts(1)[0], added, added}, Then::kLastSelected, 2);
    EXPECT_EQ(after.fields, (Fields{"1.2.3.4", "22", "root", "secret"}));
}

// The new account alone is selected, whatever was selected before, so that a Modify or a
// Delete next acts on it.
TEST_F(CommandsTest, AddSelectsTheNewAccountAlone)
{
    std::vector<SSHHostInfo> expected = Hosts(3);
    expected.emplace_back("5.5.5.5", 55, "e", "f");
    const After after = Run(Hosts(3), [&](DialogWidgets& w) {
        ClickRow(w.list, 0);
        ClickRow(w.list, 2, Qt::ControlModifier);
        w.SetFields("5.5.5.5", "55", "e", "f");
        w.add->click();
    });
    ExpectSaved(after, expected, Then::kLastSelected);
    EXPECT_EQ(after.fields, (Fields{"5.5.5.5", "55", "e", "f"}));
}

// A paste of 40,000 characters kept 32,767 of them, and Add stored what was left without a word.
// Pasted whole, as long as it is: also past the length a row's value may have to be copied back
// into a field.
class PastedValue : public CommandsTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(PastedValue, IsStoredWhole)
{
    std::string password;
    for (std::size_t i = 0; password.size() < GetParam(); ++i)
        password += std::to_string(i % 10);
    const After after = Run({}, [&](DialogWidgets& w) {
        QApplication::clipboard()->setText(QString::fromStdString(password));
        w.SetFields("1.2.3.4", "22", "root", "");
        w.password->setFocus();
        QTest::keyClick(w.password, Qt::Key_V, Qt::ControlModifier);
        QApplication::clipboard()->clear();
        w.add->click();
    });
    ExpectSaved(after, {SSHHostInfo("1.2.3.4", 22, "root", password)}, Then::kLastSelected);
    EXPECT_TRUE(after.fields[3] == password);
    EXPECT_TRUE(boxes_.Shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Lengths, PastedValue, ::testing::Values(40000, kLongestFieldValue + 1));

// Delete ------------------------------------------------------------------------------------

TEST_F(CommandsTest, DeleteWithoutASelectedRowDoesNothing)
{
    const After after = Run(Hosts(3), [&](DialogWidgets& w) { w.remove->click(); });
    ExpectUnchanged(after, {});
    EXPECT_EQ(after.fields, (Fields{"", "22", "", ""}));
    EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(CommandsTest, DeleteWithRows2And5SelectedRemovesRow2Only)
{
    const std::vector<SSHHostInfo> initial = Hosts(7);
    std::vector<SSHHostInfo> expected = initial;
    expected.erase(expected.begin() + 2);
    const After after = Run(initial, [&](DialogWidgets& w) {
        ClickRow(w.list, 2);
        ClickRow(w.list, 5, Qt::ControlModifier);
        ASSERT_EQ(SelectedRows(w.list), (std::vector<int>{2, 5}));
        w.remove->click();
    });
    ExpectSaved(after, expected, Then::kNothingSelected);
    EXPECT_EQ(after.fields, RowOf(initial[5]));
    EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(CommandsTest, DeleteOfTheOnlyRecordWritesAnEmptyList)
{
    const After after = Run(Hosts(1), [&](DialogWidgets& w) {
        ClickRow(w.list, 0);
        w.remove->click();
    });
    ExpectSaved(after, {}, Then::kNothingSelected);
    EXPECT_EQ(after.fields, RowOf(Hosts(1)[0]));
}

// Modify ------------------------------------------------------------------------------------

TEST_F(CommandsTest, ModifyWithoutASelectedRowValidatesThenDoesNothing)
{
    boxes_.Answer(QMessageBox::Yes);
    const After after = Run(Hosts(3), [&](DialogWidgets& w) {
        w.SetFields("host.example", "22", "u", "p");
        w.modify->click();
    });
    ExpectUnchanged(after, {});
    EXPECT_EQ(after.fields, (Fields{"host.example", "22", "u", "p"}));
    EXPECT_EQ(boxes_.Shown(), std::vector<Box>{DomainNamePrompt()}) << "the prompt comes before the selection test";
}

TEST_F(CommandsTest, ModifyWithTwoRowsSelectedDoesNothing)
{
    const After after = Run(Hosts(3), [&](DialogWidgets& w) {
        ClickRow(w.list, 0);
        ClickRow(w.list, 1, Qt::ControlModifier);
        w.modify->click();
    });
    ExpectUnchanged(after, {0, 1});
    EXPECT_EQ(after.fields, RowOf(Hosts(3)[1]));
    EXPECT_TRUE(boxes_.Shown().empty());
}

// Rows 0 and 1 selected, then row 1 Ctrl-clicked away: the fields showed row 1 while row 0
// stayed selected, and Modify replaced row 0 with row 1's values. Now they show row 0.
TEST_F(CommandsTest, ModifyAfterACtrlClickThatLeavesOneRowReplacesThatRow)
{
    const std::vector<SSHHostInfo> initial = Hosts(3);
    const SSHHostInfo modified(initial[0].hostname(), initial[0].port(), initial[0].username(), "new password");
    const After after = Run(initial, [&](DialogWidgets& w) {
        ClickRow(w.list, 0);
        ClickRow(w.list, 1, Qt::ControlModifier);
        ClickRow(w.list, 1, Qt::ControlModifier);
        EXPECT_EQ(w.Fields(), RowOf(initial[0]));
        w.password->setText("new password");
        w.modify->click();
    });
    ExpectSaved(after, {initial[1], initial[2], modified}, Then::kLastSelected);
    EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(CommandsTest, ModifyOfTheSecondOfThreeMakesItTheLast)
{
    const std::vector<SSHHostInfo> initial = Hosts(3);
    const SSHHostInfo modified(initial[1].hostname(), 2222, initial[1].username(), "new password");
    const After after = Run(initial, [&](DialogWidgets& w) {
        ClickRow(w.list, 1);
        w.port->setText("2222");
        w.password->setText("new password");
        w.modify->click();
    });
    ExpectSaved(after, {initial[0], initial[2], modified}, Then::kLastSelected);
    EXPECT_EQ(after.fields, RowOf(modified));
    EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(CommandsTest, ModifyWithUneditedFieldsMovesTheRowToTheEnd)
{
    const std::vector<SSHHostInfo> initial = Hosts(3);
    const After after = Run(initial, [&](DialogWidgets& w) {
        ClickRow(w.list, 0);
        w.modify->click();
    });
    ExpectSaved(after, {initial[1], initial[2], initial[0]}, Then::kLastSelected);
    EXPECT_EQ(after.fields, RowOf(initial[0]));
}

// A field took 32,767 characters of a longer value, and Modify stored what was left of it.
TEST_F(CommandsTest, ModifyWithUneditedFieldsKeepsValuesLongerThanTheTypingLimit)
{
    std::vector<SSHHostInfo> initial = Hosts(2);
    initial[0] = SSHHostInfo(std::string(32768, '1'), 22, std::string(33000, 'u'), std::string(40000, 'p'));
    const After after = Run(initial, [&](DialogWidgets& w) {
        ClickRow(w.list, 0);
        w.modify->click();
    });
    ExpectSaved(after, {initial[1], initial[0]}, Then::kLastSelected);
    EXPECT_EQ(after.fields, RowOf(initial[0]));
}

TEST_F(CommandsTest, ModifyAnsweredNoChangesNothing)
{
    boxes_.Answer(QMessageBox::No);
    const After after = Run(Hosts(3), [&](DialogWidgets& w) {
        ClickRow(w.list, 1);
        w.server->setText("host.example");
        w.modify->click();
    });
    ExpectUnchanged(after, {1});
    EXPECT_EQ(after.fields, (Fields{"host.example", "23", "user1", "pw1"}));
}

} // namespace
