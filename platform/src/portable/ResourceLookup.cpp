#include "ResourceTable.h"

namespace platform {

const DialogTemplate* FindDialogTemplate(UINT id)
{
    const ResourceTable& table = ApplicationResources();
    for (std::size_t i = 0; i < table.dialogCount; ++i)
        if (table.dialogs[i].id == id)
            return &table.dialogs[i];
    return nullptr;
}

const IconResource* FindIcon(UINT id)
{
    const ResourceTable& table = ApplicationResources();
    for (std::size_t i = 0; i < table.iconCount; ++i)
        if (table.icons[i].id == id)
            return &table.icons[i];
    return nullptr;
}

} // namespace platform
