/*
 * Describes one removal and one insertion in a host list, and reads the changed list through the
 * unchanged one. Removed and Kept clamp indices to the list given, InsertedAt places the
 * insertion, and At maps each index of the changed list back to the old list or to the held
 * record. Reserve must run before MakeIn, which then edits the list in place and empties the
 * change.
 */
#include "HostListChange.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// The insert position that InsertedAt and MakeIn clamp to the end.
constexpr std::size_t kEnd = std::numeric_limits<std::size_t>::max();

} // namespace

HostListChange HostListChange::Append(SSHHostInfo host)
{
    return Insert(kEnd, std::move(host));
}

HostListChange HostListChange::Insert(std::size_t at, SSHHostInfo host)
{
    HostListChange change;
    change.insert_ = std::move(host);
    change.insert_at_ = at;
    return change;
}

HostListChange HostListChange::Remove(std::size_t index)
{
    HostListChange change;
    change.remove_ = index;
    return change;
}

HostListChange HostListChange::RemoveAndAppend(std::size_t index, SSHHostInfo host)
{
    return RemoveAndInsert(index, kEnd, std::move(host));
}

HostListChange HostListChange::RemoveAndInsert(std::size_t index, std::size_t at, SSHHostInfo host)
{
    HostListChange change = Insert(at, std::move(host));
    change.remove_ = index;
    return change;
}

std::size_t HostListChange::Removed(const std::vector<SSHHostInfo>& list) const
{
    return remove_ && *remove_ < list.size() ? *remove_ : list.size();
}

std::size_t HostListChange::Kept(const std::vector<SSHHostInfo>& list) const
{
    return list.size() - (Removed(list) < list.size() ? 1 : 0);
}

std::size_t HostListChange::SizeOf(const std::vector<SSHHostInfo>& list) const
{
    return Kept(list) + (insert_ ? 1 : 0);
}

std::optional<std::size_t> HostListChange::RemovedFrom(const std::vector<SSHHostInfo>& list) const
{
    const std::size_t removed = Removed(list);
    return removed < list.size() ? std::optional<std::size_t>(removed) : std::nullopt;
}

std::optional<std::size_t> HostListChange::InsertedAt(const std::vector<SSHHostInfo>& list) const
{
    if (!insert_)
        return std::nullopt;
    // The position is clamped to the kept size: with 3 records and one removed, an insert at kEnd
    // lands at 2.
    return std::min(insert_at_, Kept(list));
}

const SSHHostInfo& HostListChange::At(const std::vector<SSHHostInfo>& list, std::size_t i) const
{
    if (const std::optional<std::size_t> at = InsertedAt(list)) {
        if (i == *at)
            return *insert_;
        if (i > *at)
            --i;
    }
    // For example, [A,B,C] with RemoveAndInsert(0, 5, X) inserts at 2; i=0 and i=1 skip past
    // removed index 0 to give B and C, and i=2 gives X.
    return list[i >= Removed(list) ? i + 1 : i];
}

void HostListChange::Reserve(std::vector<SSHHostInfo>& list) const
{
    // Grown as push_back grows it, so that Add after Add does not move the whole list each time.
    if (insert_ && Removed(list) == list.size() && list.capacity() == list.size())
        list.reserve(std::max<std::size_t>(2 * list.size(), 1));
}

void HostListChange::MakeIn(std::vector<SSHHostInfo>& list) noexcept
{
    const std::size_t removed = Removed(list);
    // With room made, neither step allocates: a record moves without throwing.
    if (removed < list.size())
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(removed));
    if (insert_) {
        // The insert position is clamped against the list after erasing, as InsertedAt clamps it.
        const std::size_t at = std::min(insert_at_, list.size());
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), std::move(*insert_));
        insert_.reset();
    }
    remove_.reset(); // made: a change is made once
}
