// The terrain generators. Each fills the grid in one pass, writing cells
// directly, and rebuilds the roof table at its end. The order of the random
// draws decides which world a seed gives; keep it when changing anything.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "Core/Random.h"
#include "World/Noise.h"
#include "World/Terrain.h"

namespace kw {

const uint8_t SPHERE_BANDS[16] = {0, 1, 4, 5, 6, 9, 11, 12, 15, 16, 17, 18, 32, 33, 34, 4};

namespace {

// Cells of one column lie a full z-row apart in memory, so the column loops multiply y by this.
constexpr size_t COLUMN_STRIDE = TERRAIN_SIZE_Z;  // one step in y within a column

constexpr int32_t SPHERE_CENTER_X = 128;
constexpr int32_t SPHERE_CENTER_Y = 32;
constexpr int32_t SPHERE_CENTER_Z = 128;
// The shell is 30 < d < 32, compared squared to stay exact.
constexpr int32_t SPHERE_INNER_SQ = 30 * 30;
constexpr int32_t SPHERE_OUTER_SQ = 32 * 32;

constexpr int32_t PYRAMID_ORIGIN = 128;
constexpr int32_t PYRAMID_SIZE = 64;
constexpr uint8_t PYRAMID_BLOCK = 13;

// Noise columns never rise above this; trees must fit below it too.
constexpr int32_t NOISE_MAX_HEIGHT = 32;
constexpr int32_t NOISE_OCTAVES = 5;
constexpr int32_t LOW_FILL_LIMIT = 320;
// Trees are tried at multiples of this. Position 0 is turned away by plantTree's bounds check,
// leaving 10 to 250, so crowns reaching two cells out span 8 to 252. Check that reach against the
// grid's edges when changing the spacing.
constexpr int32_t TREE_SPACING = 10;
constexpr int32_t TREE_MIN_GROUND = 8;

constexpr uint8_t TREE_TRUNK = 10;
constexpr uint8_t TREE_CROWN = 6;
constexpr uint8_t LOW_FILL = 11;
constexpr uint8_t LOW_GROUND = 13;

}  // namespace

// Fills the two lowest layers. The z cells of a row are contiguous, so one memset covers a row.
// These writes bypass setBlock, hence the rebuild at the end.
void Terrain::generateFlat(uint8_t v) {
    clear();
    for (int32_t x = 0; x < TERRAIN_SIZE_X; ++x) {
        std::memset(blocks + cellIndex(x, 0, 0), v, TERRAIN_SIZE_Z);
        std::memset(blocks + cellIndex(x, 1, 0), v, TERRAIN_SIZE_Z);
    }
    rebuildRoofs();
}

void Terrain::generateSphere() {
    uint8_t* cell = blocks;
    for (int32_t x = 0; x < TERRAIN_SIZE_X; ++x) {
        for (int32_t y = 0; y < TERRAIN_SIZE_Y; ++y) {
            for (int32_t z = 0; z < TERRAIN_SIZE_Z; ++z) {
                int32_t dx = x - SPHERE_CENTER_X, dy = y - SPHERE_CENTER_Y, dz = z - SPHERE_CENTER_Z;
                int32_t d2 = dx * dx + dy * dy + dz * dz;
                uint8_t v = 0;
                // The floor never cuts into the shell: at y = 0 the squared distance is at least
                // 32 * 32, which the strict outer limit excludes. The shell itself runs from y = 1
                // to y = 63.
                if (y == 0) {
                    v = 1;
                } else if (d2 > SPHERE_INNER_SQ && d2 < SPHERE_OUTER_SQ) {
                    // The table stores each value less one. At y = 10 the index is 2, the entry is
                    // 4 and the cell becomes 5.
                    v = static_cast<uint8_t>(SPHERE_BANDS[y / 4] + 1);
                }
                *cell++ = v;
            }
        }
    }
    rebuildRoofs();
}

// Builds a hollow pyramid over the flat ground, one surface cell per column. No final rebuild is
// needed: generateFlat leaves the roof table valid and setBlock keeps it so.
void Terrain::generatePyramid() {
    generateFlat(PYRAMID_BLOCK);
    for (int32_t i = 0; i < PYRAMID_SIZE; ++i) {
        for (int32_t j = 0; j < PYRAMID_SIZE; ++j) {
            int32_t x = PYRAMID_ORIGIN + i, z = PYRAMID_ORIGIN + j;
            // Height is the distance to the nearest edge of the square. For i = 5, j = 20 the
            // candidates are 5, 20, 58 and 43, so h = 5; the middle reaches 31.
            int32_t h = std::min({i, j, PYRAMID_SIZE - 1 - i, PYRAMID_SIZE - 1 - j});
            setBlock(x, 0, z, PYRAMID_BLOCK);
            setBlock(x, h, z, PYRAMID_BLOCK);
        }
    }
}

void Terrain::generateRandom(bool tall, GameRandom& random) {
    random.reseed(static_cast<unsigned>(std::time(nullptr)));
    for (int32_t x = 0; x < TERRAIN_SIZE_X; ++x) {
        for (int32_t z = 0; z < TERRAIN_SIZE_Z; ++z) {
            int32_t h = tall ? 31 + random.next() % 5 : random.next() % 5;
            uint8_t* column = blocks + cellIndex(x, 0, z);
            for (int32_t y = 0; y < TERRAIN_SIZE_Y; ++y) {
                // Air is written explicitly because this generator does not clear the grid first.
                // A value is drawn only for cells up to h, so the height of one column shifts the
                // draws of those after it.
                column[y * COLUMN_STRIDE] = y <= h ? static_cast<uint8_t>(random.next() % 64 + 1) : BLOCK_AIR;
            }
        }
    }
    rebuildRoofs();
}

// Picks a block from the relative height r within the column and the absolute heights yn and hn,
// in 32nds. The caller must pass h of at least 1, since r divides by it. One draw always goes to
// the jitter e, and some branches draw more, so reordering the tests changes the world. For y =
// 12, h = 30: yn = 0.375 and r = 0.4, which is past 0.3 + e but within 0.45 + e, giving 26.
uint8_t Terrain::noiseColumnBlock(int32_t y, int32_t h, GameRandom& random) {
    const float r = static_cast<float>(y) / static_cast<float>(h);
    const float yn = static_cast<float>(y) / 32.0f;
    const float hn = static_cast<float>(h) / 32.0f;
    const float e = 0.01f * static_cast<float>(random.next() % 5 - 2);
    if (yn >= 0.3f) {
        if (r <= 0.3f + e) return random.next() % 5 == 0 ? 20 : 34;
        if (r <= 0.45f + e) return 26;
        if (r <= 0.75f + 0.01f * static_cast<float>(random.next() % 8)) {
            return random.next() % 100 == 0 ? 21 : 20;
        }
        if (r <= 0.9f + e) return 2;
        // Columns of height 31 or 32 get this value in their topmost part instead of the usual
        // surface.
        if (NOISE_MAX_HEIGHT - h < 2) return 7;
        if (y == h) return 1;
        return 2;
    }
    // The count goes by cells, not columns: a column of height 1 uses two, so 160 such columns
    // exhaust the limit of 320. Counting continues afterwards, while later cells get LOW_GROUND.
    if (yn <= 0.1f && h <= 1) {
        uint8_t v = lowFillCount < LOW_FILL_LIMIT ? LOW_FILL : LOW_GROUND;
        ++lowFillCount;
        return v;
    }
    if (yn <= 0.2f + e && hn < 0.2f) return random.next() % 5 == 0 ? 36 : LOW_GROUND;
    return e == 0.0f ? 20 : 26;
}

// y is the ground's top cell, and the trunk starts one above it. The highest possible cell is y +
// 8: a trunk of 7 with the cap on top. The first two exits take no draw, so moving the coin toss
// before them would shift the stream.
void Terrain::plantTree(int32_t x, int32_t y, int32_t z, GameRandom& random) {
    if (!inBounds(x - 1, y, z - 1) || !inBounds(x + 1, y + 8, z + 1)) return;
    if (y + 8 >= NOISE_MAX_HEIGHT) return;
    if (random.next() % 2 == 0) return;
    const int32_t t = random.next() % 4 + 4;
    for (int32_t k = 1; k <= t; ++k) setBlock(x, y + k, z, TREE_TRUNK);
    // Lays a 5 x 5 layer without its corners around the trunk, one below the trunk's top. The
    // eight inner neighbours each draw for an extra cell below and above. With y = 10 and t = 4
    // the trunk fills 11 to 14, the wide layer is at 13, the extras at 12 and 14, and the cap at
    // 15.
    for (int32_t dx = -2; dx <= 2; ++dx) {
        for (int32_t dz = -2; dz <= 2; ++dz) {
            if (dx == 0 && dz == 0) continue;
            if ((dx == -2 || dx == 2) && (dz == -2 || dz == 2)) continue;
            setBlock(x + dx, y + t - 1, z + dz, TREE_CROWN);
            if (dx >= -1 && dx <= 1 && dz >= -1 && dz <= 1 && random.next() % 3 != 0) {
                setBlock(x + dx, y + t - 2, z + dz, TREE_CROWN);
                setBlock(x + dx, y + t, z + dz, TREE_CROWN);
            }
        }
    }
    if (random.next() % 5 == 0) return;
    setBlock(x - 1, y + t + 1, z, TREE_CROWN);
    setBlock(x + 1, y + t + 1, z, TREE_CROWN);
    setBlock(x, y + t + 1, z - 1, TREE_CROWN);
    setBlock(x, y + t + 1, z + 1, TREE_CROWN);
    setBlock(x, y + t + 1, z, TREE_CROWN);
}

void Terrain::generateNoise(GameRandom& random) {
    clear();
    random.reseed(static_cast<unsigned>(seed));
    const int32_t s = random.next();
    // The hills' own seed: the next draw, as the first hill sample once took it.
    const int32_t hillSeed = random.next();
    // The first draw sets the character of the whole world: k = 0 gives p = 0.3 and d = 90, k = 9
    // gives p = 0.39 and d = 81. Larger p strengthens the fine octaves, smaller d packs the hills
    // closer.
    const int32_t k = s % 10;
    const float p = 0.3f + 0.01f * static_cast<float>(k);
    const float d = static_cast<float>(90 - k);
    float amplitude[NOISE_OCTAVES];
    // Each octave's sample coordinates depend on i or on j alone, so their
    // cells and cosine weights are worked out once per row and column.
    NoiseAxis axisX[NOISE_OCTAVES][TERRAIN_SIZE_X];
    NoiseAxis axisZ[NOISE_OCTAVES][TERRAIN_SIZE_Z];
    for (int32_t o = 0; o < NOISE_OCTAVES; ++o) {
        amplitude[o] = o == 0 ? 1.0f : amplitude[o - 1] * p;
        const float f = static_cast<float>(1 << o);
        for (int32_t i = 0; i < TERRAIN_SIZE_X; ++i) {
            axisX[o][i] = noiseAxis((static_cast<float>(i) * f) / d);
        }
        for (int32_t j = 0; j < TERRAIN_SIZE_Z; ++j) {
            axisZ[o][j] = noiseAxis((static_cast<float>(j) / d) * f);
        }
    }

    for (int32_t i = 0; i < TERRAIN_SIZE_X; ++i) {
        for (int32_t j = 0; j < TERRAIN_SIZE_Z; ++j) {
            float sum = 0.0f;
            for (int32_t o = 0; o < NOISE_OCTAVES; ++o) {
                sum += noise2D(axisX[o][i], axisZ[o][j], s) * amplitude[o];
            }
            // A noise sum of 0.25 gives 20 before the hill offset. Clamping to at least 1 keeps
            // noiseColumnBlock from dividing by zero.
            int32_t h = hillOffset(i, j, hillSeed) + static_cast<int32_t>(sum * 16.0f + 16.0f);
            if (h > NOISE_MAX_HEIGHT) h = NOISE_MAX_HEIGHT;
            if (h <= 0) h = 1;

            uint8_t* column = blocks + cellIndex(i, 0, j);
            uint8_t b = BLOCK_AIR;
            // With h = 32 the loop ends at y = 31, so y never equals h and such a column never
            // sinks. The sinking test draws before it looks at y, so each cell costs a draw;
            // swapping its conditions would change every world.
            for (int32_t y = 0; y < NOISE_MAX_HEIGHT && y <= h; ++y) {
                b = noiseColumnBlock(y, h, random);
                column[y * COLUMN_STRIDE] = b;
                // Now and then the top cell sinks by one, roughening the surface.
                if (random.next() % 20 == 0 && y == h && y > 1) {
                    column[y * COLUMN_STRIDE] = BLOCK_AIR;
                    column[(y - 1) * COLUMN_STRIDE] = b;
                }
            }
            if (i % TREE_SPACING == 0 && j % TREE_SPACING == 0 && h >= TREE_MIN_GROUND && b != LOW_FILL) {
                plantTree(i, h, j, random);
            }
        }
    }
    // The columns were written past the roof table, and plantTree updated it only for its own
    // cells, so it is not valid until this rebuild.
    rebuildRoofs();
}

}  // namespace kw
