#include "Rendering/Meshes/SectionConnectivity.h"

#include <cstring>

#include "Rendering/Meshes/SightRow.h"

namespace kw {

namespace {

constexpr int N = 16;
constexpr uint16_t FULL_ROW = 0xFFFF;
constexpr unsigned ALL_FACES = (1u << FACE_COUNT) - 1;

// Every cell of `open` in a run (along the row) with a cell of `seeds`:
// Kogge-Stone fills towards higher and lower bits, four steps each.
inline uint16_t fillRuns(uint32_t seeds, uint32_t open) {
    uint32_t up = seeds, p = open;
    up |= p & (up << 1);
    p &= p << 1;
    up |= p & (up << 2);
    p &= p << 2;
    up |= p & (up << 4);
    p &= p << 4;
    up |= p & (up << 8);
    uint32_t down = seeds;
    p = open;
    down |= p & (down >> 1);
    p &= p >> 1;
    down |= p & (down >> 2);
    p &= p >> 2;
    down |= p & (down >> 4);
    p &= p >> 4;
    down |= p & (down >> 8);
    return static_cast<uint16_t>((up | down) & open);
}

// The pairs among a set of faces (bit f for face f).
struct PairTable {
    uint16_t pairs[1 << FACE_COUNT];
    PairTable() {
        for (unsigned set = 0; set < (1u << FACE_COUNT); ++set) {
            uint16_t bits = 0;
            for (int a = 0; a < FACE_COUNT; ++a)
                for (int b = a + 1; b < FACE_COUNT; ++b)
                    if ((set >> a & 1u) && (set >> b & 1u))
                        bits = static_cast<uint16_t>(bits | (1u << facePairBit(a, b)));
            pairs[set] = bits;
        }
    }
};
const PairTable PAIRS;

}  // namespace

uint16_t SectionConnectivity::compute(const uint8_t* blocks, int32_t ySize, int32_t zSize, int32_t x0, int32_t y0,
                                      int32_t z0) {
    const size_t xStride = size_t(ySize) * size_t(zSize);
    uint32_t anyOpen = 0, allOpen = FULL_ROW;
    for (int x = 0; x < N; ++x) {
        const uint8_t* column = blocks + size_t(x0 + x) * xStride + size_t(y0) * size_t(zSize) + size_t(z0);
        for (int y = 0; y < N; ++y) {
            const uint16_t o = openCells(column + size_t(y) * size_t(zSize));
            open[x][y] = o;
            anyOpen |= o;
            allOpen &= o;
        }
    }
    allAir = allOpen == FULL_ROW;
    allSolid = anyOpen == 0;
    if (allSolid) return 0;
    if (allAir) return ALL_FACE_PAIRS;
    std::memset(seen, 0, sizeof seen);

    // A layer at the top or bottom with every cell open is one run of open
    // cells joining its face to the four sides (a section over the ground:
    // air at the top). Then only the opposite face is in question, and a
    // fill from all its open cells at once reaches just the faces it is
    // joined to.
    uint16_t topAll = FULL_ROW, bottomAll = FULL_ROW, topAny = 0, bottomAny = 0;
    for (int x = 0; x < N; ++x) {
        topAll &= open[x][N - 1];
        bottomAll &= open[x][0];
        topAny |= open[x][N - 1];
        bottomAny |= open[x][0];
    }
    if (topAll == FULL_ROW || bottomAll == FULL_ROW) {
        constexpr unsigned SIDES = 1u << FACE_NEG_X | 1u << FACE_POS_X | 1u << FACE_NEG_Z | 1u << FACE_POS_Z;
        const bool openTop = topAll == FULL_ROW;
        const int other = openTop ? 0 : N - 1;
        const unsigned otherFace = 1u << (openTop ? FACE_BOTTOM : FACE_TOP);
        const uint16_t known = PAIRS.pairs[SIDES | (1u << (openTop ? FACE_TOP : FACE_BOTTOM))];
        if ((openTop ? bottomAny : topAny) == 0) return known;
        int top = 0;
        for (int x = 0; x < N; ++x)
            if (open[x][other] != 0) {
                seen[x][other] = open[x][other];
                stack[top++] = Pending{uint8_t(x), uint8_t(other), open[x][other]};
            }
        return static_cast<uint16_t>(known | PAIRS.pairs[fill(top) | otherFace]);
    }

    uint16_t result = 0;
    // Only fills that start on the section's boundary can join two faces.
    for (int x = 0; x < N; ++x) {
        for (int y = 0; y < N; ++y) {
            const bool edgeRow = x == 0 || x == N - 1 || y == 0 || y == N - 1;
            const uint16_t mayStart = edgeRow ? FULL_ROW : uint16_t(0x8001);
            uint16_t starts = static_cast<uint16_t>(open[x][y] & ~seen[x][y] & mayStart);
            while (starts != 0) {
                const uint16_t seed = static_cast<uint16_t>(starts & -starts);
                seen[x][y] = static_cast<uint16_t>(seen[x][y] | seed);
                stack[0] = Pending{uint8_t(x), uint8_t(y), seed};
                const unsigned faces = fill(1);
                // All six faces in one fill: every pair, whatever the rest holds.
                if (faces == ALL_FACES) return ALL_FACE_PAIRS;
                result = static_cast<uint16_t>(result | PAIRS.pairs[faces]);
                if (result == ALL_FACE_PAIRS) return result;
                starts = static_cast<uint16_t>(open[x][y] & ~seen[x][y] & mayStart);
            }
        }
    }
    return result;
}

unsigned SectionConnectivity::fill(int top) {
    unsigned faces = 0;
    while (top > 0) {
        const Pending p = stack[--top];
        const uint16_t cells = fillRuns(p.cells, open[p.x][p.y]);
        seen[p.x][p.y] = static_cast<uint16_t>(seen[p.x][p.y] | cells);
        if (p.x == 0) faces |= 1u << FACE_NEG_X;
        if (p.x == N - 1) faces |= 1u << FACE_POS_X;
        if (p.y == 0) faces |= 1u << FACE_BOTTOM;
        if (p.y == N - 1) faces |= 1u << FACE_TOP;
        if (cells & 0x0001u) faces |= 1u << FACE_NEG_Z;
        if (cells & 0x8000u) faces |= 1u << FACE_POS_Z;
        // Nothing more to learn; what is left unseen is never read.
        if (faces == ALL_FACES) return faces;
        auto spread = [&](int nx, int ny) {
            const uint16_t next = static_cast<uint16_t>(cells & open[nx][ny] & ~seen[nx][ny]);
            if (next == 0) return;
            seen[nx][ny] = static_cast<uint16_t>(seen[nx][ny] | next);
            stack[top++] = Pending{uint8_t(nx), uint8_t(ny), next};
        };
        if (p.x > 0) spread(p.x - 1, p.y);
        if (p.x < N - 1) spread(p.x + 1, p.y);
        if (p.y > 0) spread(p.x, p.y - 1);
        if (p.y < N - 1) spread(p.x, p.y + 1);
    }
    return faces;
}

void SectionConnectivity::opaqueRows(uint16_t out[16][16]) const {
    for (int x = 0; x < N; ++x)
        for (int y = 0; y < N; ++y) out[x][y] = static_cast<uint16_t>(~open[x][y]);
}

}  // namespace kw
