/*
 * Passes the first few warnings to the log, counts the rest and reports their number once, in
 * Finish or at the latest on destruction.
 */
#include "engine/LineWarnings.h"

#include "engine/Log.h"

namespace twinpath {

LineWarnings::LineWarnings(Log& log, std::string source, int named)
    : log_(log), source_(std::move(source)), named_(named < 0 ? 0 : named) {}

LineWarnings::~LineWarnings() { Finish(); }

void LineWarnings::Warn(const std::string& line) {
    if (total_++ < named_) log_.Warn(line);
}

void LineWarnings::Finish() {
    if (finished_) return;
    finished_ = true;
    // With 5 named and 8 warnings, 3 are left.
    const int more = total_ - named_;
    if (more > 0)
        log_.Warn(source_ + ": " + std::to_string(more) + " more bad line" + (more == 1 ? "" : "s") + " ignored");
}

}  // namespace twinpath
