// Which input scheme the inputMethod setting builds: 0, 4 and any unknown
// value the stick scheme, 1 the same mirrored, 2 the drag scheme with a
// stick, 5 with the pad, 3 the pointer scheme.
#pragma once

#include <cstdint>
#include <memory>

#include "States/InputMethod.h"

namespace kw {

std::unique_ptr<InputMethod> createInputMethod(int32_t setting, IScenePresses* scene, int32_t hudScale,
                                               PlayerControl* movement, Camera* camera);

}  // namespace kw
