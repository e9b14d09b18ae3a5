#pragma once

// Finding and sorting the account list of n records in the dialog, each next to a plain
// QSortFilterProxyModel over a QStandardItemModel of the same rows in a table view, as Qt's
// own example would do it: a keystroke in the find field against the same filtering (server,
// port and user name, ignoring case), a header click against the same sort, the first click
// after the list was filled again, and one Add while the list is sorted or a find is on.
void RegisterFindSortBenchmarks(int n);
