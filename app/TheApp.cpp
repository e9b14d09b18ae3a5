// The program's one application object, built during static initialisation; the entry
// code (platform_entry) runs its InitInstance.

#include "MarrowfeldApp.h"
#include "ProgramResources.h"

namespace {

// The window layer finds the dialog's template, the icon and the version in the table the
// program hands it: handed over here, before the application object and the entry code.
struct ResourceRegistration {
    ResourceRegistration() { platform::RegisterResources(ProgramResources()); }
} registration;

} // namespace

CMarrowfeldApp theApp;
