// The script parser on hostile text: a script is taken whole or refused with
// a message naming a line, and what it takes is in time order.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace twinpath;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const ScriptParse parsed = ParseScript(text, "fuzz.txt");
    if (!parsed.error.empty()) {
        if (!parsed.events.empty() || parsed.error.rfind("fuzz.txt:", 0) != 0) std::abort();
        return 0;
    }
    double last = 0;
    for (const ScriptEvent& e : parsed.events) {
        if (!std::isfinite(e.time) || e.time < last || e.line < 1) std::abort();
        if (!std::isfinite(e.point.x) || !std::isfinite(e.point.y) || !std::isfinite(e.amount)) std::abort();
        const bool named = e.verb == ScriptEvent::Verb::Tap || e.verb == ScriptEvent::Verb::Press ||
                           e.verb == ScriptEvent::Verb::Key;
        if (named && e.target.empty()) std::abort();
        last = e.time;
    }
    return 0;
}
