#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace twinpath {

class Engine;

// Extra sections of a dump that come from game code (the board, once one
// exists); it returns null when it has nothing to say.
using DumpSection = std::function<nlohmann::json(Engine&)>;

// The whole observable state: scene, frame, time, every field of every
// cross-scene group ("selection", "play", "ads", "levelPicker",
// "boardStatics", "recordsPanel"), the board, extra sections, objects,
// texts, store and log.
nlohmann::json DumpState(Engine& engine, const std::vector<std::pair<std::string, DumpSection>>& extra = {});
// Writes the dump; false (and a log line) when the file cannot be written.
bool WriteDump(Engine& engine, const std::string& path, const std::vector<std::pair<std::string, DumpSection>>& extra = {});

}  // namespace twinpath
