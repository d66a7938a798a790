/*
 * Keeps the held slot and its items in range as the player changes them, and turns a hotbar into
 * its file form and back. Loading hands the file's bytes to the parser, which takes all of them or
 * none, so a refused file gives the default hotbar and not a partly filled one.
 */
#include "World/Hotbar.h"

#include <vector>

#include "Core/Files.h"
#include "World/Items.h"

namespace kw {

void Hotbar::take(int32_t slot) {
    if (slot >= 0 && slot < HOTBAR_SLOTS) held = slot;
}

void Hotbar::step(int32_t by) {
    if (by == 0) return;
    // Only the sign of by counts. Adding HOTBAR_SLOTS keeps a negative remainder out: back from
    // slot 0, -1 % 9 is -1, and 9 more gives 8.
    held = ((held + (by > 0 ? 1 : -1)) % HOTBAR_SLOTS + HOTBAR_SLOTS) % HOTBAR_SLOTS;
}

void Hotbar::fill(int32_t item) {
    if (isPickerItem(item)) items[size_t(held)] = static_cast<uint8_t>(item);
}

std::optional<Hotbar> parseHotbar(const unsigned char* bytes, size_t length) {
    // Length is tested first, so bytes[0] is not read from an empty buffer.
    if (length != HOTBAR_BYTES || bytes[0] >= HOTBAR_SLOTS) return std::nullopt;
    Hotbar h;
    h.held = bytes[0];
    for (int32_t i = 0; i < HOTBAR_SLOTS; ++i) {
        if (!isPickerItem(bytes[1 + i])) return std::nullopt;
        h.items[size_t(i)] = bytes[1 + i];
    }
    return h;
}

std::array<unsigned char, HOTBAR_BYTES> encodeHotbar(const Hotbar& hotbar) {
    std::array<unsigned char, HOTBAR_BYTES> out{};
    out[0] = static_cast<unsigned char>(hotbar.held);
    for (size_t i = 0; i < hotbar.items.size(); ++i) out[1 + i] = hotbar.items[i];
    return out;
}

Hotbar loadHotbar(const std::string& name) {
    // One byte more than a hotbar, so that a longer file is seen for what it is.
    const std::vector<unsigned char> bytes = readWholeFile((name + HOTBAR_SUFFIX).c_str(), HOTBAR_BYTES + 1);
    return parseHotbar(bytes.data(), bytes.size()).value_or(Hotbar{});
}

bool saveHotbar(const std::string& name, const Hotbar& hotbar) {
    const std::array<unsigned char, HOTBAR_BYTES> bytes = encodeHotbar(hotbar);
    return writeFile((name + HOTBAR_SUFFIX).c_str(), bytes.data(), bytes.size());
}

}  // namespace kw
