#include "States/Movement.h"

#include "Framework/Camera.h"
#include "Framework/Sound.h"
#include "Managers/RailManager.h"
#include "World/Entity.h"
#include "World/Terrain.h"

namespace kw {

namespace {

// Radians per unit of turn amount, and per mouse count and millisecond.
constexpr float TURN_RATE = 0.00025f;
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

}  // namespace

Movement::Movement(Camera* camera_, Terrain* terrain_, RailManager* rails_, bool flying_)
    : camera(camera_), terrain(terrain_), rails(rails_), flying(flying_), oldCamPos(camera_->getPosition()) {}

void Movement::walk(int32_t sign, float amount, bool sneak) {
    if (riding) {
        if (!rails) return;
        if (sign > 0)
            rails->accelerate(amount);
        else if (sign < 0)
            rails->decelerate(amount);
        return;
    }
    if (climbing) {
        if (sign > 0)
            climbUp(amount);
        else if (sign < 0)
            climbDown(amount);
        return;
    }
    step(camera->getForward(), sign, sneak, amount);
}

void Movement::strafe(int32_t sign, float amount, bool sneak) {
    if (climbing || riding) return;
    step(camera->getRight(), sign, sneak, amount);
}

void Movement::turn(int32_t sign, float amount) {
    camera->rotate(WORLD_UP, static_cast<float>(sign) * TURN_RATE * amount);
}

void Movement::look(int32_t dx, int32_t dy, uint32_t frameMs) {
    const float t = static_cast<float>(frameMs);
    if (dx < 0) camera->rotate(WORLD_UP, TURN_RATE * static_cast<float>(-dx) * t);
    if (dx > 0) camera->rotate(WORLD_UP, -TURN_RATE * static_cast<float>(dx) * t);
    // Right after the turn, so pitching follows the new heading.
    const Vec3 r = camera->getRight();
    if (dy < 0) camera->rotate(r, TURN_RATE * static_cast<float>(-dy) * t);
    if (dy > 0) camera->rotate(r, -TURN_RATE * static_cast<float>(dy) * t);
}

void Movement::step(const Vec3& d, int32_t sign, bool sneak, float amount) {
    const Vec3 p = camera->getPosition();
    oldCamPos = p;
    Vec3 v = d;
    if (!flying) v.y = 0.0f;
    // Looking straight up or down leaves no horizontal direction, and a zero
    // amount no step: either would turn the position into NaN.
    const float speed = static_cast<float>(sign) * WALK_RATE * amount * WALK_SCALE;
    if (v.lengthSquared() == 0.0f || speed == 0.0f) return;
    v = v.normalized() * speed;
    const Vec3 ahead = p + v.normalized() * PROBE_DISTANCE;
    camera->setPosition(p + v * (sneak ? SNEAK_FACTOR : 1.0f));
    if (!collide(ahead)) return;
    if (!flying && terrain->hasEntities()) grabLadder(ahead);
}

bool Movement::collide(const Vec3& q) {
    if (terrain->isFree(q) && terrain->isFree(q.x, q.y - 1.0f, q.z)) return false;
    const Vec3& o = oldCamPos;
    Vec3& p = camera->positionRef();
    if (!terrain->isFree(q.x, o.y, o.z) || !terrain->isFree(q.x, o.y - 1.0f, o.z)) p.x = o.x;
    if (!terrain->isFree(o.x, q.y, o.z) || !terrain->isFree(o.x, q.y - 1.0f, o.z)) p.y = o.y;
    if (!terrain->isFree(o.x, o.y, q.z) || !terrain->isFree(o.x, o.y - 1.0f, q.z)) p.z = o.z;
    return true;
}

void Movement::grabLadder(const Vec3& ahead) {
    const int32_t bx = trunc(ahead.x), by = trunc(ahead.y) - 1, bz = trunc(ahead.z);
    const Vec3 p = camera->getPosition();
    const int32_t px = trunc(p.x), pz = trunc(p.z);
    for (const Entity& e : terrain->entitiesAt(bx, by, bz, ENTITY_WALL_SPRITE)) {
        // Only a ladder on the face turned towards the player's cell.
        const bool facing =
            (e.dir == FACE_NEG_X && bx == px + 1 && bz == pz) || (e.dir == FACE_POS_X && bx == px - 1 && bz == pz) ||
            (e.dir == FACE_NEG_Z && bx == px && bz == pz + 1) || (e.dir == FACE_POS_Z && bx == px && bz == pz - 1);
        if (!facing) continue;
        climbing = true;
        ladderDir = e.dir;
        ladderDx = e.dir == FACE_NEG_X ? 1 : (e.dir == FACE_POS_X ? -1 : 0);
        ladderDz = e.dir == FACE_NEG_Z ? 1 : (e.dir == FACE_POS_Z ? -1 : 0);
        return;
    }
}

bool Movement::ladderAhead(int32_t ix, int32_t iy, int32_t iz) const {
    return terrain->hasWallSprite(ix + ladderDx, iy, iz + ladderDz, ladderDir);
}

void Movement::update(uint32_t frameMs, bool sneak) {
    if (riding) {
        if (rails) camera->setPosition(rails->moveCart(frameMs) + CART_SEAT);
        return;
    }
    const Vec3 p = camera->getPosition();
    if (rails && rails->isNearCart(p - WORLD_UP)) {
        boardCart();
        return;
    }
    if (!flying && !climbing) {
        if (!falling && terrain->isFree(p.x, p.y - 2.0f, p.z) && terrain->isFree(p.x, p.y - 1.0f, p.z) && !sneak) {
            falling = true;
            gravity = GRAVITY;
            fallSpeed = 0.0f;
        }
        if (falling && !jumping)
            fall(frameMs);
        else if (jumping)
            jumpStep(frameMs);
    }
    clampPosition();
}

void Movement::fall(uint32_t frameMs) {
    const float t = static_cast<float>(frameMs);
    const Vec3 p = camera->getPosition();
    oldCamPos = p;
    camera->setPosition(p + Vec3(0.0f, fallSpeed * t * FALL_SCALE, 0.0f));
    fallSpeed += gravity * t * FALL_GAIN;
    // The eye goes back to where it was; it is not snapped onto the ground.
    if (collide(camera->getPosition() - Vec3(0.0f, 0.5f, 0.0f))) {
        falling = false;
        fallSpeed = 0.0f;
        gravity = 0.0f;
        playSound(SoundId::Fall);
    }
}

void Movement::jumpStep(uint32_t frameMs) {
    const float t = static_cast<float>(frameMs);
    const Vec3 p = camera->getPosition();
    oldCamPos = p;
    camera->setPosition(p + Vec3(0.0f, jumpSpeed * t * FALL_SCALE, 0.0f));
    jumpSpeed += jumpDecel * t;
    // Either way the fall started with the jump takes over.
    if (collide(camera->getPosition() + Vec3(0.0f, 0.5f, 0.0f)) || jumpSpeed <= 0.0f) {
        jumping = false;
        jumpSpeed = 0.0f;
        jumpDecel = 0.0f;
    }
}

void Movement::jump(bool force) {
    if (riding) {
        leaveCart();
        return;
    }
    if (climbing && !force) {
        climbing = false;
        Vec3& p = camera->positionRef();
        p.x -= static_cast<float>(ladderDx) * LADDER_BACKOFF;
        p.z -= static_cast<float>(ladderDz) * LADDER_BACKOFF;
    }
    const Vec3 p = camera->getPosition();
    const bool nearGround =
        terrain->heightAboveGround(trunc(p.x), p.y, trunc(p.z)) < JUMP_MAX_HEIGHT || p.y < JUMP_MIN_Y;
    if (!force && (!nearGround || jumping)) return;
    jumpDecel = JUMP_DECEL;
    jumpSpeed = JUMP_SPEED;
    jumping = true;
    falling = true;
    gravity = GRAVITY;
    fallSpeed = 0.0f;
    playSound(SoundId::Jump);
}

void Movement::climbUp(float amount) {
    const Vec3 p = camera->getPosition();
    const int32_t ix = trunc(p.x), iy = trunc(p.y), iz = trunc(p.z);
    if (!terrain->isFree(ix, trunc(p.y + 0.25f), iz)) return;
    camera->moveUp(amount * CLIMB_RATE);
    if (!ladderAhead(ix, iy, iz)) {
        climbing = false;
        jump(true);
    }
}

void Movement::climbDown(float amount) {
    const Vec3 p = camera->getPosition();
    const int32_t ix = trunc(p.x), iy = trunc(p.y), iz = trunc(p.z);
    camera->moveDown(amount * CLIMB_RATE);
    if (terrain->isFree(camera->getPosition() - Vec3(0.0f, 1.5f, 0.0f)) && ladderAhead(ix, iy, iz)) return;
    climbing = false;
    // A quarter unit back from the centre of the player's own cell: the
    // player lets go of the ladder without being set into a neighbouring
    // cell, which may be a wall.
    Vec3& q = camera->positionRef();
    q.x = static_cast<float>(ix) + 0.5f - static_cast<float>(ladderDx) * LADDER_BACKOFF;
    q.z = static_cast<float>(iz) + 0.5f - static_cast<float>(ladderDz) * LADDER_BACKOFF;
}

void Movement::boardCart() {
    riding = true;
    camera->rotate(WORLD_UP, -camera->getYaw());
    camera->setPosition(rails->getCartPos() + CART_SEAT);
}

void Movement::leaveCart() {
    riding = false;
    const Vec3 o = camera->getPosition();
    for (int32_t i = -1; i <= 1; ++i) {
        for (int32_t j = -1; j <= 1; ++j) {
            if (i == 0 && j == 0) continue;
            const Vec3 c = o + Vec3(static_cast<float>(i), 0.0f, static_cast<float>(j));
            if (terrain->isFree(c) && !(rails && rails->isNearCart(c))) {
                camera->setPosition(c);
                return;
            }
        }
    }
    camera->setPosition(o);
}

void Movement::clampPosition() {
    Vec3& p = camera->positionRef();
    p.x = clampTo(p.x, MIN_XZ, MAX_X);
    p.y = clampTo(p.y, MIN_Y, MAX_Y);
    p.z = clampTo(p.z, MIN_XZ, MAX_Z);
}

}  // namespace kw
