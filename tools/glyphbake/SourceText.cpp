/*
 * Scans C++ text once from left to right, without a real tokenizer, and gathers the non-ASCII
 * codepoints of its string literals. Each branch consumes one whole construct, so quotes inside
 * comments or character literals cannot open a string.
 */
#include "tools/glyphbake/SourceText.h"

#include "engine/TextMesh.h"

namespace twinpath {

namespace {

void AddNonAscii(const std::string& utf8, std::set<char32_t>& out) {
    for (char32_t c : DecodeUtf8(utf8))
        if (c > 0x7e) out.insert(c);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::set<char32_t> LiteralCodepoints(const std::string& s) {
    std::set<char32_t> out;
    const std::size_t n = s.size();
    std::size_t i = 0;
    while (i < n) {
        const char c = s[i];
        if (c == '/' && i + 1 < n && s[i + 1] == '/') {
            while (i < n && s[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            const std::size_t end = s.find("*/", i + 2);
            i = end == std::string::npos ? n : end + 2;
        } else if (c == '\'') {
            // A character literal, or a digit separator (1'000): either way
            // up to the next quote on the line or nothing.
            std::size_t j = i + 1;
            while (j < n && s[j] != '\'' && s[j] != '\n') j += s[j] == '\\' ? 2 : 1;
            // With no closing quote on the line, only the quote itself is skipped, so a string
            // after 1'000 is still read.
            i = j < n && s[j] == '\'' ? j + 1 : i + 1;
        } else if (c == 'R' && i + 1 < n && s[i + 1] == '"') {
            const std::size_t open = s.find('(', i + 2);
            if (open == std::string::npos) break;
            // A raw string ends only at its own delimiter: R"x(a)x" closes at )x", and a backslash
            // inside is plain text.
            const std::string close = ")" + s.substr(i + 2, open - i - 2) + "\"";
            const std::size_t end = s.find(close, open + 1);
            const std::size_t stop = end == std::string::npos ? n : end;
            AddNonAscii(s.substr(open + 1, stop - open - 1), out);
            i = end == std::string::npos ? n : end + close.size();
        } else if (c == '"') {
            std::string text;
            std::size_t j = i + 1;
            while (j < n && s[j] != '"' && s[j] != '\n') {
                if (s[j] == '\\' && j + 1 < n) {
                    const char e = s[j + 1];
                    const int digits = e == 'u' ? 4 : e == 'U' ? 8 : 0;
                    char32_t value = 0;
                    int k = 0;
                    for (; k < digits && j + 2 + k < n && HexDigit(s[j + 2 + k]) >= 0; ++k)
                        value = value * 16 + static_cast<char32_t>(HexDigit(s[j + 2 + k]));
                    // An escape with too few digits adds nothing.
                    if (digits && k == digits && value > 0x7e && value <= 0x10ffff) out.insert(value);
                    j += 2 + static_cast<std::size_t>(digits ? k : 0);
                    continue;
                }
                text += s[j++];
            }
            // Decoded only once the literal is complete, since a codepoint's UTF-8 bytes arrive
            // one at a time.
            AddNonAscii(text, out);
            i = j + 1;
        } else {
            ++i;
        }
    }
    return out;
}

}  // namespace twinpath
