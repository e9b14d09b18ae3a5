/*
 * Gives every DialogHost an accessible interface of role Dialog with an extra Close action and
 * localized texts for it. The factory is registered once, and performing the action closes the
 * window the way its title bar's button does.
 */
#include "DialogAccessible.h"

#include <QAccessibleWidget>
#include <QStringList>

#include "DialogHost.h"

namespace platform {

namespace {

const QString kClose = QStringLiteral("Close");

class DialogAccessible : public QAccessibleWidget {
public:
    explicit DialogAccessible(QWidget* dialog) : QAccessibleWidget(dialog, QAccessible::Dialog) {}

    QStringList actionNames() const override { return QAccessibleWidget::actionNames() << kClose; }

    QString localizedActionName(const QString& name) const override
    {
        return name == kClose ? QStringLiteral("关闭") : QAccessibleWidget::localizedActionName(name);
    }

    QString localizedActionDescription(const QString& name) const override
    {
        return name == kClose ? QStringLiteral("关闭窗口") : QAccessibleWidget::localizedActionDescription(name);
    }

    void doAction(const QString& name) override
    {
        if (name == kClose)
            widget()->close(); // the same close request as the title bar's button: the dialog's Cancel
        else
            QAccessibleWidget::doAction(name);
    }
};

// Qt asks each installed factory for an object's interface; returning null for anything but a
// DialogHost leaves other widgets to Qt's own interfaces.
QAccessibleInterface* DialogFactory(const QString& /*className*/, QObject* object)
{
    if (auto* dialog = dynamic_cast<DialogHost*>(object))
        return new DialogAccessible(dialog);
    return nullptr;
}

} // namespace

void InstallDialogAccessible()
{
    // The static runs installFactory once, however often each DialogHost constructor calls this.
    static const bool installed = (QAccessible::installFactory(DialogFactory), true);
    (void)installed;
}

} // namespace platform
