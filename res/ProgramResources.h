#pragma once

// The program's own resources: the account dialog's template, the icon and the version. The
// program registers them with the window layer before its application object starts.

#include "ResourceTable.h"

const platform::ResourceTable& ProgramResources();
