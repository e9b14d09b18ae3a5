/*
 * Keeps the one ResourceTable the program registers and looks up dialogs, icons and the version in
 * it. Any lookup before RegisterResources throws std::logic_error. Only a pointer to the table is
 * kept, so the table must outlive every lookup.
 */
#include "ResourceTable.h"

#include <stdexcept>

namespace platform {

namespace {

const ResourceTable* g_resources = nullptr;

const ResourceTable& Registered()
{
    if (g_resources == nullptr)
        throw std::logic_error("the program's resources were not registered before their first use");
    return *g_resources;
}

// The entry of a registered list whose id is id; null when there is none.
template <typename Resource>
const Resource* FindById(const Resource* ResourceTable::*list, std::size_t ResourceTable::*count, UINT id)
{
    const ResourceTable& table = Registered();
    // This is a linear search, so when ids repeat the earliest entry wins.
    for (std::size_t i = 0; i < table.*count; ++i)
        if ((table.*list)[i].id == id)
            return &(table.*list)[i];
    return nullptr;
}

} // namespace

void RegisterResources(const ResourceTable& table) { g_resources = &table; }

const DialogTemplate* FindDialogTemplate(UINT id)
{
    return FindById(&ResourceTable::dialogs, &ResourceTable::dialogCount, id);
}

const IconResource* FindIcon(UINT id) { return FindById(&ResourceTable::icons, &ResourceTable::iconCount, id); }

const VersionResource* FindVersion() { return Registered().version; }

} // namespace platform
