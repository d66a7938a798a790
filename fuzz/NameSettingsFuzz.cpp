// Arbitrary bytes as name.settings: a name comes back only when the bytes
// are exactly a valid name, with or without one line feed, and it writes
// back to bytes that read as the same name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "Core/NameSettings.h"

namespace {

bool nameChar(uint8_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::optional<std::string> name = kw::parseNameSettings(data, size);
    size_t chars = size;
    if (chars > 0 && data[chars - 1] == '\n') --chars;
    bool valid = chars >= 1 && chars <= 16;
    for (size_t i = 0; valid && i < chars; ++i) valid = nameChar(data[i]);
    if (name.has_value() != valid) std::abort();
    if (!name) return 0;
    if (name->size() != chars || name->compare(0, chars, reinterpret_cast<const char*>(data), chars) != 0) std::abort();
    const std::string again = kw::encodeNameSettings(*name);
    const std::optional<std::string> reread =
        kw::parseNameSettings(reinterpret_cast<const unsigned char*>(again.data()), again.size());
    if (reread != name) std::abort();
    return 0;
}
