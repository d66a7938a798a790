/*
 * Paints a whole texture map in one pass and returns it as an image. The pack picks the scale in
 * the context, and that context goes to each shader factory and each paint call. The block grid
 * comes first, from a table lookup by row and column; sprites then go to fixed cells, some of them
 * inside that 8 x 8 grid. Font and button come last.
 */
#include "TexturePack.h"

#include "Blocks.h"
#include "Font.h"
#include "Sprites.h"

namespace kw {

Image buildTexturePack(Pack pack) {
    Ctx c;
    c.pack = pack;
    c.scale = pack == Pack::Hidef ? 4 : 1;
    Image map(256 * c.scale, 256 * c.scale);

    for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 8; ++col) {
            Shader s = blockShader(c, row, col);
            // An empty shader means the cell has no block material, so it is left for a sprite or
            // stays transparent.
            if (s) paintCell(map, c, row, col, s);
        }
    }
    paintCell(map, c, 0, 7, crosshair(c));
    paintCell(map, c, 5, 5, igniter(c));
    paintCell(map, c, 5, 6, explosive(c));
    paintCell(map, c, 7, 7, animalFace(c, 0));

    paintCell(map, c, 0, 8, doorUpper(c));
    paintCell(map, c, 1, 8, doorLower(c));
    paintCell(map, c, 2, 8, ladder(c));
    paintCell(map, c, 3, 8, lightSprite(c));
    paintCell(map, c, 4, 8, glassPane(c));
    paintCell(map, c, 5, 8, flower(c));
    paintCell(map, c, 6, 8, plant(c));
    paintCell(map, c, 7, 8, railIcon(c));

    paintCell(map, c, 0, 9, animalBody(c, 0));
    paintCell(map, c, 1, 9, animalBack(c, 0));
    paintCell(map, c, 7, 9, cartIcon(c));

    paintCell(map, c, 2, 10, rail(c, RailPiece::AlongZ));
    paintCell(map, c, 3, 10, rail(c, RailPiece::AlongX));
    paintCell(map, c, 4, 10, rail(c, RailPiece::LeftBottom));
    paintCell(map, c, 5, 10, rail(c, RailPiece::RightBottom));
    paintCell(map, c, 6, 10, rail(c, RailPiece::TopRight));
    paintCell(map, c, 7, 10, rail(c, RailPiece::TopLeft));

    paintCell(map, c, 1, 11, animalFace(c, 1));
    paintCell(map, c, 2, 11, animalBody(c, 1));
    paintCell(map, c, 3, 11, animalBack(c, 1));
    paintCell(map, c, 4, 11, fenceIcon(c));

    paintFont(map, c);
    // Position and size are in unscaled texels, the same for every pack; 160 is ten rows of 16.
    paintRect(map, c, 0, 160, 64, 16, menuButton(c));
    return map;
}

}  // namespace kw
