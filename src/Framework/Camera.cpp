/*
 * Builds the projection and view matrices, maps points between window and world, and tests boxes
 * against the view volume. Movement and turning change only the position and the axes; updateView
 * then turns these into the view matrix, and Frustum::update takes its planes from both matrices.
 * They must run in that order after a change, or drawing and culling work from the old view. The
 * window size is read from the shared scrW and scrH, so updateProjection is also needed after a
 * resize.
 */
#include "Framework/Camera.h"

#include <cmath>

#include "Framework/AppGlobals.h"

namespace kw {

// Scales and shifts the box to -1..1 on each axis: with l = 0 and r = 800, x = 400 lands on 0.
// Opposite sides must differ, as their distance is a divisor.
Mat4x4 orthographic(float l, float r, float b, float t, float n, float f) {
    Mat4x4 m;
    m.set(0, 0, 2.0f / (r - l));
    m.set(1, 1, 2.0f / (t - b));
    m.set(2, 2, -2.0f / (f - n));
    m.set(0, 3, -(r + l) / (r - l));
    m.set(1, 3, -(t + b) / (t - b));
    m.set(2, 3, -(f + n) / (f - n));
    m.set(3, 3, 1.0f);
    return m;
}

OrthoCamera::OrthoCamera() {
    projection = orthographic(0.0f, static_cast<float>(scrW), 0.0f, static_cast<float>(scrH), -1.0f, 100.0f);
    view = IDENTITY;
}

// right is taken from the cross product as it is, so forward and up should be perpendicular unit
// vectors. The frustum's planes are not computed here; Frustum::update has to run before the first
// box test.
Camera::Camera(float fov_, const Vec3& position_, const Vec3& forward_, const Vec3& up_)
    : position(position_),
      up(up_),
      forward(forward_),
      right(forward_.cross(up_)),
      fov(fov_),
      frustum(std::make_unique<Frustum>(this)) {
    updateProjection();
    updateView();
}

Camera::~Camera() = default;

void Camera::updateProjection() {
    const float aspect = static_cast<float>(scrW) / static_cast<float>(scrH);
    const float nearZ = 0.01f, farZ = 1024.0f;
    // A fov of 40 gives g = 1 / 0.839 = 1.19; at 800 by 480 the horizontal scale is that over
    // 1.667, about 0.715.
    const float g = 1.0f / std::tan(fov * 3.1415927f / 180.0f);
    projection.set(0, 0, g / aspect);
    projection.set(1, 1, g);
    projection.set(2, 2, (farZ + nearZ) / (nearZ - farZ));
    projection.set(3, 2, -1.0f);
    projection.set(2, 3, 2.0f * farZ * nearZ / (nearZ - farZ));
}

// Moves the world by minus the position first, then turns it onto the camera's axes. Forward is
// negated because OpenGL's eye space looks down -z.
void Camera::updateView() {
    Mat4x4 t = IDENTITY;
    t.set(0, 3, -position.x);
    t.set(1, 3, -position.y);
    t.set(2, 3, -position.z);
    Mat4x4 r;
    for (int c = 0; c < 3; ++c) {
        r.set(0, c, right[c]);
        r.set(1, c, up[c]);
        r.set(2, c, -forward[c]);
    }
    r.set(3, 3, 1.0f);
    view = r.multiply(t);
}

void Camera::setPosition(const Vec3& p) {
    position = p;
    notifyObservers(p);
}

void Camera::lookAt(const Vec3& eye, const Vec3& target) {
    forward = (target - eye).normalized();
    // Looking straight up or down would make this cross product zero, with no direction to
    // normalize.
    right = forward.cross(WORLD_UP).normalized();
    up = right.cross(forward);
    // The same turn about the vertical that rotate() would have added up.
    yaw = std::atan2(forward.x, forward.z);
    // Comes last, so observers that are told of the move find the new axes already in place.
    setPosition(eye);
}

void Camera::moveUp(float d) { setPosition(position + WORLD_UP * d); }

void Camera::moveDown(float d) { setPosition(position - WORLD_UP * d); }

void Camera::rotate(const Vec3& axis, float angle) {
    if (axis.x == 0.0f && axis.y == 1.0f && axis.z == 0.0f) yaw += angle;
    // up is turned first as a trial: if it tips over, it is restored and forward and right have
    // not moved yet, so the three still agree.
    const Vec3 savedUp = up;
    up.rotateAround(axis, angle);
    if (up.y < 0.0f) {
        up = savedUp;
        return;
    }
    forward.rotateAround(axis, angle);
    right = forward.cross(up).normalized();
}

bool Camera::unproject(float wx, float wy, float wz, Vec3& out) const {
    Mat4x4 m = projection.multiply(view);
    if (!m.invert()) return false;
    const float vx = 0.0f, vy = 0.0f;
    const float vw = static_cast<float>(scrW), vh = static_cast<float>(scrH);
    // Window and depth values become -1..1: x = 200 in a window 800 wide gives -0.5.
    Vec4 n((wx - vx) / vw * 2.0f - 1.0f, (wy - vy) / vh * 2.0f - 1.0f, wz * 2.0f - 1.0f, 1.0f);
    Vec4 r = m.transform(n);
    if (r.w == 0.0f) return false;
    out = Vec3(r.x / r.w, r.y / r.w, r.z / r.w);
    return true;
}

// Depth 0 is the near plane and depth 1 the far one, so the ray starts on the near plane, not at
// the eye.
Ray Camera::pickRay(float x, float y) const {
    Vec3 origin, farPoint;
    unproject(x, y, 0.0f, origin);
    unproject(x, y, 1.0f, farPoint);
    return Ray(origin, (farPoint - origin).normalized());
}

void Camera::project(const Vec4& p, Vec3& out) const {
    Vec4 r = projection.multiply(view).transform(p);
    if (r.w == 0.0f) return;
    r.x /= r.w;
    r.y /= r.w;
    r.z /= r.w;
    const float vw = static_cast<float>(scrW), vh = static_cast<float>(scrH);
    out.x = 0.0f + (1.0f + r.x) * vw / 2.0f;
    out.y = 0.0f + (1.0f + r.y) * vh / 2.0f;
    out.z = (1.0f + r.z) / 2.0f;
}

namespace {
Plane rowPlane(const Mat4x4& m, int i) { return Plane(m.get(i, 0), m.get(i, 1), m.get(i, 2), m.get(i, 3)); }
Plane addPlanes(const Plane& p, const Plane& q, float sign) {
    return Plane(p.a + sign * q.a, p.b + sign * q.b, p.c + sign * q.c, p.d + sign * q.d);
}
}  // namespace

// A point is inside when its clip x, y and z lie between -w and w. Each such condition is the
// matrix's last row plus or minus another row: x >= -w gives r3 + r0 for the left plane.
void Frustum::update() {
    const Mat4x4 m = camera->projection.multiply(camera->view);
    const Plane r0 = rowPlane(m, 0), r1 = rowPlane(m, 1), r2 = rowPlane(m, 2), r3 = rowPlane(m, 3);
    left = addPlanes(r3, r0, 1.0f);
    right = addPlanes(r3, r0, -1.0f);
    bottom = addPlanes(r3, r1, 1.0f);
    top = addPlanes(r3, r1, -1.0f);
    near = addPlanes(r3, r2, 1.0f);
    far = addPlanes(r3, r2, -1.0f);
    // Scales each plane to a unit normal, so that its equation yields true distances.
    for (Plane* p : {&left, &right, &bottom, &top, &near, &far}) p->normalize();
}

bool Frustum::isBoxVisible(const BoundingBox& b) const {
    const Vec3 corners[8] = {{b.min.x, b.max.y, b.max.z}, {b.min.x, b.min.y, b.max.z}, {b.max.x, b.min.y, b.max.z},
                             {b.max.x, b.max.y, b.max.z}, {b.max.x, b.max.y, b.min.z}, {b.max.x, b.min.y, b.min.z},
                             {b.min.x, b.min.y, b.min.z}, {b.min.x, b.max.y, b.min.z}};
    // One corner that is not outside settles a plane. A box beyond an edge of the view, with no
    // single plane excluding it, still counts as visible.
    for (const Plane* p : {&left, &right, &bottom, &top, &near, &far}) {
        bool allOutside = true;
        for (const Vec3& c : corners)
            if (!p->isOutside(c)) {
                allOutside = false;
                break;
            }
        if (allOutside) return false;
    }
    return true;
}

}  // namespace kw
