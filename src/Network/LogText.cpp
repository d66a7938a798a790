/*
 * Escapes peer text byte by byte into a log string; maxChars bounds the bytes read, so the result
 * can reach four times that, plus the three dots.
 */
#include "Network/LogText.h"

namespace kw {

std::string printable(const std::string& text, size_t maxChars) {
    static const char HEX[] = "0123456789abcdef";
    std::string out;
    const size_t n = text.size() < maxChars ? text.size() : maxChars;
    for (size_t i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\\') {
            out += "\\\\";
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            // High half first: a newline, 0x0A, becomes \x0a.
            out += HEX[c >> 4];
            out += HEX[c & 15];
        }
    }
    if (text.size() > n) out += "...";
    return out;
}

}  // namespace kw
