#include "World/RailManager.h"

#include <cmath>
#include <vector>

#include "World/Entity.h"
#include "World/Terrain.h"

namespace kw {

namespace {

// The texture cell column all rail pictures share.
constexpr int32_t RAIL_CELL_COLUMN = 10;
// Friction per frame, whatever the frame's length.
constexpr float CART_FRICTION = 0.97f;
// The cart sits this far above the cell it stands in.
constexpr float CART_LIFT = 0.2f;

int64_t orderKey(const BlockPos& p) { return int64_t(p.x) * 16384 + int64_t(p.y) * 256 + int64_t(p.z); }

}  // namespace

// Inside the world the key alone orders the rails; outside it (the neighbour
// queries of border rails ask at -1 and 256) different cells can share a key,
// so ties fall back to x, y, z and no cell ever stands in for another.
bool RailManager::PosOrder::operator()(const BlockPos& l, const BlockPos& r) const {
    int64_t kl = orderKey(l), kr = orderKey(r);
    if (kl != kr) return kl < kr;
    if (l.x != r.x) return l.x < r.x;
    if (l.y != r.y) return l.y < r.y;
    return l.z < r.z;
}

RailManager::RailManager(Terrain* terrain_) : terrain(terrain_) {
    std::vector<Entity> railEntities = terrain->entitiesOfType(ENTITY_RAIL);
    for (const Entity& e : railEntities) addRail(e.pos());
}

RailManager::~RailManager() = default;

void RailManager::addRail(const BlockPos& pos) { rails.insert(pos); }

bool RailManager::removeRail(const BlockPos& pos) {
    auto it = rails.find(pos);
    if (it == rails.end()) return false;
    bool underCart = pos == railBelowCart();
    rails.erase(it);
    if (rails.empty() || underCart) cartPlaced = false;
    return true;
}

bool RailManager::hasRail(const BlockPos& pos) const { return rails.count(pos) != 0; }

RailShape RailManager::railShape(const BlockPos& pos) const {
    bool w = hasRail(pos.x - 1, pos.y, pos.z);
    bool e = hasRail(pos.x + 1, pos.y, pos.z);
    bool n = hasRail(pos.x, pos.y, pos.z - 1);
    bool s = hasRail(pos.x, pos.y, pos.z + 1);
    if (w && e) return RailShape::StraightX;
    if (n && s) return RailShape::StraightZ;
    if (w && n) return RailShape::CurveWestNorth;
    if (e && n) return RailShape::CurveEastNorth;
    if (s && w) return RailShape::CurveWestSouth;
    if (s && e) return RailShape::CurveEastSouth;
    if (n || s) return RailShape::StraightZ;
    return RailShape::StraightX;
}

void RailManager::railCell(const BlockPos& pos, int32_t& row, int32_t& column) const {
    // Indexed by shape: straight x, straight z, then the four curves.
    static const int32_t ROWS[6] = {3, 2, 6, 5, 7, 4};
    row = ROWS[static_cast<int32_t>(railShape(pos))];
    column = RAIL_CELL_COLUMN;
}

void RailManager::placeCart(const BlockPos& cell) {
    cartPos = Vec3(float(cell.x), float(cell.y) + CART_LIFT, float(cell.z));
    cartAngle = 0;
    cartPlaced = true;
    if (railShape(railBelowCart()) == RailShape::StraightZ) cartAngle = 90;
}

void RailManager::setCartPose(const Vec3& pos, float angle) {
    cartPos = pos;
    prevPos = pos;
    cartAngle = angle;
    cartPlaced = true;
    speed = 0;
    inCurve = false;
}

bool RailManager::isNearCart(const Vec3& p) const {
    if (!cartPlaced || riddenElsewhere) return false;
    Vec3 delta = p - cartPos;
    return delta.length() <= 1.0f;
}

void RailManager::accelerate(float amount) { speed += 0.01f * amount; }

void RailManager::decelerate(float amount) { speed -= 0.01f * amount; }

Vec3 RailManager::moveCart(uint32_t frameMs) {
    float a = speed > 0 ? 1.0f : -1.0f;
    moveAlong(a, float(frameMs) * 0.005f * std::fabs(speed));
    speed *= CART_FRICTION;
    return cartPos;
}

BlockPos RailManager::railBelowCart() const {
    return BlockPos(static_cast<int32_t>(cartPos.x), static_cast<int32_t>(cartPos.y - 0.3f),
                    static_cast<int32_t>(cartPos.z));
}

// A curve is crossed in three moves: a pause that aims the cart (target cell
// and the factors of the new axis), straight steps across the curve cell along
// the old axis, and, once the cell beyond has no rail, a jump into the cell on
// the new axis with a quarter turn.
void RailManager::moveAlong(float a, float b) {
    if (!hasRail(railBelowCart())) {
        if (inCurve) {
            cartPos = curveTarget;
            dirX = curveDirX;
            dirZ = curveDirZ;
            cartAngle += 90;
            inCurve = false;
        } else {
            // Off the rails (a pose from elsewhere): back onto the last rail.
            cartPos = prevPos;
        }
        return;
    }
    RailShape shape = railShape(railBelowCart());
    prevPos = cartPos;
    if (isCurve(shape)) {
        if (inCurve) {
            shape = lastAxis;
        } else {
            startCurve(shape, a);
            return;
        }
    }
    Vec3 next = cartPos;
    if (shape == RailShape::StraightX) {
        next.x += 0.1f * a * dirX * b;
    } else {
        next.z += 0.1f * a * dirZ * b;
    }
    lastAxis = shape;
    // A curve is left by a step off its cell; a straight rail's end stops
    // the cart where it is, however hard it is driven.
    const BlockPos below(static_cast<int32_t>(next.x), static_cast<int32_t>(next.y - 0.3f),
                         static_cast<int32_t>(next.z));
    if (!inCurve && !hasRail(below)) {
        speed = 0;
        return;
    }
    cartPos = next;
}

void RailManager::startCurve(RailShape shape, float a) {
    float x = cartPos.x, z = cartPos.z;
    float cellX = float(static_cast<int32_t>(x)), cellZ = float(static_cast<int32_t>(z));
    // Whether the curve's open end on the new axis lies toward + (+z or +x).
    bool towardPlusZ = shape == RailShape::CurveWestSouth || shape == RailShape::CurveEastSouth;
    bool towardPlusX = shape == RailShape::CurveEastSouth || shape == RailShape::CurveEastNorth;
    curveTarget.y = cartPos.y;
    if (lastAxis == RailShape::StraightX) {
        curveTarget.x = cellX;
        curveTarget.z = towardPlusZ ? z + 1 : z - 1;
        curveDirZ = towardPlusZ ? 1.0f : -1.0f;
    } else {
        curveTarget.x = towardPlusX ? x + 1 : x - 1;
        curveTarget.z = cellZ;
        curveDirX = towardPlusX ? 1.0f : -1.0f;
    }
    curveDirX *= a;
    curveDirZ *= a;
    inCurve = true;
}

void RailManager::buildCartMesh(float* coords, float brightness) {
    // The corners before centring; the cart is 2 long along x, 1 wide, 0.8 high.
    static const float POINTS[12][3] = {
        {-0.5f, 0.8f, 1}, {0, 0, 1}, {0, 0.8f, 1}, {1, 0.8f, 1}, {1, 0, 1}, {1.5f, 0.8f, 1},
        {-0.5f, 0.8f, 0}, {0, 0, 0}, {0, 0.8f, 0}, {1, 0.8f, 0}, {1, 0, 0}, {1.5f, 0.8f, 0},
    };
    struct Corner {
        int point, s, t;
    };
    // Two long side walls, the two slanted end walls, the floor.
    static const Corner TRIANGLES[14][3] = {
        {{0, 0, 0}, {1, 1, 1}, {2, 1, 0}},  {{1, 0, 1}, {3, 1, 0}, {2, 0, 0}},   {{1, 0, 1}, {4, 1, 1}, {3, 1, 0}},
        {{4, 0, 1}, {5, 1, 0}, {3, 0, 0}},  {{8, 1, 0}, {7, 1, 1}, {6, 0, 0}},   {{8, 0, 0}, {9, 1, 0}, {7, 0, 1}},
        {{9, 1, 0}, {10, 1, 1}, {7, 0, 1}}, {{10, 0, 1}, {9, 0, 0}, {11, 1, 0}}, {{6, 0, 0}, {7, 0, 1}, {1, 1, 1}},
        {{6, 0, 0}, {1, 1, 1}, {0, 1, 0}},  {{5, 0, 0}, {4, 0, 1}, {10, 1, 1}},  {{10, 1, 1}, {11, 1, 0}, {5, 0, 0}},
        {{7, 0, 0}, {1, 1, 0}, {4, 1, 1}},  {{4, 1, 1}, {10, 0, 1}, {7, 0, 0}},
    };
    // Texture cell row 5, column 7 of the 16 x 16 map.
    constexpr float U0 = 0.4375f, V0 = 0.3125f, CELL = 0.0625f;
    float* out = coords;
    for (const auto& triangle : TRIANGLES) {
        for (const Corner& c : triangle) {
            const float* p = POINTS[c.point];
            *out++ = p[0] - 0.5f;
            *out++ = p[1];
            *out++ = p[2] - 0.5f;
            *out++ = U0 + CELL * float(c.s);
            *out++ = V0 + CELL * float(c.t);
            for (int k = 0; k < 3; ++k) *out++ = brightness;
            *out++ = 1.0f;
        }
    }
}

}  // namespace kw
