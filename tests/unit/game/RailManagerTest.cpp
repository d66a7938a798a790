// Rail shapes, the cart's placement, its runs along straight rails and
// through curves, and the cart mesh. No GL: drawCart is never called here.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "World/Entity.h"
#include "World/RailManager.h"
#include "World/Terrain.h"

namespace {

using kw::BlockPos;
using kw::RailManager;
using kw::RailShape;
using kw::Vec3;

// Lays rails on layer y: row i of the text is z = i, column j is x = j, '#' a rail.
void layRails(RailManager& rails, int32_t y, std::initializer_list<const char*> rows) {
    int32_t z = 0;
    for (const char* row : rows) {
        for (int32_t x = 0; row[x] != '\0'; ++x)
            if (row[x] == '#') rails.addRail(BlockPos{x, y, z});
        ++z;
    }
}

class RailManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        terrain = std::make_unique<kw::Terrain>(kw::TERRAIN_EMPTY, 0);
        rails = std::make_unique<RailManager>(terrain.get());
    }

    // Holds the backward key (12 ms frames) until done says stop; false when
    // it never does within the frame budget.
    template <typename Done>
    bool driveBackUntil(Done done, int maxFrames = 2000) {
        for (int i = 0; i < maxFrames; ++i) {
            rails->decelerate(180);
            Vec3 p = rails->moveCart(12);
            if (done(p)) return true;
        }
        return false;
    }

    std::unique_ptr<kw::Terrain> terrain;
    std::unique_ptr<RailManager> rails;
};

// --- shapes ---

struct ShapeCase {
    const char* name;
    std::vector<BlockPos> neighbours;  // offsets from the rail at (5, 1, 5)
    int32_t shape;
    int32_t row;
};

const BlockPos W{-1, 0, 0}, E{1, 0, 0}, N{0, 0, -1}, S{0, 0, 1};

TEST_F(RailManagerTest, ShapeAndTextureCellFollowTheNeighbours) {
    const ShapeCase cases[] = {
        {"lone", {}, 0, 3},
        {"west only", {W}, 0, 3},
        {"east only", {E}, 0, 3},
        {"north only", {N}, 1, 2},
        {"south only", {S}, 1, 2},
        {"west and east", {W, E}, 0, 3},
        {"north and south", {N, S}, 1, 2},
        {"west and north", {W, N}, 3, 5},
        {"east and north", {E, N}, 5, 4},
        {"south and west", {S, W}, 2, 6},
        {"south and east", {S, E}, 4, 7},
        {"west, south and east", {W, S, E}, 0, 3},
        {"north, south and west", {N, S, W}, 1, 2},
        {"all four", {W, E, N, S}, 0, 3},
        {"north and south one higher", {{0, 1, -1}, {0, 1, 1}}, 0, 3},
        {"west and north one lower", {{-1, -1, 0}, {0, -1, -1}}, 0, 3},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        RailManager rm(terrain.get());
        BlockPos centre{5, 1, 5};
        rm.addRail(centre);
        for (const BlockPos& d : c.neighbours) rm.addRail(BlockPos{5 + d.x, 1 + d.y, 5 + d.z});
        EXPECT_EQ(static_cast<int32_t>(rm.railShape(centre)), c.shape);
        int32_t row = -1, column = -1;
        rm.railCell(centre, row, column);
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(column, 10);
    }
}

TEST_F(RailManagerTest, CellsOutsideTheWorldAreNotMistakenForRailsInside) {
    // (3, 1, 256) shares its order key with (3, 2, 0), and (3, 2, -1) with
    // (3, 1, 255); in each pair only the cell inside the world is a rail.
    rails->addRail(BlockPos{3, 1, 255});
    rails->addRail(BlockPos{3, 2, 0});
    EXPECT_FALSE(rails->hasRail(3, 1, 256));
    EXPECT_FALSE(rails->hasRail(3, 2, -1));
    EXPECT_EQ(rails->railShape(BlockPos{3, 1, 255}), RailShape::StraightX);
    EXPECT_TRUE(rails->removeRail(BlockPos{3, 2, 0}));
    EXPECT_TRUE(rails->hasRail(3, 1, 255));
}

TEST_F(RailManagerTest, ConstructorCollectsTheRailEntitiesOnly) {
    terrain->addEntity(kw::Entity(2, 1, 2, kw::ENTITY_RAIL, kw::FACE_TOP));
    terrain->addEntity(kw::Entity(7, 3, 9, kw::ENTITY_RAIL, kw::FACE_TOP));
    terrain->addEntity(kw::Entity(3, 1, 3, kw::ENTITY_GLASS, kw::FACE_TOP));
    RailManager rm(terrain.get());
    EXPECT_TRUE(rm.hasRail(2, 1, 2));
    EXPECT_TRUE(rm.hasRail(BlockPos{7, 3, 9}));
    EXPECT_FALSE(rm.hasRail(3, 1, 3));
}

TEST_F(RailManagerTest, AddingTwiceKeepsOneRail) {
    rails->addRail(BlockPos{4, 1, 4});
    rails->addRail(BlockPos{4, 1, 4});
    EXPECT_TRUE(rails->removeRail(BlockPos{4, 1, 4}));
    EXPECT_FALSE(rails->hasRail(4, 1, 4));
    EXPECT_FALSE(rails->removeRail(BlockPos{4, 1, 4}));
}

// --- placing and removing ---

TEST_F(RailManagerTest, CartStandsAcrossOnlyOnRailsAlongZ) {
    layRails(*rails, 1,
             {
                 "..........",
                 ".....#....",  // z 1: along z
                 ".....#....",
                 ".....#....",
                 "..........",
                 "....###...",  // z 5: along x
                 "..........",
                 "...##.....",  // z 7..8: a curve at (3, 7)
                 "...#......",
             });
    struct Case {
        BlockPos cell;
        float angle;
    };
    const Case cases[] = {{{5, 2, 2}, 90}, {{5, 2, 5}, 0}, {{3, 2, 7}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell.z);
        rails->placeCart(c.cell);
        EXPECT_TRUE(rails->isCartPlaced());
        EXPECT_FLOAT_EQ(rails->getCartAngle(), c.angle);
        EXPECT_EQ(rails->getCartPos(), Vec3(float(c.cell.x), float(c.cell.y) + 0.2f, float(c.cell.z)));
    }
}

TEST_F(RailManagerTest, RemovingTheRailUnderTheCartTakesTheCartAway) {
    layRails(*rails, 1, {".....", ".....", ".....", ".....", ".....", ".###."});
    rails->placeCart(BlockPos{2, 2, 5});

    EXPECT_FALSE(rails->removeRail(BlockPos{0, 1, 5}));
    EXPECT_TRUE(rails->isCartPlaced());
    EXPECT_TRUE(rails->removeRail(BlockPos{1, 1, 5}));
    EXPECT_TRUE(rails->isCartPlaced());
    EXPECT_TRUE(rails->removeRail(BlockPos{2, 1, 5}));
    EXPECT_FALSE(rails->isCartPlaced());
    EXPECT_FALSE(rails->hasRail(2, 1, 5));
}

TEST_F(RailManagerTest, RemovingTheLastRailTakesTheCartAway) {
    rails->addRail(BlockPos{5, 1, 5});
    rails->addRail(BlockPos{9, 1, 9});
    rails->placeCart(BlockPos{5, 3, 5});  // one cell too high: stands on no rail
    EXPECT_TRUE(rails->removeRail(BlockPos{5, 1, 5}));
    EXPECT_TRUE(rails->isCartPlaced());
    EXPECT_TRUE(rails->removeRail(BlockPos{9, 1, 9}));
    EXPECT_FALSE(rails->isCartPlaced());
}

TEST_F(RailManagerTest, NearMeansPlacedAndWithinOneUnit) {
    EXPECT_FALSE(rails->isNearCart(Vec3(0, 0, 0)));
    rails->addRail(BlockPos{5, 1, 5});
    rails->placeCart(BlockPos{5, 2, 5});
    EXPECT_TRUE(rails->isNearCart(Vec3(5, 2.2f, 5)));
    EXPECT_TRUE(rails->isNearCart(Vec3(5, 2.2f, 6)));
    EXPECT_TRUE(rails->isNearCart(Vec3(5.5f, 2.7f, 5.5f)));
    EXPECT_FALSE(rails->isNearCart(Vec3(5, 2.2f, 6.01f)));
    EXPECT_FALSE(rails->isNearCart(Vec3(6, 3.2f, 5)));
}

// --- driving ---

TEST_F(RailManagerTest, SpeedLosesThreePercentPerFrameOfAnyLength) {
    for (uint32_t frameMs : {1u, 12u, 2000u}) {
        SCOPED_TRACE(frameMs);
        RailManager rm(terrain.get());
        rm.accelerate(1000);
        EXPECT_FLOAT_EQ(rm.getSpeed(), 10);
        rm.moveCart(frameMs);
        EXPECT_NEAR(rm.getSpeed(), 9.7f, 1e-5);
    }
    rails->decelerate(180);
    EXPECT_FLOAT_EQ(rails->getSpeed(), -1.8f);
}

TEST_F(RailManagerTest, CartRunsAlongStraightRailsAtTheFrameScaledSpeed) {
    layRails(*rails, 1,
             {
                 "..........",
                 "....#.....",
                 "....#.....",
                 "....#.....",
                 "....#.....",
                 ".#######..",
             });
    rails->placeCart(BlockPos{4, 2, 5});
    rails->accelerate(1000);
    Vec3 p = rails->moveCart(12);  // 0.0005 * 12 * 10
    EXPECT_NEAR(p.x, 4.06f, 1e-5);
    EXPECT_FLOAT_EQ(p.z, 5);
    EXPECT_FLOAT_EQ(p.y, 2.2f);

    rails->placeCart(BlockPos{4, 2, 2});
    p = rails->moveCart(100);  // speed 9.7 now
    EXPECT_NEAR(p.z, 2.485f, 1e-5);
    EXPECT_FLOAT_EQ(p.x, 4);
}

// Driven on at a rail's end, the cart stops there and stays: it neither
// steps over the end nor rocks back and forth, whichever way it is driven.
TEST_F(RailManagerTest, CartStopsAtTheEndOfTheTrackAndStaysWhileDriven) {
    struct EndCase {
        const char* name;
        float drive;  // per 12 ms frame: +180 forward (w), -180 back (s)
        bool alongZ;
        float limit;  // the coordinate the cart never passes
    };
    const EndCase cases[] = {
        {"forward along x", 180.0f, false, 8.0f},
        {"back along x", -180.0f, false, 5.0f},
        {"forward along z", 180.0f, true, 8.0f},
        {"back along z", -180.0f, true, 5.0f},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        terrain = std::make_unique<kw::Terrain>(kw::TERRAIN_EMPTY, 0);
        rails = std::make_unique<RailManager>(terrain.get());
        for (int32_t i = 5; i <= 7; ++i) rails->addRail(c.alongZ ? BlockPos{2, 1, i} : BlockPos{i, 1, 2});
        rails->placeCart(c.alongZ ? BlockPos{2, 2, 6} : BlockPos{6, 2, 2});
        std::vector<float> along;
        for (int i = 0; i < 300; ++i) {
            if (c.drive > 0)
                rails->accelerate(c.drive);
            else
                rails->decelerate(-c.drive);
            const Vec3 p = rails->moveCart(12);
            along.push_back(c.alongZ ? p.z : p.x);
            EXPECT_FLOAT_EQ(c.alongZ ? p.x : p.z, 2.0f);
            EXPECT_FLOAT_EQ(p.y, 2.2f);
        }
        for (size_t i = 1; i < along.size(); ++i) {
            if (c.drive > 0) {
                EXPECT_GE(along[i], along[i - 1]) << "frame " << i;
                EXPECT_LT(along[i], c.limit) << "frame " << i;
            } else {
                EXPECT_LE(along[i], along[i - 1]) << "frame " << i;
                EXPECT_GE(along[i], c.limit) << "frame " << i;
            }
        }
        // It got there, and the last hundred frames saw it stand.
        EXPECT_NEAR(along.back(), c.limit, 0.1f);
        for (size_t i = along.size() - 100; i < along.size(); ++i) EXPECT_EQ(along[i], along.back()) << "frame " << i;
        EXPECT_EQ(rails->getSpeed(), 0.0f);
    }
}

struct CurveCase {
    const char* name;
    std::initializer_list<const char*> rows;
    BlockPos start;
    float startAngle;
    bool alongZ;  // the axis the cart leaves the curve on
    float fixed;  // its other coordinate afterwards
    float finalAngle;
};

TEST_F(RailManagerTest, CartTurnsThroughCurvesOntoTheOtherAxis) {
    // The curve at (5, 1, 5) joins +x and +z in both tracks.
    const CurveCase cases[] = {
        {"from +x towards +z",
         {".........", ".........", ".........", ".........", ".........", ".....####", ".....#...", ".....#...",
          ".....#..."},
         {8, 2, 5},
         0,
         true,
         5,
         90},
        {"from +z towards +x",
         {".........", ".........", ".........", ".........", ".........", ".....####", ".....#...", ".....#...",
          ".....#..."},
         {5, 2, 8},
         90,
         false,
         5,
         180},
    };
    for (const CurveCase& c : cases) {
        SCOPED_TRACE(c.name);
        rails = std::make_unique<RailManager>(terrain.get());
        layRails(*rails, 1, c.rows);
        ASSERT_EQ(rails->railShape(BlockPos{5, 1, 5}), RailShape::CurveEastSouth);
        rails->placeCart(c.start);
        ASSERT_FLOAT_EQ(rails->getCartAngle(), c.startAngle);

        // Backwards, away from the start, into the curve and out along the other axis.
        bool out = driveBackUntil([&](const Vec3& p) { return (c.alongZ ? p.z : p.x) >= 7; });
        ASSERT_TRUE(out);
        Vec3 p = rails->getCartPos();
        EXPECT_FLOAT_EQ(c.alongZ ? p.x : p.z, c.fixed);
        EXPECT_FLOAT_EQ(p.y, 2.2f);
        EXPECT_FLOAT_EQ(rails->getCartAngle(), c.finalAngle);
        EXPECT_TRUE(rails->hasRail(BlockPos{int32_t(p.x), 1, int32_t(p.z)}));

        float before = c.alongZ ? p.z : p.x;
        rails->decelerate(180);
        p = rails->moveCart(12);
        EXPECT_GT(c.alongZ ? p.z : p.x, before);  // still running away from the curve
    }
}

TEST_F(RailManagerTest, StandingCartOnACurveStartsItForTheBackwardDirection) {
    layRails(*rails, 1,
             {
                 ".........",
                 ".........",
                 ".........",
                 ".........",
                 ".........",
                 ".....####",
                 ".....#...",
                 ".....#...",
                 ".....#...",
             });
    rails->placeCart(BlockPos{5, 2, 5});
    EXPECT_FLOAT_EQ(rails->getCartAngle(), 0);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(rails->moveCart(12), Vec3(5, 2.2f, 5));

    // Taken as having come along x: backwards it crosses the curve along x and
    // comes out onto the +z branch, running away from the curve.
    ASSERT_TRUE(driveBackUntil([](const Vec3& p) { return p.z >= 7; }));
    Vec3 p = rails->getCartPos();
    EXPECT_FLOAT_EQ(p.x, 5);
    EXPECT_FLOAT_EQ(rails->getCartAngle(), 90);
}

// Every curve, entered from each of its two arms. The curve sits at (5, 1, 5)
// with arms three rails long; the cart starts at the far end of one arm and
// is driven towards the curve (forward towards +x or +z, backward towards -x
// or -z). Pinned: the cell it lands in when it jumps onto the other arm, and
// the way it runs along that arm afterwards.
struct CurveTableCase {
    const char* name;
    int32_t shape;
    std::initializer_list<const char*> rows;
    BlockPos start;
    float startAngle;
    bool forward;        // accelerate (towards +) rather than decelerate (towards -)
    Vec3 landing;        // where the jump onto the other arm puts the cart
    int32_t runX, runZ;  // the sign of its steps along the other arm
};

TEST_F(RailManagerTest, EveryCurveEnteredFromEitherArmLeavesByItsOtherArm) {
    // Curve shapes: 2 joins -x and +z, 3 -x and -z, 4 +x and +z, 5 +x and -z.
    const std::initializer_list<const char*> westSouth = {
        "...........", "...........", "...........", "...........", "...........",
        "..####.....", ".....#.....", ".....#.....", ".....#.....",
    };
    const std::initializer_list<const char*> westNorth = {
        "...........", "...........", ".....#.....", ".....#.....", ".....#.....", "..####.....",
    };
    const std::initializer_list<const char*> eastSouth = {
        "...........", "...........", "...........", "...........", "...........",
        ".....####..", ".....#.....", ".....#.....", ".....#.....",
    };
    const std::initializer_list<const char*> eastNorth = {
        "...........", "...........", ".....#.....", ".....#.....", ".....#.....", ".....####..",
    };
    const CurveTableCase cases[] = {
        {"shape 2 from -x", 2, westSouth, {2, 2, 5}, 0, true, Vec3(5, 2.2f, 6), 0, 1},
        {"shape 2 from +z", 2, westSouth, {5, 2, 8}, 90, false, Vec3(4, 2.2f, 5), -1, 0},
        {"shape 3 from -x", 3, westNorth, {2, 2, 5}, 0, true, Vec3(5, 2.2f, 4), 0, -1},
        {"shape 3 from -z", 3, westNorth, {5, 2, 2}, 90, true, Vec3(4, 2.2f, 5), -1, 0},
        {"shape 4 from +x", 4, eastSouth, {8, 2, 5}, 0, false, Vec3(5, 2.2f, 6), 0, 1},
        {"shape 4 from +z", 4, eastSouth, {5, 2, 8}, 90, false, Vec3(6, 2.2f, 5), 1, 0},
        {"shape 5 from +x", 5, eastNorth, {8, 2, 5}, 0, false, Vec3(5, 2.2f, 4), 0, -1},
        {"shape 5 from -z", 5, eastNorth, {5, 2, 2}, 90, true, Vec3(6, 2.2f, 5), 1, 0},
    };
    for (const CurveTableCase& c : cases) {
        SCOPED_TRACE(c.name);
        rails = std::make_unique<RailManager>(terrain.get());
        layRails(*rails, 1, c.rows);
        ASSERT_EQ(static_cast<int32_t>(rails->railShape(BlockPos{5, 1, 5})), c.shape);
        rails->placeCart(c.start);
        ASSERT_FLOAT_EQ(rails->getCartAngle(), c.startAngle);

        // Along x only z changes at the jump; along z only x does.
        const bool enteredAlongX = c.start.z == 5;
        auto drive = [&] {
            if (c.forward)
                rails->accelerate(180);
            else
                rails->decelerate(180);
            return rails->moveCart(12);
        };
        Vec3 p = rails->getCartPos();
        int frames = 0;
        while ((enteredAlongX ? p.z : p.x) == 5.0f && frames < 2000) {
            p = drive();
            ++frames;
        }
        ASSERT_LT(frames, 2000) << "the cart never left the curve";
        EXPECT_FLOAT_EQ(p.x, c.landing.x);
        EXPECT_FLOAT_EQ(p.y, c.landing.y);
        EXPECT_FLOAT_EQ(p.z, c.landing.z);
        EXPECT_FLOAT_EQ(rails->getCartAngle(), c.startAngle + 90);

        // On along the new arm, away from the curve, and still on rails.
        for (int i = 0; i < 3; ++i) {
            const Vec3 before = p;
            p = drive();
            EXPECT_FLOAT_EQ(p.y, 2.2f);
            if (c.runX == 0) {
                EXPECT_FLOAT_EQ(p.x, c.landing.x);
                EXPECT_GT((p.z - before.z) * float(c.runZ), 0.0f) << "step " << i;
            } else {
                EXPECT_FLOAT_EQ(p.z, c.landing.z);
                EXPECT_GT((p.x - before.x) * float(c.runX), 0.0f) << "step " << i;
            }
            EXPECT_TRUE(rails->hasRail(BlockPos{int32_t(p.x), 1, int32_t(p.z)}));
        }
    }
}

// --- the mesh ---

TEST(CartMesh, WritesFourteenTexturedWhiteTrianglesInsideTheTrough) {
    EXPECT_EQ(kw::CART_MESH_FLOATS, 378);
    std::vector<float> coords(400, std::numeric_limits<float>::quiet_NaN());
    RailManager::buildCartMesh(coords.data(), 1.0f);

    const float first[27] = {
        -1.0f, 0.8f, 0.5f, 0.4375f, 0.3125f, 1,    1,    1,    1,       -0.5f, 0.0f, 0.5f, 0.5f, 0.375f,
        1,     1,    1,    1,       -0.5f,   0.8f, 0.5f, 0.5f, 0.3125f, 1,     1,    1,    1,
    };
    for (int i = 0; i < 27; ++i) EXPECT_FLOAT_EQ(coords[i], first[i]) << "float " << i;
    // The last corner: P7 at the floor's far end.
    const float last[9] = {-0.5f, 0, -0.5f, 0.4375f, 0.3125f, 1, 1, 1, 1};
    for (int i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(coords[369 + i], last[i]) << "float " << 369 + i;

    float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
    for (int v = 0; v < 42; ++v) {
        const float* f = &coords[v * 9];
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::fmin(lo[k], f[k]);
            hi[k] = std::fmax(hi[k], f[k]);
        }
        EXPECT_GE(f[3], 0.4375f);
        EXPECT_LE(f[3], 0.5f);
        EXPECT_GE(f[4], 0.3125f);
        EXPECT_LE(f[4], 0.375f);
        for (int k = 5; k < 9; ++k) EXPECT_EQ(f[k], 1.0f);
    }
    EXPECT_FLOAT_EQ(lo[0], -1);
    EXPECT_FLOAT_EQ(hi[0], 1);
    EXPECT_FLOAT_EQ(lo[1], 0);
    EXPECT_FLOAT_EQ(hi[1], 0.8f);
    EXPECT_FLOAT_EQ(lo[2], -0.5f);
    EXPECT_FLOAT_EQ(hi[2], 0.5f);
    for (int i = 378; i < 400; ++i) EXPECT_TRUE(std::isnan(coords[i])) << "wrote past the end at " << i;
}

// At night the cart darkens with the daylight as the animals do: the colour
// is the level, the alpha stays whole, and nothing else changes.
TEST(CartMesh, TakesTheDaylightInItsColour) {
    std::vector<float> noon(kw::CART_MESH_FLOATS), night(kw::CART_MESH_FLOATS);
    RailManager::buildCartMesh(noon.data(), 1.0f);
    RailManager::buildCartMesh(night.data(), 0.25f);
    for (int v = 0; v < 42; ++v) {
        for (int k = 0; k < 5; ++k) EXPECT_EQ(night[v * 9 + k], noon[v * 9 + k]);
        for (int k = 5; k < 8; ++k) EXPECT_EQ(night[v * 9 + k], 0.25f) << "vertex " << v;
        EXPECT_EQ(night[v * 9 + 8], 1.0f);
    }
}

}  // namespace
