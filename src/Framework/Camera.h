// Cameras. BaseCamera is a view and a projection matrix; OrthoCamera is the
// pixel-exact 2D camera (origin bottom left); Camera is the player's
// perspective camera: it tells its observers when it moves, owns the view
// frustum, and maps between window points and the world.
#pragma once

#include <memory>

#include "Core/Geometry.h"
#include "Core/Mat4x4.h"
#include "Core/Observer.h"
#include "Core/Vec.h"

namespace kw {

class Camera;

class BaseCamera {
public:
    virtual ~BaseCamera() = default;
    Mat4x4 view;
    Mat4x4 projection;
};

class OrthoCamera : public BaseCamera {
public:
    // Left 0, right scrW, bottom 0, top scrH, near -1, far 100: one unit is one pixel.
    OrthoCamera();
    ~OrthoCamera() override = default;
};

Mat4x4 orthographic(float l, float r, float b, float t, float n, float f);

class Frustum {
public:
    explicit Frustum(const Camera* camera) : camera(camera) {}
    // Planes from the camera's current matrices: world space, pointing inwards.
    void update();
    // Conservative: false only when all eight corners are outside one plane.
    bool isBoxVisible(const BoundingBox& box) const;

    Plane left, right, top, bottom, near, far;

private:
    const Camera* camera;
};

class Camera : public Observable<Vec3>, public BaseCamera {
public:
    // fov in degrees; the projection takes tan(fov) itself, so 40 gives an 80 degree view.
    Camera(float fov, const Vec3& position, const Vec3& forward, const Vec3& up);
    ~Camera() override;

    void updateProjection();
    void updateView();
    void setPosition(const Vec3& p);
    void moveUp(float d);
    void moveDown(float d);
    Vec3 getPosition() const { return position; }
    Vec3 getForward() const { return forward; }
    Vec3 getRight() const { return right; }
    Vec3 getUp() const { return up; }
    // Direct access for collision handling; such writes notify nobody.
    // Refuses a turn that would leave up.y below 0 (upside down).
    void rotate(const Vec3& axis, float angle);
    float getYaw() const { return yaw; }
    // The eye at eye, looking at target (not straight above or below it), the
    // view upright; the observers hear of the new position.
    void lookAt(const Vec3& eye, const Vec3& target);
    Frustum* getFrustum() { return frustum.get(); }
    const Frustum* getFrustum() const { return frustum.get(); }

    // Ray through window point (x, y), origin bottom left; direction of unit length.
    Ray pickRay(float x, float y) const;
    // Window position (y from the bottom, z depth 0..1); out untouched when w is 0.
    void project(const Vec4& p, Vec3& out) const;
    // Window point to world; false (out untouched) when it cannot be done.
    bool unproject(float wx, float wy, float wz, Vec3& out) const;

private:
    Vec3 position;
    Vec3 up;
    Vec3 forward;
    Vec3 right;
    float fov;
    float yaw = 0.0f;
    std::unique_ptr<Frustum> frustum;
};

// Loads projection then model-view; leaves GL in model-view mode.
void loadMatrices(const BaseCamera& camera);

}  // namespace kw
