#include "workstation/Factory.h"

#include "workstation/Win32Workstation.h"

namespace workstation {

std::unique_ptr<exam::Workstation> MakeWorkstation() {
    return MakeWin32Workstation();
}

} // namespace workstation
