#pragma once

namespace twinpath {

// SIGINT, SIGTERM and SIGHUP raise QuitSignal; the frame loops then stop
// the game through its normal shutdown. A signal the parent set to be
// ignored (nohup, a background job's SIGINT) stays ignored.
void InstallQuitSignalHandlers();

}  // namespace twinpath
