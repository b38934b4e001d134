#pragma once

namespace twinpath {

// SIGINT, SIGTERM and SIGHUP raise QuitSignal; the frame loops then stop
// the game through its normal shutdown. A signal the parent set to be
// ignored (nohup, a background job's SIGINT) stays ignored.
void InstallQuitSignalHandlers();

// A closed output (the terminal's pipe gone: `twinpath --log - | head -1`)
// fails its writes instead of killing the run with SIGPIPE: the log stops
// writing there and the game goes on to its normal shutdown.
void IgnoreBrokenPipes();

}  // namespace twinpath
