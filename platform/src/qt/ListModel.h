#pragma once

// The rows and columns of a list control, as bytes. Rows appended one by one (the way a
// list is filled) are stored at once but announced to the view together, in one model
// reset or one row insertion, at the end of the message handler that added them or when
// the event loop next runs: a refill of 100,000 rows then costs the view one signal
// instead of 100,000. rowCount() counts announced rows only, so a view never sees a row
// that it has not been told of.

#include <string>
#include <vector>

#include <QAbstractTableModel>

namespace platform {

class ListModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    int InsertColumn(int column, std::string heading, int format); // the index, or -1
    int InsertRow(int row, std::string text);                      // the index, or -1
    bool SetText(int row, int column, std::string text);
    std::string Text(int row, int column) const;                   // empty where there is no cell
    void Clear();                                                  // one model reset
    void Flush();                                                  // announces stored rows

private:
    struct Column {
        std::string heading;
        int format;
    };
    Qt::Alignment AlignmentOf(int column) const;
    const std::string& Cell(int row, int column) const; // an empty string where there is no cell
    void ScheduleFlush();

    std::size_t Stride() const { return columns_.empty() ? 1 : columns_.size(); }
    int StoredRows() const { return static_cast<int>(cells_.size() / Stride()); }

    std::vector<Column> columns_;
    // The cells of all rows, row after row, Stride() cells each: a refill of many rows makes
    // no allocation per row, and a clear frees no row of its own.
    std::vector<std::string> cells_;
    int shown_ = 0;
    bool flushScheduled_ = false;
};

} // namespace platform
