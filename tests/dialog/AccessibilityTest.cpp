// What a screen reader gets from a dialog built from a template: each edit field named after
// the label whose buddy it is, whatever the template order; the label's mnemonic and trailing
// colon left out; and the window's Close action, which is the title bar's close button: the
// dialog's reject().

#include <QAccessible>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

#include "DialogAccessibility.h"
#include "DialogBuilder.h"

namespace {

using Kind = ControlTemplate::Kind;

// Labels first, fields after them, as in the account dialog: template order says nothing of
// which label belongs to which field, the label's buddy does. One field is no label's buddy,
// though a label stands beside it.
const DialogTemplate kTemplate = {
    "Names", 9, 240, 100,
    {
        {-1, "", Kind::Label, "服务器：", {10, 10, 30, 8}, false, 101},
        {-1, "", Kind::Label, "&Port:", {120, 10, 30, 8}, false, 102},
        {-1, "", Kind::Label, "A && B", {10, 30, 30, 8}, false, 103},
        {-1, "", Kind::Label, "after", {150, 50, 30, 8}, false, 0},
        {101, "server", Kind::Edit, "", {40, 8, 70, 14}, true, 0},
        {102, "port", Kind::Edit, "", {150, 8, 70, 14}, true, 0},
        {103, "both", Kind::Edit, "", {40, 28, 70, 14}, true, 0},
        {104, "unlabelled", Kind::Edit, "", {60, 48, 70, 14}, true, 0},
    },
};

QString AccessibleName(QWidget* widget)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(widget);
    return a ? a->text(QAccessible::Name) : QStringLiteral("<no interface>");
}

TEST(Accessibility, FieldsAreNamedAfterTheLabelWhoseBuddyTheyAre)
{
    QDialog dialog;
    BuildDialog(dialog, kTemplate);
    NameFieldsAfterLabels(dialog);
    const struct {
        const char* field;
        QString name;
    } cases[] = {
        {"server", QStringLiteral("服务器")},
        {"port", QStringLiteral("Port")},
        {"both", QStringLiteral("A & B")},
        {"unlabelled", QString()},
    };
    for (const auto& c : cases) {
        auto* field = dialog.findChild<QLineEdit*>(QString::fromLatin1(c.field));
        ASSERT_NE(field, nullptr) << c.field;
        EXPECT_EQ(AccessibleName(field).toStdString(), c.name.toStdString()) << c.field;
    }
}

TEST(Accessibility, TheCloseActionIsTheDialogsReject)
{
    QDialog dialog;
    BuildDialog(dialog, kTemplate);
    GiveCloseAction(dialog);
    int rejected = 0;
    QObject::connect(&dialog, &QDialog::rejected, [&rejected] { ++rejected; });
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&dialog);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::Dialog);
    QAccessibleActionInterface* actions = accessible->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QStringLiteral("Close")));
    actions->doAction(QStringLiteral("Close"));
    EXPECT_EQ(rejected, 1);
    EXPECT_FALSE(dialog.isVisible());
}

// Only a dialog given the action has it: a message box keeps Qt's own interface, through
// which a screen reader reads its text.
TEST(Accessibility, AMessageBoxKeepsItsOwnInterface)
{
    QDialog dialog;
    GiveCloseAction(dialog);
    QMessageBox box(QMessageBox::Critical, QStringLiteral("错误"), QStringLiteral("text"));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&box);
    ASSERT_NE(accessible, nullptr);
    EXPECT_NE(accessible->role(), QAccessible::Dialog);
    QAccessibleActionInterface* actions = accessible->actionInterface();
    EXPECT_TRUE(actions == nullptr || !actions->actionNames().contains(QStringLiteral("Close")));
}

} // namespace
