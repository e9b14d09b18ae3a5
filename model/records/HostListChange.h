#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "SSHHostInfo.h"

// One change of the account list: the removal of the record at an index, then the insertion of
// a record at an index of the list as it is after the removal; either may be left out. An index
// past the end removes nothing, and inserts at the end. Undoing a change is another change: a
// Delete is undone by an Insert at the old index, a Modify by a RemoveAndInsert.
//
// The list with the change made can be read without making it (SizeOf, At), so that the store
// writes the changed list to its file without copying the list, and makes the change in its own
// list only once it is saved.
class HostListChange {
public:
    static HostListChange None() { return {}; }
    static HostListChange Append(SSHHostInfo host);
    static HostListChange Insert(std::size_t at, SSHHostInfo host);
    static HostListChange Remove(std::size_t index);
    static HostListChange RemoveAndAppend(std::size_t index, SSHHostInfo host);
    static HostListChange RemoveAndInsert(std::size_t index, std::size_t at, SSHHostInfo host);

    // The list with the change made: its size, and its record i (i < SizeOf(list)).
    std::size_t SizeOf(const std::vector<SSHHostInfo>& list) const;
    const SSHHostInfo& At(const std::vector<SSHHostInfo>& list, std::size_t i) const;
    // The record it inserts, if any.
    const SSHHostInfo* inserted() const { return insert_ ? &*insert_ : nullptr; }
    // Where it lands in list, before it is made there: the index of the record it removes, and
    // the index of the record it inserts in the list it makes; none for what it does not do.
    // Whoever shows the list follows the change by them, row by row.
    std::optional<std::size_t> RemovedFrom(const std::vector<SSHHostInfo>& list) const;
    std::optional<std::size_t> InsertedAt(const std::vector<SSHHostInfo>& list) const;

    // Makes room in list for the change; may throw std::bad_alloc, and list stays as it was.
    void Reserve(std::vector<SSHHostInfo>& list) const;
    // Makes the change in list, which Reserve has made room in, so that nothing can fail here:
    // the change is made once its save has landed. The inserted record is moved into list.
    void MakeIn(std::vector<SSHHostInfo>& list) noexcept;

private:
    // The index removed from list, or list.size() when nothing is.
    std::size_t Removed(const std::vector<SSHHostInfo>& list) const;
    // How many of list's records the change leaves.
    std::size_t Kept(const std::vector<SSHHostInfo>& list) const;

    std::optional<std::size_t> remove_;
    std::optional<SSHHostInfo> insert_;
    std::size_t insert_at_ = 0;
};
