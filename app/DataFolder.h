#pragma once

#include <string>

namespace twinpath {

class Log;

// The file of the settings store inside a data folder.
inline constexpr const char* StoreFileName = "settings.db";
// The log of the last run inside a data folder; the run before is kept as
// LogFileName + ".1".
inline constexpr const char* LogFileName = "twinpath.log";

// Makes `dir` (with its parents) where it is missing and tries a file in it;
// empty when the store and the log can live there, or when it cannot be
// written but holds a store that can be read (the store opens read-only);
// else why not ("it is a file, not a folder", "cannot create it: ...",
// "cannot write in it: ...").
std::string WhyNoDataFolder(const std::string& dir);

// Moves the settings store (with its -wal and -shm files) and the ad
// configuration from `oldDir` into `newDir` once, when `newDir` has no store
// yet; the old folder goes when it is left empty. The store file moves last,
// so a move cut short is finished by the next start and loses nothing.
void MoveOldStore(const std::string& oldDir, const std::string& newDir, Log& log);

}  // namespace twinpath
