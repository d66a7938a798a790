#include "World/Movement.h"

#include "World/Entity.h"
#include "World/IMovementWorld.h"
#include "World/Terrain.h"

namespace kw {

namespace {

// A walk step is sign * WALK_RATE * amount * WALK_SCALE units: 0.00375 per ms.
constexpr float WALK_RATE = 0.005f;
constexpr float WALK_SCALE = 0.05f;
constexpr float SNEAK_FACTOR = 0.25f;
// How far in front of the eye a step is tested for walls.
constexpr float PROBE_DISTANCE = 0.3f;
constexpr float GRAVITY = -0.0003f;
constexpr float FALL_SCALE = 0.05f;
constexpr float FALL_GAIN = 0.5f;
constexpr float JUMP_SPEED = 0.08f;
constexpr float JUMP_DECEL = -0.0001f;
// The ground test counts the eye's own cell, so a player standing on flat
// ground measures about 2.5 and one in mid-jump more than 3.
constexpr float JUMP_MAX_HEIGHT = 3.0f;
constexpr float JUMP_MIN_Y = 0.5f;
constexpr float CLIMB_RATE = 0.0001f;
// The step back from a ladder when letting go of it.
constexpr float LADDER_BACKOFF = 0.25f;
// The eye sits this far from the cart's corner while riding.
const Vec3 CART_SEAT(0.5f, 1.5f, 0.5f);
// The eye stays a cell inside the grid's sides and floor.
constexpr float MIN_XZ = 1.0f, MAX_X = TERRAIN_SIZE_X - 1, MAX_Z = TERRAIN_SIZE_Z - 1;
constexpr float MIN_Y = 1.0f, MAX_Y = EYE_MAX_Y;

int32_t trunc(float f) { return static_cast<int32_t>(f); }

float clampTo(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

// How far inside its cell a sneaking player stops at an edge.
constexpr float EDGE_MARGIN = 0.001f;

// The coordinate nearest `want` still inside the cell of `from`.
float edgeOf(float from, float want) {
    const float cell = static_cast<float>(trunc(from));
    return clampTo(want, cell + EDGE_MARGIN, cell + 1.0f - EDGE_MARGIN);
}

}  // namespace

Movement::Movement(PlayerBody* body_, IMovementWorld* world_) : body(body_), world(world_) {
    body->lastPosition = body->position;
}

std::vector<BodyEvent> Movement::takeEvents() {
    std::vector<BodyEvent> out;
    out.swap(events);
    return out;
}

void Movement::walk(int32_t sign, float amount, bool sneak, const Vec3& forward) {
    if (body->riding) {
        if (world->hasCart()) world->driveCart(sign, amount);
        return;
    }
    if (body->climbing) {
        if (sign > 0)
            climbUp(amount);
        else if (sign < 0)
            climbDown(amount);
        return;
    }
    step(forward, sign, sneak, amount);
}

void Movement::strafe(int32_t sign, float amount, bool sneak, const Vec3& right) {
    if (body->climbing || body->riding) return;
    step(right, sign, sneak, amount);
}

void Movement::step(const Vec3& d, int32_t sign, bool sneak, float amount) {
    const Vec3 p = body->position;
    body->lastPosition = p;
    Vec3 v = d;
    if (!body->flying) v.y = 0.0f;
    // Looking straight up or down leaves no horizontal direction, and a zero
    // amount no step: either would turn the position into NaN.
    const float speed = static_cast<float>(sign) * WALK_RATE * amount * WALK_SCALE;
    if (v.lengthSquared() == 0.0f || speed == 0.0f) return;
    v = v.normalized() * speed;
    const Vec3 ahead = p + v.normalized() * PROBE_DISTANCE;
    body->position = p + v * (sneak ? SNEAK_FACTOR : 1.0f);
    const bool blocked = collide(ahead);
    if (sneak && !body->flying && !body->falling && isSupported(p)) keepOverSupport(p);
    if (blocked && !body->flying && world->hasEntities()) grabLadder(ahead);
}

bool Movement::isSupported(const Vec3& p) const {
    return !(world->isFree(p.x, p.y - 2.0f, p.z) && world->isFree(p.x, p.y - 1.0f, p.z));
}

void Movement::keepOverSupport(const Vec3& from) {
    // Each axis on its own, so a step along an edge slides along it; a
    // coordinate that would leave the support stops just inside its cell.
    Vec3& p = body->position;
    const float wantX = p.x, wantZ = p.z;
    p.x = from.x;
    p.z = from.z;
    p.x = wantX;
    if (!isSupported(p)) p.x = edgeOf(from.x, wantX);
    p.z = wantZ;
    if (!isSupported(p)) p.z = edgeOf(from.z, wantZ);
}

bool Movement::collide(const Vec3& q) {
    if (world->isFree(q) && world->isFree(q.x, q.y - 1.0f, q.z)) return false;
    const Vec3& o = body->lastPosition;
    Vec3& p = body->position;
    if (!world->isFree(q.x, o.y, o.z) || !world->isFree(q.x, o.y - 1.0f, o.z)) p.x = o.x;
    if (!world->isFree(o.x, q.y, o.z) || !world->isFree(o.x, q.y - 1.0f, o.z)) p.y = o.y;
    if (!world->isFree(o.x, o.y, q.z) || !world->isFree(o.x, o.y - 1.0f, q.z)) p.z = o.z;
    return true;
}

void Movement::grabLadder(const Vec3& ahead) {
    const int32_t bx = trunc(ahead.x), by = trunc(ahead.y) - 1, bz = trunc(ahead.z);
    const Vec3 p = body->position;
    const int32_t px = trunc(p.x), pz = trunc(p.z);
    for (const Entity& e : world->wallSpritesAt(bx, by, bz)) {
        // Only a ladder on a side face turned towards the player's cell.
        const bool side = e.dir == FACE_POS_Z || e.dir == FACE_NEG_Z || e.dir == FACE_NEG_X || e.dir == FACE_POS_X;
        if (!side) continue;
        const int32_t* out = FACE_OFFSET[e.dir];
        if (bx + out[0] != px || bz + out[2] != pz) continue;
        body->climbing = true;
        body->ladderDir = e.dir;
        body->ladderDx = -out[0];
        body->ladderDz = -out[2];
        return;
    }
}

bool Movement::ladderAhead(int32_t ix, int32_t iy, int32_t iz) const {
    return world->hasWallSprite(ix + body->ladderDx, iy, iz + body->ladderDz, body->ladderDir);
}

void Movement::update(uint32_t frameMs, bool) {
    if (body->riding) {
        if (world->hasCart()) body->position = world->moveCart(frameMs) + CART_SEAT;
        return;
    }
    const Vec3 p = body->position;
    if (world->hasCart() && world->isNearCart(p - WORLD_UP)) {
        boardCart();
        return;
    }
    if (!body->flying && !body->climbing) {
        if (!body->falling && !isSupported(p)) {
            body->falling = true;
            body->gravity = GRAVITY;
            body->fallSpeed = 0.0f;
        }
        if (body->falling && !body->jumping)
            fall(frameMs);
        else if (body->jumping)
            jumpStep(frameMs);
    }
    clampPosition();
}

void Movement::fall(uint32_t frameMs) {
    const float t = static_cast<float>(frameMs);
    const Vec3 p = body->position;
    body->lastPosition = p;
    body->position = p + Vec3(0.0f, body->fallSpeed * t * FALL_SCALE, 0.0f);
    body->fallSpeed += body->gravity * t * FALL_GAIN;
    // The eye goes back to where it was; it is not snapped onto the ground.
    if (collide(body->position - Vec3(0.0f, 0.5f, 0.0f))) {
        body->falling = false;
        body->fallSpeed = 0.0f;
        body->gravity = 0.0f;
        events.push_back(BodyEvent::Landed);
    }
}

void Movement::jumpStep(uint32_t frameMs) {
    const float t = static_cast<float>(frameMs);
    const Vec3 p = body->position;
    body->lastPosition = p;
    body->position = p + Vec3(0.0f, body->jumpSpeed * t * FALL_SCALE, 0.0f);
    body->jumpSpeed += body->jumpDecel * t;
    // Either way the fall started with the jump takes over.
    if (collide(body->position + Vec3(0.0f, 0.5f, 0.0f)) || body->jumpSpeed <= 0.0f) {
        body->jumping = false;
        body->jumpSpeed = 0.0f;
        body->jumpDecel = 0.0f;
    }
}

void Movement::jump(bool force) {
    if (body->riding) {
        leaveCart();
        return;
    }
    if (body->climbing && !force) {
        body->climbing = false;
        body->position.x -= static_cast<float>(body->ladderDx) * LADDER_BACKOFF;
        body->position.z -= static_cast<float>(body->ladderDz) * LADDER_BACKOFF;
    }
    const Vec3 p = body->position;
    const bool nearGround = world->heightAboveGround(trunc(p.x), p.y, trunc(p.z)) < JUMP_MAX_HEIGHT || p.y < JUMP_MIN_Y;
    if (!force && (!nearGround || body->jumping)) return;
    body->jumpDecel = JUMP_DECEL;
    body->jumpSpeed = JUMP_SPEED;
    body->jumping = true;
    body->falling = true;
    body->gravity = GRAVITY;
    body->fallSpeed = 0.0f;
    events.push_back(BodyEvent::Jumped);
}

void Movement::climbUp(float amount) {
    const Vec3 p = body->position;
    const int32_t ix = trunc(p.x), iy = trunc(p.y), iz = trunc(p.z);
    if (!world->isFree(ix, trunc(p.y + 0.25f), iz)) return;
    body->position = p + WORLD_UP * (amount * CLIMB_RATE);
    if (!ladderAhead(ix, iy, iz)) {
        body->climbing = false;
        jump(true);
    }
}

void Movement::climbDown(float amount) {
    const Vec3 p = body->position;
    const int32_t ix = trunc(p.x), iy = trunc(p.y), iz = trunc(p.z);
    body->position = p - WORLD_UP * (amount * CLIMB_RATE);
    if (world->isFree(body->position - Vec3(0.0f, 1.5f, 0.0f)) && ladderAhead(ix, iy, iz)) return;
    body->climbing = false;
    // A quarter unit back from the centre of the player's own cell: the
    // player lets go of the ladder without being set into a neighbouring
    // cell, which may be a wall.
    body->position.x = static_cast<float>(ix) + 0.5f - static_cast<float>(body->ladderDx) * LADDER_BACKOFF;
    body->position.z = static_cast<float>(iz) + 0.5f - static_cast<float>(body->ladderDz) * LADDER_BACKOFF;
}

void Movement::boardCart() {
    body->riding = true;
    events.push_back(BodyEvent::BoardedCart);
    body->position = world->cartPosition() + CART_SEAT;
}

void Movement::leaveCart() {
    body->riding = false;
    const Vec3 o = body->position;
    for (int32_t i = -1; i <= 1; ++i) {
        for (int32_t j = -1; j <= 1; ++j) {
            if (i == 0 && j == 0) continue;
            const Vec3 c = o + Vec3(static_cast<float>(i), 0.0f, static_cast<float>(j));
            // Near the cart as boarding judges it, by the point below the
            // eye: tested at the eye, the first free place lay within
            // boarding reach, and the next frame sat the player back in.
            if (world->isFree(c) && !(world->hasCart() && world->isNearCart(c - WORLD_UP))) {
                body->position = c;
                return;
            }
        }
    }
    body->position = o;
}

void Movement::clampPosition() {
    Vec3& p = body->position;
    p.x = clampTo(p.x, MIN_XZ, MAX_X);
    p.y = clampTo(p.y, MIN_Y, MAX_Y);
    p.z = clampTo(p.z, MIN_XZ, MAX_Z);
}

}  // namespace kw
