// The list display: rows, column widths, the row click and what does not count as one,
// the ends of the modal run, text that is not UTF-8, and a refresh of many rows.


#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QTest>

#include "AccountDialogTemplate.h"
#include "ByteText.h"
#include "CaseName.h"
#include "DialogUnits.h"
#include "DialogFixture.h"
#include "DialogLayout.h"
#include "MarrowfeldDlg.h"
#include "SSHHostStore.h"

namespace {

class ListDisplayTest : public DialogTest {};

struct WidthCase {
    const char* name;
    int clientWidth;
    std::vector<int> columns;
};

void PrintTo(const WidthCase& c, std::ostream* os) { *os << c.name; }

class ColumnWidths : public DialogTest, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(ColumnWidths, AreSharesOfTheClientWidthTruncated)
{
    CMarrowfeldDlg dlg(dir_.path());
    // Before exec(), whose initialisation reads the width for the columns: a window as much wider
    // than the template's as the list is to be.
    auto* list = dlg.findChild<QTableView*>("IDC_HOST_LIST");
    ASSERT_NE(list, nullptr);
    ResizeLaidOut(dlg, QSize(dlg.width() + GetParam().clientWidth - list->contentsRect().width(), dlg.height()));
    ASSERT_EQ(list->contentsRect().width(), GetParam().clientWidth);
    RunDialog(dlg, [&](DialogWidgets& w) {
        std::vector<int> widths;
        for (int c = 0; c < w.list->model()->columnCount(); ++c)
            widths.push_back(w.list->columnWidth(c));
        EXPECT_EQ(widths, GetParam().columns);
    });
}

INSTANTIATE_TEST_SUITE_P(Widths, ColumnWidths,
                         // The window is never narrower than the template's, whose list is
                         // about 500 pixels wide: 150.5 and 2.5 are truncated alike.
                         ::testing::Values(WidthCase{"Width577", 577, {230, 57, 144, 144}},
                                           WidthCase{"Width602", 602, {240, 60, 150, 150}}),
                         CaseName());

TEST_F(ListDisplayTest, TemplateWidthGivesTheComputedColumns)
{
    CMarrowfeldDlg dlg(dir_.path());
    RunDialog(dlg, [&](DialogWidgets& w) {
        const double width = w.list->viewport()->width(); // no scroll bar: the whole client width
        EXPECT_EQ(w.list->columnWidth(0), static_cast<int>(width * 0.4));
        EXPECT_EQ(w.list->columnWidth(1), static_cast<int>(width * 0.1));
        EXPECT_EQ(w.list->columnWidth(2), static_cast<int>(width * 0.25));
        EXPECT_EQ(w.list->columnWidth(3), static_cast<int>(width * 0.25));
        EXPECT_TRUE(w.list->showGrid());
        EXPECT_EQ(w.list->selectionBehavior(), QAbstractItemView::SelectRows);
        EXPECT_EQ(w.list->selectionMode(), QAbstractItemView::ExtendedSelection);
        EXPECT_EQ(w.list->horizontalHeader()->sortIndicatorSection(), -1) << "the file's order";
        EXPECT_EQ(w.dialog->minimumSize(), w.dialog->size()) << "the template's size is the smallest";
    });
}

// Every control where the template puts it, converted from dialog units with the base units
// of the dialog's font; the dialog's own size likewise.
TEST_F(ListDisplayTest, LayoutFollowsTheTemplate)
{
    const DialogTemplate& t = AccountDialogTemplate();
    EXPECT_STREQ(t.caption, "SSH帐号管理");
    ASSERT_EQ(t.controls.size(), 14u);
    CMarrowfeldDlg dlg(dir_.path());
    RunDialog(dlg, [&](DialogWidgets& w) {
        const QFontMetrics metrics(w.dialog->font());
        const DialogBaseUnits base = BaseUnitsFromFont(
            metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")),
            metrics.height());
        EXPECT_EQ(w.dialog->size(), QSize(HorizontalPixels(301, base), VerticalPixels(200, base)));
        for (const ControlTemplate& item : t.controls) {
            QWidget* control = w.dialog->findChild<QWidget*>(item.objectName);
            ASSERT_NE(control, nullptr) << item.objectName;
            const PixelRect r = ToPixels(item.rect, base);
            EXPECT_EQ(control->geometry(), QRect(r.left, r.top, r.right - r.left, r.bottom - r.top)) << item.objectName;
            if (qobject_cast<QLineEdit*>(control))
                continue; // the port field holds "22" by now
            EXPECT_EQ(BytesFromQString(control->property("text").isValid() ? control->property("text").toString()
                                                                            : control->property("title").toString()),
                      item.text)
                << item.objectName;
        }
        EXPECT_FALSE(w.add->isDefault() || w.remove->isDefault() || w.modify->isDefault()) << "no default button";
    });
}

TEST_F(ListDisplayTest, RowClickFillsTheFieldsAndAClickBelowEmptiesThem)
{
    const std::vector<SSHHostInfo> hosts = {{"10.1.1.1", 22, "alice", "pa ss"}, {"host.example", 2200, "bob", "密码"}};
    WriteStore(hosts);
    CMarrowfeldDlg dlg(dir_.path());
    RunDialog(dlg, [&](DialogWidgets& w) {
        ClickRow(w.list, 1, Qt::NoModifier, 3); // any column counts as the row
        EXPECT_EQ(w.Fields(), RowOf(hosts[1]));
        EXPECT_EQ(SelectedRows(w.list), std::vector<int>{1});
        ClickRow(w.list, 0, Qt::NoModifier, 1);
        EXPECT_EQ(w.Fields(), RowOf(hosts[0])) << "the password is shown in clear";
        EXPECT_EQ(w.password->echoMode(), QLineEdit::Normal);
        ClickBelowRows(w.list);
        EXPECT_EQ(w.Fields(), (std::vector<std::string>{"", "", "", ""})) << "the port field too";
    });
    EXPECT_TRUE(boxes_.Shown().empty());
    EXPECT_EQ(writes_->Take(), 0);
}

TEST_F(ListDisplayTest, CtrlAndShiftClickSelectSeveralRowsAndEachCopiesItsRow)
{
    const std::vector<SSHHostInfo> hosts = Hosts(6);
    WriteStore(hosts);
    CMarrowfeldDlg dlg(dir_.path());
    RunDialog(dlg, [&](DialogWidgets& w) {
        ClickRow(w.list, 1);
        ClickRow(w.list, 3, Qt::ControlModifier);
        EXPECT_EQ(SelectedRows(w.list), (std::vector<int>{1, 3}));
        EXPECT_EQ(w.Fields(), RowOf(hosts[3]));
        // Shift selects from the row last clicked to this one, and nothing else.
        ClickRow(w.list, 5, Qt::ShiftModifier);
        EXPECT_EQ(SelectedRows(w.list), (std::vector<int>{3, 4, 5}));
        EXPECT_EQ(w.Fields(), RowOf(hosts[5]));
        ClickRow(w.list, 3, Qt::ControlModifier); // taken out of the selection, still copied
        EXPECT_EQ(SelectedRows(w.list), (std::vector<int>{4, 5}));
        EXPECT_EQ(w.Fields(), RowOf(hosts[3]));
        // Taken out so that one row is left: that row, which Modify and Delete act on.
        ClickRow(w.list, 4, Qt::ControlModifier);
        EXPECT_EQ(SelectedRows(w.list), (std::vector<int>{5}));
        EXPECT_EQ(w.Fields(), RowOf(hosts[5]));
        // Ctrl with Shift adds the range to what is selected.
        ClickRow(w.list, 1, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(SelectedRows(w.list), (std::vector<int>{1, 2, 3, 4, 5}));
        EXPECT_EQ(w.Fields(), RowOf(hosts[1]));
    });
}

// The keyboard's own cases are in ListKeyboardTest; what header clicks do to the rows, in
// FindAndSortTest.
TEST_F(ListDisplayTest, KeyboardExtendingAndHeaderClicksLeaveTheFields)
{
    const std::vector<SSHHostInfo> hosts = {{"3.3.3.3", 3, "c", "c"}, {"1.1.1.1", 1, "a", "a"}, {"2.2.2.2", 2, "b", "b"}};
    WriteStore(hosts);
    CMarrowfeldDlg dlg(dir_.path());
    RunDialog(dlg, [&](DialogWidgets& w) {
        ClickRow(w.list, 0);
        QTest::keyClick(w.list, Qt::Key_Down);
        const std::vector<std::string> fields = w.Fields();
        EXPECT_EQ(fields, RowOf(hosts[1])) << "the one row Down selected";
        QTest::keyClick(w.list, Qt::Key_Down, Qt::ShiftModifier);
        EXPECT_EQ(SelectedRows(w.list), (std::vector<int>{1, 2}));
        EXPECT_EQ(w.Fields(), fields);
        QHeaderView* header = w.list->horizontalHeader();
        for (int c = 0; c < 4; ++c)
            QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                              QPoint(header->sectionViewportPosition(c) + 5, header->height() / 2));
        EXPECT_EQ(w.Fields(), fields);
        EXPECT_EQ(Rows(w.list), (std::vector<Row>{RowOf(hosts[1]), RowOf(hosts[2]), RowOf(hosts[0])}))
            << "sorted by the last column clicked";
    });
    EXPECT_EQ(writes_->Take(), 0);
}

struct EndCase {
    const char* name;
    std::function<void(DialogWidgets&)> act;
    int result;
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class DialogEnd : public DialogTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(DialogEnd, EndsTheRunWithoutWriting)
{
    WriteStore(Hosts(1));
    CMarrowfeldDlg dlg(dir_.path());
    bool ended = false;
    const int result = RunDialog(dlg, [&](DialogWidgets& w) {
        w.SetFields("1.2.3.4", "22", "u", "p");
        GetParam().act(w);
        ended = !w.dialog->isVisible();
    });
    EXPECT_TRUE(ended);
    EXPECT_EQ(result, GetParam().result);
    EXPECT_EQ(writes_->Take(), 0);
    EXPECT_TRUE(boxes_.Shown().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Ends, DialogEnd,
    ::testing::Values(
        EndCase{"Escape", [](DialogWidgets& w) { QTest::keyClick(w.server, Qt::Key_Escape); }, QDialog::Rejected},
        EndCase{"CloseButton", [](DialogWidgets& w) { w.dialog->close(); }, QDialog::Rejected}),
    CaseName());

// Enter ended the dialog from a field or the list, and what was typed was gone. Now it does
// nothing there: the window stays, with the fields as typed and the row selected.
struct EnterCase {
    const char* name;
    std::function<QWidget*(DialogWidgets&)> where;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

void PrintTo(const EnterCase& c, std::ostream* os) { *os << c.name; }

class EnterKeeps : public DialogTest, public ::testing::WithParamInterface<EnterCase> {};

TEST_P(EnterKeeps, TheWindowAndWhatWasTyped)
{
    const EnterCase& c = GetParam();
    WriteStore(Hosts(2));
    CMarrowfeldDlg dlg(dir_.path());
    const int result = RunDialog(dlg, [&](DialogWidgets& w) {
        ClickRow(w.list, 1);
        w.SetFields("10.9.9.9", "2200", "typed", "typed password");
        QWidget* widget = c.where(w);
        widget->setFocus();
        QTest::keyClick(widget, c.key, c.modifiers);
        EXPECT_TRUE(w.dialog->isVisible());
        EXPECT_EQ(w.Fields(), (std::vector<std::string>{"10.9.9.9", "2200", "typed", "typed password"}));
        EXPECT_EQ(SelectedRows(w.list), std::vector<int>{1});
        EXPECT_EQ(Rows(w.list), RowsOf(Hosts(2)));
    });
    EXPECT_EQ(result, QDialog::Rejected) << "ended by the Esc after it";
    EXPECT_EQ(writes_->Take(), 0);
    EXPECT_TRUE(boxes_.Shown().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Places, EnterKeeps,
    ::testing::Values(EnterCase{"ServerField", [](DialogWidgets& w) { return w.server; }, Qt::Key_Return, Qt::NoModifier},
                      EnterCase{"PasswordFieldKeypad", [](DialogWidgets& w) { return w.password; }, Qt::Key_Enter,
                                Qt::KeypadModifier},
                      EnterCase{"List", [](DialogWidgets& w) { return w.list; }, Qt::Key_Return, Qt::NoModifier}),
    CaseName());

TEST_F(ListDisplayTest, EnterOnAFocusedButtonPressesItInsteadOfEndingTheDialog)
{
    CMarrowfeldDlg dlg(dir_.path());
    RunDialog(dlg, [&](DialogWidgets& w) {
        w.SetFields("1.2.3.4", "22", "u", "p");
        w.add->setFocus();
        QTest::keyClick(w.add, Qt::Key_Return);
        EXPECT_TRUE(w.dialog->isVisible());
        EXPECT_EQ(Rows(w.list), (std::vector<Row>{{"1.2.3.4", "22", "u", "p"}}));
    });
    EXPECT_EQ(writes_->Take(), 1);
}

TEST_F(ListDisplayTest, TabGoesThroughTheControlsInTemplateOrder)
{
    CMarrowfeldDlg dlg(dir_.path());
    RunDialog(dlg, [&](DialogWidgets& w) {
        const std::vector<QWidget*> order = {w.list, w.server, w.port, w.user, w.password, w.add, w.remove, w.modify, w.list};
        ASSERT_TRUE(w.list->hasFocus());
        for (std::size_t i = 1; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), order[i]) << "after " << i << " tab(s)";
        }
    });
}

// A file made on a Chinese Windows system holds its texts in that system's code page (GBK:
// "张三" is D5 C5 C8 FD), which is not UTF-8; this one also holds a row in UTF-8 and a row with
// bytes that are neither. Each value shows as what its own bytes say, and a field left as it
// was keeps the value's bytes through Modify, while a field changed by the user is stored as
// typed.
TEST_F(ListDisplayTest, TextsFromTheWindowsCodePageShowAsCharactersAndKeepTheirBytes)
{
    const SSHHostInfo gbk("\xd5\xc5\xc8\xfd.example", 22, "\xd5\xc5\xc8\xfd", "\xc3\xdc\xc2\xeb"); // 密码
    const SSHHostInfo utf8("张三.example", 23, "张三", "密码");
    const SSHHostInfo neither("10.0.0.9", 24, "a\x80z", "p\xff" "w");
    WriteStore({gbk, utf8, neither});
    const auto shown = [](QTableView* list, int row) {
        QStringList texts;
        for (int column = 0; column < 4; ++column)
            texts << list->model()->index(row, column).data().toString();
        return texts;
    };
    const auto fields = [](const DialogWidgets& w) {
        return QStringList{w.server->text(), w.port->text(), w.user->text(), w.password->text()};
    };
    const QStringList chinese = {"张三.example", "22", "张三", "密码"};
    CMarrowfeldDlg dlg(dir_.path());
    boxes_.Answer(QMessageBox::Yes); // the server is not numeric, at each Modify
    boxes_.Answer(QMessageBox::Yes);
    RunDialog(dlg, [&](DialogWidgets& w) {
        EXPECT_EQ(shown(w.list, 0), chinese);
        EXPECT_EQ(shown(w.list, 1), (QStringList{"张三.example", "23", "张三", "密码"}));
        EXPECT_EQ(Rows(w.list)[2], RowOf(neither)); // lossless, as before
        ClickRow(w.list, 0);
        EXPECT_EQ(fields(w), chinese);
        QAccessibleInterface* user = QAccessible::queryAccessibleInterface(w.user);
        ASSERT_NE(user, nullptr);
        EXPECT_EQ(user->text(QAccessible::Value), "张三");

        // Another field changed: the Windows row's untouched values keep their bytes.
        w.port->setText("2222");
        w.modify->click();
        ClickRow(w.list, 2);
        EXPECT_EQ(fields(w), (QStringList{"张三.example", "2222", "张三", "密码"}));
        // The user name itself changed: stored as typed.
        w.user->setText("李四");
        w.modify->click();
    });
    EXPECT_EQ(writes_->Take(), 2);
    const SSHHostInfo typed("\xd5\xc5\xc8\xfd.example", 2222, "李四", "\xc3\xdc\xc2\xeb");
    EXPECT_EQ(StoreBytes(), WriteHostArchive({utf8, neither, typed}));
}

// Its speed is measured in bench/ (RefreshHostList against LoadHosts), not here.
TEST_F(ListDisplayTest, RefreshOfManyRowsShowsEveryRow)
{
    StoreDialog dlg(dir_.path());
    RunDialog(dlg, [&](DialogWidgets& w) {
        std::vector<SSHHostInfo> many;
        many.reserve(100000);
        for (int i = 0; i < 100000; ++i)
            many.emplace_back("10.0." + std::to_string(i / 256) + "." + std::to_string(i % 256), i, "user", "pw");
        dlg.store_->host_list_ = many;
        dlg.RefreshHostList();
        QCoreApplication::processEvents(); // the rows reach the view
        EXPECT_EQ(w.list->model()->rowCount(), 100000);
        EXPECT_EQ(BytesFromQString(w.list->model()->index(99999, 1).data().toString()), "99999");
    });
}

// The view is given the start of a very long value, cut before a character and marked with an
// ellipsis; the row click still copies the whole value.
TEST_F(ListDisplayTest, VeryLongValueIsShownCutAndCopiedWhole)
{
    const std::string prefix(4095, 'a');
    const std::string password = prefix + "\xe7\x94\xa8" + std::string(20'000, 'b');
    const SSHHostInfo host("10.0.0.1", 22, "user", password);
    WriteStore({host});
    CMarrowfeldDlg dlg(dir_.path());
    RunDialog(dlg, [&](DialogWidgets& w) {
        EXPECT_EQ(w.list->model()->index(0, 3).data().toString(), QStringFromBytes(prefix) + QChar(0x2026));
        EXPECT_EQ(BytesFromQString(w.list->model()->index(0, 2).data().toString()), "user");
        ClickRow(w.list, 0);
        EXPECT_TRUE(w.Fields()[3] == password);
    });
}

// A long server showed its end in the field, so the user could not see whose account it was.
TEST_F(ListDisplayTest, AFieldFilledFromARowShowsTheStartOfItsText)
{
    const SSHHostInfo host("start." + std::string(300, 'x') + ".end", 22, "user", "pw");
    WriteStore({host});
    CMarrowfeldDlg dlg(dir_.path());
    RunDialog(dlg, [&](DialogWidgets& w) {
        ClickRow(w.list, 0);
        EXPECT_EQ(w.Fields(), RowOf(host));
        EXPECT_EQ(w.server->cursorPosition(), 0);
    });
}

TEST_F(ListDisplayTest, RefreshLeavesNoRowSelectedAndTheFieldsAsTheyAre)
{
    const std::vector<SSHHostInfo> hosts = Hosts(3);
    WriteStore(hosts);
    StoreDialog dlg(dir_.path());
    RunDialog(dlg, [&](DialogWidgets& w) {
        ClickRow(w.list, 2);
        w.port->setText("edited");
        dlg.RefreshHostList();
        QCoreApplication::processEvents();
        EXPECT_TRUE(SelectedRows(w.list).empty());
        EXPECT_EQ(w.Fields(), (std::vector<std::string>{hosts[2].hostname(), "edited", "user2", "pw2"}));
        EXPECT_EQ(Rows(w.list).size(), 3u);
    });
    EXPECT_EQ(writes_->Take(), 0);
}

} // namespace
