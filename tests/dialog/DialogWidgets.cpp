/*
 * Finds the account dialog's list, four line edits and three buttons by object name, and reads or
 * writes the four edits as byte strings.
 */
#include "DialogWidgets.h"

#include "ByteText.h"

DialogWidgets DialogWidgets::Find(QDialog* dialog)
{
    DialogWidgets w;
    w.dialog = dialog;
    // With a null dialog every member stays null, and Fields and SetFields dereference the edits,
    // so they need a found dialog.
    if (!dialog)
        return w;
    // findChild gives null when no child has that name and type, so a renamed widget shows up as a
    // null member.
    w.list = dialog->findChild<QTableView*>("IDC_HOST_LIST");
    w.server = dialog->findChild<QLineEdit*>("IDC_SERVER_EDIT");
    w.port = dialog->findChild<QLineEdit*>("IDC_PORT_EDIT");
    w.user = dialog->findChild<QLineEdit*>("IDC_USER_EDIT");
    w.password = dialog->findChild<QLineEdit*>("IDC_PASSWORD_EDIT");
    w.add = dialog->findChild<QPushButton*>("IDC_ADD_BUTTON");
    w.remove = dialog->findChild<QPushButton*>("IDC_DELETE_BUTTON");
    w.modify = dialog->findChild<QPushButton*>("IDC_MODIFY_BUTTON");
    return w;
}

std::vector<std::string> DialogWidgets::Fields() const
{
    return {BytesFromQString(server->text()), BytesFromQString(port->text()), BytesFromQString(user->text()),
            BytesFromQString(password->text())};
}

void DialogWidgets::SetFields(const std::string& s, const std::string& p, const std::string& u, const std::string& pw)
{
    server->setText(QStringFromBytes(s));
    port->setText(QStringFromBytes(p));
    user->setText(QStringFromBytes(u));
    password->setText(QStringFromBytes(pw));
}
