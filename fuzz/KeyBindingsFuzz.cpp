// Arbitrary bytes as keys.settings: whatever the lines say, every key does
// at most one action, every skipped line is said without its text, and the
// bindings written out read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "Framework/KeyBindings.h"

namespace {

std::optional<int32_t> named(const std::string& n) {
    if (n.size() == 1) return static_cast<unsigned char>(n[0]);
    if (n.rfind("k", 0) == 0 && n.size() <= 4 && n.find_first_not_of("0123456789", 1) == std::string::npos &&
        n.size() > 1)
        return std::stoi(n.substr(1));
    return std::nullopt;
}

std::string nameOf(int32_t key) { return "k" + std::to_string(key); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> skipped;
    const kw::KeyBindings b =
        kw::parseKeyBindings(std::string(reinterpret_cast<const char*>(data), size), named, skipped);
    for (const std::string& s : skipped)
        if (s.size() > 40) std::abort();
    size_t bound = 0;
    for (size_t a = 0; a < kw::ACTION_COUNT; ++a) {
        for (int32_t key : b.keysOf(kw::Action(a))) {
            if (b.actionOf(key) != kw::Action(a)) std::abort();
            ++bound;
        }
    }
    std::vector<std::string> again;
    const kw::KeyBindings back = kw::parseKeyBindings(kw::encodeKeyBindings(b, nameOf), named, again);
    if (!again.empty()) std::abort();
    for (size_t a = 0; a < kw::ACTION_COUNT; ++a)
        if (back.keysOf(kw::Action(a)) != b.keysOf(kw::Action(a))) std::abort();
    (void)bound;
    return 0;
}
