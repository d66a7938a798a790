// The player's nine slots under the number keys: which item each holds and
// which slot is held. Choosing in the picker or picking a block fills the
// held slot. Kept beside a slot world's files in N + ".hotbar": ten bytes,
// the held slot (0..8) and then the nine items (picker numbers). The file is
// outside input: anything but ten bytes of a held slot and nine picker items
// is no hotbar, and the world starts with the new player's one (item 0,
// today's first held item, in every slot; slot 1 held).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace kw {

constexpr int32_t HOTBAR_SLOTS = 9;
constexpr size_t HOTBAR_BYTES = 1 + HOTBAR_SLOTS;
inline constexpr const char* HOTBAR_SUFFIX = ".hotbar";

struct Hotbar {
    std::array<uint8_t, HOTBAR_SLOTS> items{};
    int32_t held = 0;

    uint8_t heldItem() const { return items[size_t(held)]; }
    // Slot 0..8; any other number changes nothing.
    void take(int32_t slot);
    // One wheel notch: +1 the next slot, -1 the one before, round the ends.
    void step(int32_t by);
    // The held slot gets the item (a picker item; others change nothing).
    void fill(int32_t item);
    bool operator==(const Hotbar& o) const { return items == o.items && held == o.held; }
};

std::optional<Hotbar> parseHotbar(const unsigned char* bytes, size_t length);
std::array<unsigned char, HOTBAR_BYTES> encodeHotbar(const Hotbar& hotbar);

// The file N + ".hotbar" of world N; the new player's hotbar without a usable one.
Hotbar loadHotbar(const std::string& name);
// Crash-safe; false (errno tells why) when it could not be written.
bool saveHotbar(const std::string& name, const Hotbar& hotbar);

}  // namespace kw
