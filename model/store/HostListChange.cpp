/*
 * Make edits the list in place and keeps what it displaces (the removed record, or the old list
 * when a whole list is swapped in), so that TakeBack can undo it in reverse order.
 */
#include "HostListChange.h"

#include <utility>

HostListChange HostListChange::Append(SSHHostInfo host)
{
    HostListChange change;
    change.appends_ = true;
    change.appended_ = std::move(host);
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
    HostListChange change = Append(std::move(host));
    change.remove_ = index;
    return change;
}

HostListChange HostListChange::Whole(std::vector<SSHHostInfo> list)
{
    HostListChange change;
    change.other_ = std::move(list);
    return change;
}

void HostListChange::Make(std::vector<SSHHostInfo>& list)
{
    // An index past the end is dropped here, so TakeBack reinserts nothing.
    if (remove_ && *remove_ >= list.size())
        remove_.reset();
    // Appended first: the one step that may need room, and a failed push_back changes nothing.
    if (appends_)
        list.push_back(std::move(*appended_));
    // The index still names the old record, because the appended one sits past the old end.
    if (remove_) {
        removed_ = std::move(list[*remove_]);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(*remove_));
    }
    if (other_)
        list.swap(*other_);
    made_ = true;
}

void HostListChange::TakeBack(std::vector<SSHHostInfo>& list)
{
    if (other_)
        list.swap(*other_);
    // The change is undone in reverse: the removed record goes back before the appended one is
    // taken off the end.
    if (remove_)
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(*remove_), std::move(*removed_));
    if (appends_) {
        appended_ = std::move(list.back());
        list.pop_back();
    }
    made_ = false;
}
