// A row holding a value too long for an edit field: one of 200 MB froze the window for half a
// minute and took gigabytes when it went into a field. Such a row is not copied: the fields are
// emptied, so that Modify cannot put another row's values in its place, and a warning names the
// field. Values up to the limit still go whole into the fields.

#include <QTest>

#include "CaseName.h"
#include "DialogFixture.h"
#include "LongValue.h"
#include "MarrowfeldDlg.h"

namespace {

const std::string kOverLimit(kLongestFieldValue + 1, 'v');
const std::string kAtLimit(kLongestFieldValue, 'v');

struct LongCase {
    const char* name;
    SSHHostInfo host;
    const char* warning; // null: the row is copied whole
};

void PrintTo(const LongCase& c, std::ostream* os) { *os << c.name; }

class LongValues : public DialogTest, public ::testing::WithParamInterface<LongCase> {};

// Row 0 is an ordinary account, row 1 the case's; the fields show row 0 when Down picks row 1.
TEST_P(LongValues, AreCopiedUpToTheLimitAndOtherwiseEmptyTheFields)
{
    const LongCase& c = GetParam();
    const std::vector<SSHHostInfo> hosts = {Hosts(1)[0], c.host};
    WriteStore(hosts);
    const std::string before = StoreBytes();
    CMarrowfeldDlg dlg(dir_.path());
    if (c.warning != nullptr) {
        boxes_.Answer(QMessageBox::Ok);
        boxes_.Answer(QMessageBox::Ok); // Modify's refusal of the empty fields
    }
    RunDialog(dlg, [&](DialogWidgets& w) {
        ClickRow(w.list, 0);
        QTest::keyClick(w.list, Qt::Key_Down);
        EXPECT_EQ(SelectedRows(w.list), std::vector<int>{1});
        if (c.warning == nullptr) {
            EXPECT_TRUE(w.Fields() == RowOf(c.host)) << "not copied whole";
            EXPECT_TRUE(boxes_.Shown().empty());
            return;
        }
        EXPECT_EQ(w.Fields(), (std::vector<std::string>{"", "", "", ""}));
        ASSERT_EQ(boxes_.Shown(), std::vector<Box>{DialogWarning(c.warning)});
        w.modify->click();
        EXPECT_EQ(boxes_.Shown(), (std::vector<Box>{DialogWarning(c.warning), IncompleteFieldsError()}));
    });
    EXPECT_EQ(writes_->Take(), 0);
    EXPECT_TRUE(StoreBytes() == before);
}

INSTANTIATE_TEST_SUITE_P(
    Values, LongValues,
    ::testing::Values(
        LongCase{"PasswordAtTheLimit", {"10.0.0.9", 22, "u", kAtLimit}, nullptr},
        LongCase{"PasswordOverTheLimit", {"10.0.0.9", 22, "u", kOverLimit},
                 "该帐号的密码太长（超过 256 KB），无法在输入框中显示。\n"
                 "四个输入框已清空，以免按“修改”时用其他帐号的值替换它。选中它后仍可以按“删除”。"},
        LongCase{"ServerAndUserOverTheLimit", {kOverLimit, 22, kOverLimit, "pw"},
                 "该帐号的服务器、用户名太长（超过 256 KB），无法在输入框中显示。\n"
                 "四个输入框已清空，以免按“修改”时用其他帐号的值替换它。选中它后仍可以按“删除”。"}),
    CaseName());

// A click warns the same way, and the row it selected is the one Delete removes.
TEST_F(DialogTest, ClickOnARowTooLongForTheFieldsLeavesItToDelete)
{
    const std::vector<SSHHostInfo> hosts = {Hosts(2)[0], {"10.0.0.9", 22, kOverLimit, "pw"}, Hosts(2)[1]};
    WriteStore(hosts);
    CMarrowfeldDlg dlg(dir_.path());
    boxes_.Answer(QMessageBox::Ok);
    RunDialog(dlg, [&](DialogWidgets& w) {
        ClickRow(w.list, 1, Qt::NoModifier, 3);
        EXPECT_EQ(w.Fields(), (std::vector<std::string>{"", "", "", ""}));
        ASSERT_EQ(boxes_.Shown().size(), 1u);
        EXPECT_EQ(boxes_.Shown()[0].caption, "警告");
        w.remove->click();
        EXPECT_EQ(Rows(w.list), (std::vector<Row>{RowOf(hosts[0]), RowOf(hosts[2])}));
    });
    EXPECT_EQ(writes_->Take(), 1);
}

} // namespace
