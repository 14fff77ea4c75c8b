#include "workstation/SingleInstance.h"

namespace workstation {

bool ClaimSingleInstance() {
    return true; // nothing is taken over, so any number of programs may run side by side
}

} // namespace workstation
