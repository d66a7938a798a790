// The stick scheme: walking by the move stick, looking by the look stick
// (or toggling dig and place), and a tap anywhere else clicks on the world
// when the press ends. Built mirrored (sticks swapped) for the left-handed
// setting.
#pragma once

#include "States/InputMethod.h"

namespace kw {

class DefaultIM : public InputMethod {
public:
    DefaultIM(IScenePresses* scene, int32_t hudScale, PlayerControl* movement, Camera* camera, bool opposed);
    ~DefaultIM() override = default;

    bool releaseAction() override;
    bool moveInput(int32_t x, int32_t y, uint32_t frameMs) override;
    bool lookInput(int32_t x, int32_t y) override;
    void tapInput(int32_t x, int32_t y) override;

    bool isOpposed() const { return opposed; }

private:
    bool opposed;
};

}  // namespace kw
