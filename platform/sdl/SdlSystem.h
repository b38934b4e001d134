#pragma once

#include <string>

namespace twinpath {

// The platform's data directory for the game (created if missing); empty,
// with the reason in `why`, when the platform offers none that can be made.
std::string UserDataDir(std::string& why);
// Where earlier versions kept the data: a folder of the same name inside
// UserDataDir(). Not created.
std::string OldNestedDataDir(const std::string& userDataDir);
// The user's preferred language as an ISO code, with the region when the
// platform gives one ("en", "en-GB", "zh-CN", "zh-TW", ...).
std::string SystemLanguage();

// Why no window can be opened, or empty when one can. A video driver chosen
// through SDL_VIDEODRIVER is taken as it is (the offscreen one included);
// otherwise only a driver that shows something on a screen counts, so a
// run over SSH without a display says so instead of drawing for no one.
// A driver that works stays started for the window until
// ReleaseDisplayCheck(), which the window's own start makes cheap.
std::string NoDisplayReason();
void ReleaseDisplayCheck();
// The log line of a first frame on screen (`what`): how long after the
// process started, and the wall-clock moment (seconds since 1970, to the
// microsecond) so that a launcher can time it from its own clock.
std::string FirstFrameLine(const std::string& what = "First frame presented");

// SDL keeps its hands off SIGINT and SIGTERM: the game's own handlers
// stop it, windowed or not.
void LeaveSignalsToTheGame();

}  // namespace twinpath
