#include "workstation/SingleInstance.h"

#include <windows.h>

namespace workstation {

bool ClaimSingleInstance() {
    // A named mutex in the session's own namespace: the system closes the handle, and so ends
    // the claim, when the process ends, even when it is killed.
    const HANDLE claim = CreateMutexW(nullptr, FALSE, L"Local\\viderur");
    if (claim == nullptr)
        return true; // the claim cannot be checked: do not keep the examination from starting
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(claim);
        return false;
    }
    return true; // the handle stays open for the life of the process
}

} // namespace workstation
