// Arbitrary bytes as a player's typing: each byte either types itself or,
// for the bytes 0xF0 and up, presses an editing key. Whatever is typed,
// the field keeps to its limit, holds printable characters only and keeps
// its cursor inside the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Framework/TextField.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    kw::TextField field(data[0] % 40, (data[0] & 0x80) != 0);
    for (size_t i = 1; i < size; ++i) {
        const uint8_t b = data[i];
        if (b >= 0xF0) {
            field.edit(static_cast<kw::EditKey>((b - 0xF0) % 9));
        } else {
            field.type(std::string(1, static_cast<char>(b)));
        }
        const std::string& t = field.text();
        if (t.size() > field.maxLength() || field.cursor() > t.size()) std::abort();
        for (char ch : t)
            if (!kw::TextField::isPrintable(ch)) std::abort();
        if (field.shown().size() != t.size()) std::abort();
    }
    return 0;
}
