// Text from a peer (a name, a reason) as the server's log shows it: every
// byte outside printable ASCII, and the backslash, written as \xNN (\\),
// and at most LOG_TEXT_CHARS of it, so that no peer forges a line, moves
// the operator's terminal or cuts a line short.
#pragma once

#include <cstddef>
#include <string>

namespace kw {

constexpr size_t LOG_TEXT_CHARS = 40;

// At most maxChars of the text, then "..." when it went on.
std::string printable(const std::string& text, size_t maxChars = LOG_TEXT_CHARS);

}  // namespace kw
