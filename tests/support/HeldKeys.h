// What the frame hands a state for held keys, made from key codes: the
// menu's fifteen flags and the actions the game's own bindings give, so a
// test holds "w" and the scene both sees w and walks forward.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

#include "Framework/Input.h"
#include "Framework/KeyBindings.h"

namespace kwtest {

// Key codes of the flags that are set, then every action they are bound to.
inline kw::HeldActions heldByDefault(const kw::KeyFlags& keys, std::initializer_list<int32_t> more = {}) {
    std::array<uint8_t, kw::KEY_CODE_LIMIT> state{};
    for (int i = 0; i < kw::KeyFlags::COUNT; ++i)
        if (keys[i]) state[size_t(kw::KEY_CODES[i])] = 1;
    for (int32_t key : more) state[size_t(key)] = 1;
    return kw::heldActions(state.data(), kw::KEY_CODE_LIMIT, kw::KeyBindings::defaults());
}

}  // namespace kwtest
