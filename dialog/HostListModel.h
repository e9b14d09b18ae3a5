#pragma once

// The account list's rows for the view: row i shows record i of the list it was given, in the
// columns server, port (as decimal text), user name and password (in clear). A cell holds the
// record's bytes; the display role shows a very long one cut, the edit role holds it whole.
// kSecretRole tells the password's cells from the others.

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

    // Replaces every row with the records' texts, in one model reset: the view keeps no
    // selection.
    void SetHosts(const std::vector<SSHHostInfo>& hosts);
    // The text of a cell as bytes, valid until the next SetHosts; empty where there is no cell
    // (row -1 among them).
    std::string_view Text(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    // The cells of all rows, row after row, four each, their bytes one after another: a refill
    // of many rows makes two allocations, not one per cell. Cell i ends at cellEnds_[i].
    std::string cellBytes_;
    std::vector<std::size_t> cellEnds_;
};
