// Ctrl+C on the list: a password goes to the clipboard marked for clipboard managers and
// history tools to skip, and is taken off again after a while unless something else has been
// copied since; other cells copy as plain text. Both copy the whole value, not the start the
// list shows of a very long one. The password field copies the same way, by every road a line
// edit copies. A secret still on the clipboard when the dialog ends is taken off.

#include <chrono>

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QTest>

#include "CaseName.h"
#include "CellClipboard.h"
#include "DialogFixture.h"
#include "MarrowfeldDlg.h"

namespace {

using namespace std::chrono_literals;

const QString kHint = QStringLiteral("x-kde-passwordManagerHint");

class ClipboardTest : public DialogTest {
protected:
    void TearDown() override
    {
        QGuiApplication::clipboard()->clear();
        DialogTest::TearDown();
    }
};

struct Copied {
    QString text;
    bool hinted;
    QByteArray hint;
};

Copied ClipboardNow()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data == nullptr)
        return {};
    return {data->text(), data->hasFormat(kHint), data->data(kHint)};
}

TEST_F(ClipboardTest, PasswordCellIsCopiedAsASecretOtherCellsAsPlainText)
{
    const SSHHostInfo host("10.0.0.1", 2222, "user", "pass-" + std::string(5000, 'w'));
    WriteStore({host});
    CMarrowfeldDlg dlg(dir_.path());
    RunDialog(dlg, [&](DialogWidgets& w) {
        ClickRow(w.list, 0, Qt::NoModifier, 3);
        QTest::keyClick(w.list, Qt::Key_C, Qt::ControlModifier);
        Copied copied = ClipboardNow();
        EXPECT_TRUE(copied.text.toStdString() == host.password()) << "not the whole password";
        EXPECT_TRUE(copied.hinted);
        EXPECT_EQ(copied.hint, QByteArray("secret"));
        const std::pair<int, std::string> others[] = {{0, host.hostname()}, {1, "2222"}, {2, host.username()}};
        for (const auto& [column, text] : others) {
            ClickRow(w.list, 0, Qt::NoModifier, column);
            QTest::keyClick(w.list, Qt::Key_C, Qt::ControlModifier);
            copied = ClipboardNow();
            EXPECT_EQ(copied.text.toStdString(), text) << "column " << column;
            EXPECT_FALSE(copied.hinted) << "column " << column;
        }
    });
    EXPECT_EQ(writes_->Take(), 0);
}

// Ctrl+C in the password field put the password on the clipboard unmarked, for good.
struct FieldCopyCase {
    const char* name;
    std::function<void(QLineEdit*)> copy;
    const char* left; // in the field afterwards
};

void PrintTo(const FieldCopyCase& c, std::ostream* os) { *os << c.name; }

class PasswordFieldCopy : public ClipboardTest, public ::testing::WithParamInterface<FieldCopyCase> {};

// From the context menu: its action by the key shown beside it.
void FromMenu(QLineEdit* field, QKeySequence::StandardKey key)
{
    const QString shown = QKeySequence(key).toString(QKeySequence::NativeText);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), field->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(field, &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "no context menu";
    QAction* chosen = nullptr;
    for (QAction* a : menu->actions())
        if (a->text().endsWith('\t' + shown))
            chosen = a;
    ASSERT_NE(chosen, nullptr) << shown.toStdString();
    chosen->trigger();
    menu->close();
}

TEST_P(PasswordFieldCopy, IsMarkedAndGoneWhenTheDialogEnds)
{
    const FieldCopyCase& c = GetParam();
    auto dlg = std::make_unique<CMarrowfeldDlg>(dir_.path());
    RunDialog(*dlg, [&](DialogWidgets& w) {
        w.password->setText(QStringLiteral("s3cret 密码"));
        w.password->setFocus();
        w.password->setSelection(0, 6);
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        c.copy(w.password);
        const Copied copied = ClipboardNow();
        EXPECT_EQ(copied.text, QStringLiteral("s3cret"));
        EXPECT_TRUE(copied.hinted);
        EXPECT_EQ(copied.hint, QByteArray("secret"));
        EXPECT_EQ(w.password->text(), QString::fromUtf8(c.left));
    });
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("s3cret")) << "until the dialog goes";
    dlg.reset();
    EXPECT_FALSE(QGuiApplication::clipboard()->text().contains(QStringLiteral("s3cret")));
    EXPECT_EQ(writes_->Take(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Roads, PasswordFieldCopy,
    ::testing::Values(
        FieldCopyCase{"CtrlC", [](QLineEdit* f) { QTest::keyClick(f, Qt::Key_C, Qt::ControlModifier); }, "s3cret 密码"},
        FieldCopyCase{"CtrlInsert", [](QLineEdit* f) { QTest::keyClick(f, Qt::Key_Insert, Qt::ControlModifier); },
                      "s3cret 密码"},
        FieldCopyCase{"CtrlX", [](QLineEdit* f) { QTest::keyClick(f, Qt::Key_X, Qt::ControlModifier); }, " 密码"},
        FieldCopyCase{"ShiftDelete", [](QLineEdit* f) { QTest::keyClick(f, Qt::Key_Delete, Qt::ShiftModifier); },
                      " 密码"},
        FieldCopyCase{"MenuCopy", [](QLineEdit* f) { FromMenu(f, QKeySequence::Copy); }, "s3cret 密码"},
        FieldCopyCase{"MenuCut", [](QLineEdit* f) { FromMenu(f, QKeySequence::Cut); }, " 密码"}),
    CaseName());

// The dialog's end takes a password of ours off the clipboard, before the application could
// hand it to a clipboard manager; what was copied over it stays.
TEST(CellClipboardTest, ItsEndTakesItsSecretOffUnlessSomethingElseWasCopied)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    {
        CellClipboard cells(1h);
        cells.CopySecret(QStringLiteral("a secret"));
        ASSERT_EQ(clipboard->text(), QStringLiteral("a secret"));
    }
    EXPECT_TRUE(clipboard->mimeData() == nullptr || clipboard->text().isEmpty());
    {
        CellClipboard cells(1h);
        cells.CopySecret(QStringLiteral("a secret"));
        cells.Copy(QStringLiteral("a server"));
    }
    EXPECT_EQ(clipboard->text(), QStringLiteral("a server"));
    clipboard->clear();
}

TEST(CellClipboardTest, SecretGoesAfterItsLifetimeUnlessSomethingElseWasCopied)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    CellClipboard cells(50ms);
    cells.CopySecret(QStringLiteral("first secret"));
    EXPECT_EQ(clipboard->text(), QStringLiteral("first secret"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return clipboard->mimeData() == nullptr || clipboard->text().isEmpty(); }, 5000))
        << "still on the clipboard: " << clipboard->text().toStdString();

    // Copied over by another program, and by a plain copy of our own: both stay.
    for (const bool ours : {false, true}) {
        cells.CopySecret(QStringLiteral("second secret"));
        const QString other = ours ? QStringLiteral("a server") : QStringLiteral("another program's text");
        if (ours)
            cells.Copy(other);
        else
            clipboard->setText(other);
        QTest::qWait(300); // six lifetimes
        EXPECT_EQ(clipboard->text(), other) << (ours ? "our plain copy" : "another program's copy");
    }
    clipboard->clear();
}

} // namespace
