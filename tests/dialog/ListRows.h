#pragma once

#include <string>
#include <vector>

#include <QTableView>

#include "SSHHostInfo.h"

// The account list as the user sees it: rows of texts, the selection, and clicks on rows.
using Row = std::vector<std::string>;

Row RowOf(const SSHHostInfo& host);                             // the four texts a record shows
std::vector<Row> RowsOf(const std::vector<SSHHostInfo>& hosts); // and those of each record
std::vector<Row> Rows(QTableView* list);                        // the list's whole texts as bytes
std::vector<int> SelectedRows(QTableView* list);                // ascending
void ClickRow(QTableView* list, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier, int column = 0);
void ClickBelowRows(QTableView* list);
