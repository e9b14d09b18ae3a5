#pragma once

// The account list's rows for the view: row i shows record i of the list it was given, in the
// columns server, port (as decimal text), user name and password (in clear). A cell holds the
// record's bytes; the display role shows a very long one cut, the edit role holds it whole.
// kSecretRole tells the password's cells from the others. The rows change by a refill, in one
// model reset, or one row at a time, as the store's list changes with a command or its undoing:
// a row removed, a row inserted.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <QAbstractTableModel>

#include "SSHHostInfo.h"

class HostListModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // true for a cell that holds a secret, the password.
    static constexpr int kSecretRole = Qt::UserRole;
    // The columns: server, port, user name, password.
    static constexpr int kColumns = 4;
    static constexpr int kPortColumn = 1;
    static constexpr int kPasswordColumn = 3;

    // Replaces every row with the records' texts, in one model reset: the view keeps no
    // selection.
    void SetHosts(const std::vector<SSHHostInfo>& hosts);
    // Removes one row, the rows behind it moving up.
    void RemoveHost(int row);
    // Inserts a row of the record's texts before row (at the end for rowCount()), the rows from
    // there moving down.
    void InsertHost(int row, const SSHHostInfo& host);
    void AppendHost(const SSHHostInfo& host) { InsertHost(rowCount(), host); }
    // The text of a cell as bytes, valid until the next SetHosts; empty where there is no cell
    // (row -1 among them).
    std::string_view Text(int row, int column) const;
    // The text of a cell as the list shows it: a very long one cut (the display role).
    QString ShownText(int row, int column) const;
    // The port of a row as a number; 0 where there is no row.
    int Port(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void AddCells(const SSHHostInfo& host);

    // The cells of all rows, row after row, four each, their bytes one after another: a refill
    // of many rows makes two allocations, not one per cell. Cell i ends at cellEnds_[i].
    std::string cellBytes_;
    std::vector<std::size_t> cellEnds_;
    std::vector<int> ports_;
};
