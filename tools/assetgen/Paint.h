// The painting model shared by every cell painter: a cell is a function
// from texel coordinates (x right, y down, 0..16 inside a cell) to a colour,
// sampled once per output pixel. The plain packs sample at texel centres;
// the high-definition pack samples four times per texel along each axis, so
// finer noise octaves and thinner edges show up there as real detail.
// This module does not know which cell holds what (see TexturePack).
#pragma once

#include <functional>

#include "Color.h"
#include "Image.h"

namespace kw {

enum class Pack { Classic, Space, Hidef };

struct Ctx {
    Pack pack = Pack::Classic;
    int scale = 1;  // output pixels per texel

    bool space() const { return pack == Pack::Space; }
    bool fine() const { return scale > 1; }
    // Finest noise lattice (cells per 16 texels) worth painting.
    int maxFreq() const { return 16 * scale; }
    // One output pixel, in texels.
    float pixel() const { return 1.0f / static_cast<float>(scale); }
};

using Shader = std::function<Rgba(float x, float y)>;

// Fills a rectangle given in texels; the shader sees coordinates relative to
// the rectangle's top-left corner.
void paintRect(Image& img, const Ctx& ctx, int texelX, int texelY, int texelW, int texelH, const Shader& shader);
// Cell (row, column) of the 16 x 16 grid.
void paintCell(Image& img, const Ctx& ctx, int row, int col, const Shader& shader);

// Brightness of a height field lit from the top left (a fixed light for the
// whole pack); 1 on flat ground. `height` is in texels.
float relief(const std::function<float(float, float)>& height, float x, float y, float eps);

// Light and shadow on the rim of a raised rectangle: lit on its top and left
// edges, shadowed on its bottom and right, `width` texels wide.
float bevel(float lx, float ly, float w, float h, float width, float strength);

// Brings a coordinate into 0..16. Patterns laid out on a grid (boards,
// bricks, bevelled blocks) call it first, so texels outside a cell repeat
// the cell; noise needs no help, it repeats by itself.
float wrap16(float v);

// Distance from a point to a segment, for strokes in sprites.
float segDist(float px, float py, float ax, float ay, float bx, float by);

}  // namespace kw
