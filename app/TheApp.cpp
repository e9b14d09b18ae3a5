// The program's one application object, built during static initialisation; the entry
// code (platform_entry) runs its InitInstance.

#include "MarrowfeldApp.h"

CMarrowfeldApp theApp;
