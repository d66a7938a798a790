// What the HUD shows of the animals: a name tag per animal in view, in
// window pixels with the origin at the bottom left. Implemented above.
#pragma once

#include <string>
#include <vector>

namespace kw {

struct AnimalLabel {
    float x = 0, y = 0;
    std::string text;  // at most 64 characters
};

class IAnimalLabels {
public:
    virtual ~IAnimalLabels() = default;
    virtual std::vector<AnimalLabel> labels() const = 0;
};

}  // namespace kw
