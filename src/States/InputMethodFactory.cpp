/*
 * Maps the setting's number to a newly built scheme, which the caller owns.
 */
#include "States/InputMethodFactory.h"

#include "States/AltIM.h"
#include "States/DefaultIM.h"
#include "States/PcIM.h"

namespace kw {

std::unique_ptr<InputMethod> createInputMethod(int32_t setting, IScenePresses* scene, int32_t hudScale,
                                               PlayerControl* movement, Camera* camera) {
    switch (setting) {
        // The last flag differs by class: for DefaultIM it swaps the sticks, for AltIM it replaces
        // the stick with the pad.
        case 1: return std::make_unique<DefaultIM>(scene, hudScale, movement, camera, true);
        case 2: return std::make_unique<AltIM>(scene, hudScale, movement, camera, false);
        case 3: return std::make_unique<PcIM>(scene, hudScale, movement, camera);
        case 5: return std::make_unique<AltIM>(scene, hudScale, movement, camera, true);
        // Unknown numbers land here too, so the result is never null.
        default: return std::make_unique<DefaultIM>(scene, hudScale, movement, camera, false);
    }
}

}  // namespace kw
