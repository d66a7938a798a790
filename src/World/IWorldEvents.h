// What a world's simulation reports besides its state, for whoever shows it:
// the clouds of broken cells, the sounds, and the acting player's hand.
// Reported at once, inside the call that caused them.
#pragma once

#include <cstdint>

#include "Core/SoundId.h"
#include "World/BurstCloud.h"

namespace kw {

class IWorldEvents {
public:
    virtual ~IWorldEvents() = default;
    // A cell broke into a cloud.
    virtual void burst(const BurstCloud& cloud) = 0;
    virtual void sound(SoundId id) = 0;
    // The acting player's hand swings (a dig) or dips (a put).
    virtual void swing() = 0;
    virtual void put() = 0;
};

}  // namespace kw
