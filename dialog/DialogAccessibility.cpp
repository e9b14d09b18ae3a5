#include "DialogAccessibility.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>

namespace {

const QString kClose = QStringLiteral("Close");
// The property that marks a dialog given the action; the factory asks every object for it.
const char kHasCloseAction[] = "marrowfeldCloseAction";

// A label's text as it is read out: "&&" is an ampersand, a single "&" only marks the mnemonic,
// and the colon at the end only says that a field follows.
QString SpokenLabel(const QString& text)
{
    QString spoken;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        spoken += text[i];
    }
    spoken = spoken.trimmed();
    while (spoken.endsWith(QChar(0xFF1A)) || spoken.endsWith(QLatin1Char(':'))) // "：" or ":"
        spoken.chop(1);
    return spoken.trimmed();
}

class ClosableDialog : public QAccessibleWidget {
public:
    explicit ClosableDialog(QWidget* dialog) : QAccessibleWidget(dialog, QAccessible::Dialog) {}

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
            widget()->close(); // the same close request as the title bar's button: the dialog's reject()
        else
            QAccessibleWidget::doAction(name);
    }
};

QAccessibleInterface* ClosableDialogFactory(const QString& /*className*/, QObject* object)
{
    auto* dialog = qobject_cast<QDialog*>(object);
    if (dialog != nullptr && dialog->property(kHasCloseAction).toBool())
        return new ClosableDialog(dialog);
    return nullptr;
}

} // namespace

void NameFieldsAfterLabels(QWidget& dialog)
{
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        auto* field = qobject_cast<QLineEdit*>(label->buddy());
        if (field != nullptr && field->accessibleName().isEmpty())
            field->setAccessibleName(SpokenLabel(label->text()));
    }
}

void GiveCloseAction(QDialog& dialog)
{
    static const bool installed = (QAccessible::installFactory(ClosableDialogFactory), true);
    (void)installed;
    dialog.setProperty(kHasCloseAction, true);
}
