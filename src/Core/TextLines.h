// The lines of a text file a player or an operator may edit: split at '\n',
// a '\r' before it dropped, each handed on with its number (from 1) so that
// a reader can say which line it skipped without repeating its text.
#pragma once

#include <cstddef>
#include <string>

namespace kw {

template <typename Handle>
void forEachLine(const std::string& text, Handle handle) {
    size_t start = 0;
    int number = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        handle(line, number);
    }
}

}  // namespace kw
