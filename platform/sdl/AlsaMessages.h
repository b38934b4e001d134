#pragma once

// ALSA's library writes its errors straight to stderr: a machine without a
// sound card gets about eight lines of them ("ALSA lib pcm.c:...: Unknown
// PCM default") before the game's own warning that it found no device. They
// are taken from ALSA here and belong in the log file, as plain lines.

#include <string>
#include <vector>

namespace twinpath {

// Takes ALSA's messages from here on, where the system has ALSA (found at
// run time, not linked: SDL may load it or not). Call before the sound
// device opens; later calls do nothing.
void HoldAlsaMessages();
// The messages held since the last call, oldest first, each one line
// beginning "ALSA lib". At most the first 64 are held between two calls.
std::vector<std::string> TakeAlsaMessages();

}  // namespace twinpath
