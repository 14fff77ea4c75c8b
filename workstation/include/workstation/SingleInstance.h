// Keeps a second start of the program from taking over a desktop that a running one already holds.
// The claim is the user's, on one display (on Windows, in one session), and lasts until the
// process ends, however it ends: a killed program never blocks the next start. It is not a lock
// on anything else: two users, or two displays, each run their own program.
#pragma once

namespace workstation {

// Claims the desktop for this process; false when another process of the same user already holds
// it. Call once, after the application object exists and before anything on the desktop is
// changed. Where nothing is taken over (offscreen, Wayland, no window system) it always succeeds.
bool ClaimSingleInstance();

} // namespace workstation
