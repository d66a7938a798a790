// What a world's simulation reports besides its state, for whoever shows it:
// the clouds of broken cells, the sounds, and the acting player's hand.
// Reported at once, inside the call that caused them: the effects draw
// from the same random generator as the world, in the same order.
#pragma once

#include <cstdint>

#include "Framework/SoundId.h"

namespace kw {

class IWorldEvents {
public:
    virtual ~IWorldEvents() = default;
    // A cell broke: a cloud of texture cell `tile` that falls to floorY.
    virtual void burst(int32_t x, int32_t y, int32_t z, int32_t tile, int32_t floorY) = 0;
    virtual void sound(SoundId id) = 0;
    // The acting player's hand swings (a dig) or dips (a put).
    virtual void swing() = 0;
    virtual void put() = 0;
};

}  // namespace kw
