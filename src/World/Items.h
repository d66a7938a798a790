// The items the player can hold, as the picker numbers them: 0..63 are
// cubes (cell value item + 1); the rest place something other than their
// cube or no cell at all.
#pragma once

#include <cstdint>

namespace kw {

constexpr int32_t ITEM_IGNITER = 45;       // arms the explosives around the target cell
constexpr int32_t ITEM_ANIMAL = 63;        // an animal at the target cell
constexpr int32_t ITEM_ENTITY_FIRST = 64;  // 64..69: entity types 0..5
constexpr int32_t ITEM_GLASS = 66;
constexpr int32_t ITEM_RAIL = 69;
constexpr int32_t ITEM_DOOR = 70;
constexpr int32_t ITEM_CART = 200;
constexpr int32_t ITEM_FENCE = 201;

// The items the picker offers: the 64 cubes (the igniter and the animal
// among them), the six entity items, the door, the cart and the fence. No
// other number is ever held, and a put of one changes nothing.
constexpr bool isPickerItem(int32_t item) {
    return (item >= 0 && item <= ITEM_DOOR) || item == ITEM_CART || item == ITEM_FENCE;
}

}  // namespace kw
