#pragma once

// The codepoints a game text can show, found in the string literals of the
// game's source files, so that a new text cannot be left out of the bake.

#include <set>
#include <string>

namespace twinpath {

// The codepoints above ASCII in the string literals of `source` (C++ text):
// UTF-8 bytes and \u / \U escapes, comments and character literals skipped.
std::set<char32_t> LiteralCodepoints(const std::string& source);

}  // namespace twinpath
