// The fixed-function fog: linear, fastest hint, switched on. The colour and
// range come from the caller (the day/night cycle and the view distance);
// this module only hands them to GL.
#pragma once

namespace kw {

void setLinearFog(float r, float g, float b, float start, float end);

}  // namespace kw
