// The rails and the one cart. Keeps the set of rail positions (the blocks a
// rail lies on), gives each rail its shape from its neighbours at the same
// height, and moves the cart along the rails (CartView draws it). The rail
// set follows the terrain's rail entities only through addRail and
// removeRail; the caller keeps both in step. Plain logic, no GL.
//
// Start values the rules leave open: lastAxis = 0 (a cart placed on a curve
// before any straight step is taken to have come along x), curveDirX =
// curveDirZ = 1 (a curve end that sets only one factor leaves the other at
// +1, the same as dirX and dirZ at construction).
#pragma once

#include <cstdint>
#include <memory>
#include <set>

#include "Core/Vec.h"
#include "World/IRailShapes.h"

namespace kw {

class Terrain;

// A rail's shape from its neighbours at the same height: straight along an
// axis, or a curve joining the two sides it names. The values are the ones
// the rail rules and their tests number the shapes by.
enum class RailShape : int32_t {
    StraightX = 0,
    StraightZ = 1,
    CurveWestSouth = 2,
    CurveWestNorth = 3,
    CurveEastSouth = 4,
    CurveEastNorth = 5,
};

inline bool isCurve(RailShape s) { return s != RailShape::StraightX && s != RailShape::StraightZ; }

constexpr int32_t CART_MESH_FLOATS = 42 * 9;

class RailManager : public IRailShapes {
public:
    explicit RailManager(Terrain* terrain);
    ~RailManager() override;

    void addRail(const BlockPos& pos);
    // False when pos is no rail. Takes the cart away when it stood on pos or
    // when no rail is left.
    bool removeRail(const BlockPos& pos);
    bool hasRail(const BlockPos& pos) const;
    bool hasRail(int32_t x, int32_t y, int32_t z) const { return hasRail(BlockPos{x, y, z}); }
    RailShape railShape(const BlockPos& pos) const;
    void railCell(const BlockPos& pos, int32_t& row, int32_t& column) const override;

    void placeCart(const BlockPos& cell);
    bool isCartPlaced() const { return cartPlaced; }
    // The cart where another process says it stands (its rider's, its
    // server's), at rest: the ride it was on here ends.
    void setCartPose(const Vec3& pos, float angle);
    void removeCart() { cartPlaced = false; }
    // Someone playing elsewhere rides the cart: nobody here may board it.
    void setRiddenElsewhere(bool ridden) { riddenElsewhere = ridden; }
    bool isRiddenElsewhere() const { return riddenElsewhere; }
    // The cart is placed, nobody elsewhere rides it, and p lies within one
    // unit of its position.
    bool isNearCart(const Vec3& p) const;
    Vec3 getCartPos() const { return cartPos; }
    float getCartAngle() const { return cartAngle; }
    float getSpeed() const { return speed; }
    void accelerate(float amount);
    void decelerate(float amount);
    // One frame of riding: a step along the rails, then friction. Returns the new position.
    Vec3 moveCart(uint32_t frameMs);

    // The cart's 378 floats (position, texture, colour per vertex), lit by
    // brightness (the daylight, 1 at noon) as the other entities are.
    static void buildCartMesh(float* coords, float brightness);

private:
    void moveAlong(float a, float b);
    // Aims the cart at the cell beyond the curve; a is the step's direction.
    void startCurve(RailShape shape, float a);
    BlockPos railBelowCart() const;

    struct PosOrder {
        bool operator()(const BlockPos& l, const BlockPos& r) const;
    };

    Terrain* terrain;
    std::set<BlockPos, PosOrder> rails;
    Vec3 cartPos;
    float cartAngle = 0;
    bool cartPlaced = false;
    bool riddenElsewhere = false;
    float dirX = 1.0f, dirZ = 1.0f;
    float speed = 0;
    RailShape lastAxis = RailShape::StraightX;
    Vec3 prevPos;
    float curveDirX = 1.0f, curveDirZ = 1.0f;
    Vec3 curveTarget;
    bool inCurve = false;
};

}  // namespace kw
