// The stick scheme for a pointer: sticks as in DefaultIM, but a press
// elsewhere clicks on the world at once, once per press.
#pragma once

#include "States/InputMethod.h"

namespace kw {

class PcIM : public InputMethod {
public:
    PcIM(IScenePresses* scene, int32_t hudScale, PlayerControl* movement, Camera* camera);
    ~PcIM() override = default;

    bool releaseAction() override;
    bool moveInput(int32_t x, int32_t y, uint32_t frameMs) override;
    bool lookInput(int32_t x, int32_t y) override;
    void tapInput(int32_t x, int32_t y) override;

private:
    bool clicked = false;
};

}  // namespace kw
