#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "SSHHostInfo.h"

// One change of the account list, made where the list lies rather than in a copy of it (a copy
// of a long list costs more than saving it), and taken back where it is not saved. A change
// appends one record, removes the record at one index, or both, or puts a whole other list in
// the list's place.
class HostListChange {
public:
    static HostListChange None() { return {}; }
    static HostListChange Append(SSHHostInfo host);
    // An index past the end removes nothing.
    static HostListChange Remove(std::size_t index);
    static HostListChange RemoveAndAppend(std::size_t index, SSHHostInfo host);
    static HostListChange Whole(std::vector<SSHHostInfo> list);

    // Makes the change in list. The first time it may throw std::bad_alloc, and then leaves
    // list as it was; made again after TakeBack it needs no more room.
    void Make(std::vector<SSHHostInfo>& list);
    // Leaves list as it was before Make.
    void TakeBack(std::vector<SSHHostInfo>& list);
    bool made() const { return made_; }

private:
    bool appends_ = false;
    std::optional<SSHHostInfo> appended_; // while the change is not made
    std::optional<std::size_t> remove_;
    std::optional<SSHHostInfo> removed_; // while the change is made
    std::optional<std::vector<SSHHostInfo>> other_; // the list not in place
    bool made_ = false;
};
