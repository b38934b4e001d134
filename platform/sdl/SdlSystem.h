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

// Nothing the game starts may outlive it. Without a session bus in the
// environment, D-Bus starts one for the first library that asks (SDL does,
// for the screen saver and input methods): a dbus-launch and a dbus-daemon
// left running after the game. A desktop's bus, named in the environment or
// the user's own at $XDG_RUNTIME_DIR/bus, is used as before; where there is
// none the game asks for none (true then). Call before SDL starts, with no
// other thread.
bool KeepSessionBusFromStarting();

}  // namespace twinpath
