// The other players of a shared world: each a figure as tall as a player's
// body, turned where it looks, with its name above it in the animals' tag
// style. The list comes in each frame; the figures keep no state of their own.
#pragma once

#include <memory>
#include <vector>

#include "Rendering/IAnimalLabels.h"
#include "World/IWorldLink.h"

namespace kw {

class BlockMesh;
class Camera;

class PlayerFigures : public IAnimalLabels {
public:
    explicit PlayerFigures(const Camera* camera);
    ~PlayerFigures() override;

    // Draws the players at the daylight level (texture map bound).
    void draw(const std::vector<OtherPlayer>& players, float daylight);
    // Their names, where they stand on the window.
    std::vector<AnimalLabel> labels() const override;

private:
    const Camera* camera;
    std::vector<OtherPlayer> shown;
    std::unique_ptr<BlockMesh> body;
    std::unique_ptr<BlockMesh> head;
    float meshDaylight = -1.0f;
};

// The labels of several sources as one (the animals and the players).
class JoinedLabels : public IAnimalLabels {
public:
    JoinedLabels(const IAnimalLabels* first, const IAnimalLabels* second) : first(first), second(second) {}
    std::vector<AnimalLabel> labels() const override;

private:
    const IAnimalLabels* first;
    const IAnimalLabels* second;
};

}  // namespace kw
