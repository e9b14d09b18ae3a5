#pragma once

#include <string>
#include <vector>

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

// The account dialog's widgets, found by their template names.
struct DialogWidgets {
    QDialog* dialog = nullptr;
    QTableView* list = nullptr;
    QLineEdit* server = nullptr;
    QLineEdit* port = nullptr;
    QLineEdit* user = nullptr;
    QLineEdit* password = nullptr;
    QPushButton* add = nullptr;
    QPushButton* remove = nullptr;
    QPushButton* modify = nullptr;

    static DialogWidgets Find(QDialog* dialog);
    std::vector<std::string> Fields() const; // server, port, user, password as bytes
    void SetFields(const std::string& server, const std::string& port, const std::string& user,
                   const std::string& password);
};
