// Ctrl+C on the list: a password goes to the clipboard marked for clipboard managers and
// history tools to skip, and is taken off again after a while unless something else has been
// copied since; other cells copy as plain text. Both copy the whole value, not the start the
// list shows of a very long one.

#include <chrono>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>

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
