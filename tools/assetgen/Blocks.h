// Which material fills each block cell (rows 0-7, columns 0-7) in each pack.
// Classic and hidef share the table (hidef only samples finer); space has
// its own palette for the same roles. Cells that are not plain materials
// (crosshair, igniter, explosive, animal face) are left to their painters:
// blockShader returns an empty shader for them.
#pragma once

#include "Paint.h"

namespace kw {

Shader blockShader(const Ctx& c, int row, int col);

}  // namespace kw
