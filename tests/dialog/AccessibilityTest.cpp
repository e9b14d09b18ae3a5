// What a screen reader gets from a dialog built from a template: each edit field named after
// the label in front of it (on its row, to its left, the nearest one), whatever the template
// order; the label's mnemonic and trailing colon left out; and the window's Close action,
// which is the title bar's close button, the dialog's Cancel.

#include <QAccessible>
#include <QLineEdit>

#include <gtest/gtest.h>

#include "Dialog.h"
#include "ResourceTable.h"
#include "WinStyles.h"
#include "src/qt/DialogHost.h"

namespace {

constexpr DWORD kLabel = WS_CHILD | WS_VISIBLE | SS_LEFT;
constexpr DWORD kEdit = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;

// Labels first, fields after them, as in the account dialog: template order says nothing of
// which label belongs to which field. Two fields on one row; one field with no label in front
// (its only label is to its right); one label on a row below the fields.
const platform::DialogItemTemplate kItems[] = {
    {-1, "", "Static", "服务器：", 10, 10, 30, 8, kLabel},
    {-1, "", "Static", "&Port:", 120, 10, 30, 8, kLabel},
    {-1, "", "Static", "A && B", 10, 30, 30, 8, kLabel},
    {-1, "", "Static", "after", 150, 50, 30, 8, kLabel},
    {-1, "", "Static", "below", 10, 80, 30, 8, kLabel},
    {101, "server", "Edit", "", 40, 8, 70, 14, kEdit},
    {102, "port", "Edit", "", 150, 8, 70, 14, kEdit},
    {103, "both", "Edit", "", 40, 28, 70, 14, kEdit},
    {104, "unlabelled", "Edit", "", 60, 48, 70, 14, kEdit},
};
const platform::DialogTemplate kTemplate = {900, "Names", "MS Shell Dlg", 9, 0, 0, 240, 100,
                                  WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, kItems, std::size(kItems)};

class CancelRecorder : public CDialog {
public:
    CancelRecorder() : CDialog(900) {}
    int cancels = 0;

protected:
    void OnCancel() override { ++cancels; }
};

QString AccessibleName(QWidget* widget)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(widget);
    return a ? a->text(QAccessible::Name) : QStringLiteral("<no interface>");
}

TEST(Accessibility, FieldsAreNamedAfterTheLabelInFrontOfThem)
{
    CancelRecorder owner;
    platform::DialogHost host(&owner, kTemplate);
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
        auto* field = host.findChild<QLineEdit*>(QString::fromLatin1(c.field));
        ASSERT_NE(field, nullptr) << c.field;
        EXPECT_EQ(AccessibleName(field).toStdString(), c.name.toStdString()) << c.field;
    }
}

TEST(Accessibility, TheCloseActionIsTheDialogsCancel)
{
    CancelRecorder owner;
    platform::DialogHost host(&owner, kTemplate);
    QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(&host);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->role(), QAccessible::Dialog);
    QAccessibleActionInterface* actions = dialog->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QStringLiteral("Close")));
    actions->doAction(QStringLiteral("Close"));
    EXPECT_EQ(owner.cancels, 1);
}

} // namespace
