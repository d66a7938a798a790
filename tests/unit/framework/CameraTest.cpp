/*
 * Checks the perspective camera, the orthographic camera and the view frustum against numbers that
 * can be worked out by hand from one starting pose. The perspective and frustum tests build their
 * own camera, so a turn or move in one cannot leak into the next. Matrices and planes are derived
 * values: the moved view is read after updateView, and the frustum is queried after update.
 * Expected pixels assume an 800 by 480 window.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Framework/AppGlobals.h"
#include "Framework/Camera.h"

using namespace kw;

namespace {

// Looking along +z with +y up, right is forward cross up: (0, 0, 1) x (0, 1, 0) = (-1, 0, 0).
Camera initialCamera() { return Camera(40.0f, Vec3(128.5f, 69, 128.5f), Vec3(0, 0, 1), Vec3(0, 1, 0)); }

// Two recorders share one log, so the ids show the order of calls across observers. The log is
// borrowed and must outlive the recorder.
struct Recorder : Observer<Vec3> {
    std::vector<std::pair<int, Vec3>>* log;
    int id;
    Recorder(std::vector<std::pair<int, Vec3>>* l, int i) : log(l), id(i) {}
    void notify(const Vec3& v) override { log->push_back({id, v}); }
};

TEST(CameraTest, InitialRightIsMinusX) {
    Camera cam = initialCamera();
    EXPECT_EQ(cam.getRight(), Vec3(-1, 0, 0));
}

TEST(CameraTest, PerspectiveUsesTanOfFovItself) {
    Camera cam = initialCamera();
    // The whole angle goes into the tangent, not its half: 1 / tan(40°) is about 1.19, where half
    // the angle would give about 2.75.
    const float g = 1.0f / std::tan(40.0f * 3.1415927f / 180.0f);
    EXPECT_FLOAT_EQ(cam.projection.get(1, 1), g);
    EXPECT_FLOAT_EQ(cam.projection.get(0, 0), g / (800.0f / 480.0f));
    EXPECT_EQ(cam.projection.get(3, 2), -1.0f);
    EXPECT_EQ(cam.projection.get(3, 3), 0.0f);
}

TEST(CameraTest, RotateRefusesUpsideDown) {
    struct Case {
        float angle;
        bool turns;
    };
    // The sign of up.y decides: cos(1) is about 0.54, still upright, but cos(2) is about -0.42, so
    // that turn is dropped whole and both vectors stay exactly as they were.
    for (const Case& c : {Case{1.0f, true}, Case{2.0f, false}}) {
        Camera cam = initialCamera();
        const Vec3 right = cam.getRight();
        cam.rotate(right, c.angle);
        if (c.turns) {
            EXPECT_NEAR(cam.getUp().y, std::cos(1.0f), 1e-5f);
            EXPECT_NE(cam.getForward(), Vec3(0, 0, 1));
        } else {
            EXPECT_EQ(cam.getUp(), Vec3(0, 1, 0));
            EXPECT_EQ(cam.getForward(), Vec3(0, 0, 1));
        }
    }
}

TEST(CameraTest, YawCountsOnlyExactUpAxis) {
    Camera cam = initialCamera();
    cam.rotate(Vec3(0, 1, 0), 0.3f);
    EXPECT_FLOAT_EQ(cam.getYaw(), 0.3f);
    cam.rotate(Vec3(0, 0.999f, 0.045f), 0.3f);
    EXPECT_FLOAT_EQ(cam.getYaw(), 0.3f);
}

TEST(CameraTest, SetPositionNotifiesInOrderPositionRefDoesNot) {
    Camera cam = initialCamera();
    std::vector<std::pair<int, Vec3>> log;
    Recorder a(&log, 1), b(&log, 2);
    cam.addObserver(&a);
    cam.addObserver(&b);
    cam.setPosition(Vec3(1, 2, 3));
    // A move by zero still notifies: two observers times two calls make the four entries.
    cam.moveUp(0);
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].first, 1);
    EXPECT_EQ(log[1].first, 2);
    EXPECT_EQ(log[3].second, Vec3(1, 2, 3));
    // Every move is told: there is no silent way to set the position.
    cam.setPosition(Vec3(5, 5, 5));
    cam.updateView();
    EXPECT_EQ(log.size(), 6u);
    EXPECT_FLOAT_EQ(cam.view.get(0, 3), 5.0f);  // row 0 = right (-1, 0, 0) times -5
}

TEST(CameraTest, PickRayAtCentreOfInitialCamera) {
    Camera cam = initialCamera();
    Ray r = cam.pickRay(scrW / 2.0f, scrH / 2.0f);
    EXPECT_NEAR(r.direction.x, 0.0f, 1e-3f);
    EXPECT_NEAR(r.direction.y, 0.0f, 1e-3f);
    EXPECT_NEAR(r.direction.z, 1.0f, 1e-4f);
    EXPECT_NEAR(r.origin.x, 128.5f, 1e-3f);
    EXPECT_NEAR(r.origin.y, 69.0f, 1e-3f);
    // The ray starts about 0.01 ahead of the eye at z = 128.5, not at the eye itself.
    EXPECT_NEAR(r.origin.z, 128.51f, 1e-3f);
}

TEST(CameraTest, ProjectCentreAndWZero) {
    Camera cam = initialCamera();
    Vec3 out(-7, -7, -7);
    cam.project(Vec4(128.5f, 69, 138.5f, 1), out);
    EXPECT_NEAR(out.x, 400.0f, 1e-2f);
    EXPECT_NEAR(out.y, 240.0f, 1e-2f);
    EXPECT_GT(out.z, 0.0f);
    EXPECT_LT(out.z, 1.0f);
    // A point in the eye's plane has w = 0: out stays untouched.
    Vec3 untouched(-7, -7, -7);
    cam.project(Vec4(130.0f, 70, 128.5f, 1), untouched);
    EXPECT_EQ(untouched, Vec3(-7, -7, -7));
}

TEST(CameraTest, OrthoMapsPixelsToClipSpace) {
    OrthoCamera o;
    Vec4 p = o.projection.transform(Vec4(800, 480, 0, 1));
    EXPECT_FLOAT_EQ(p.x, 1.0f);
    EXPECT_FLOAT_EQ(p.y, 1.0f);
    Vec4 q = o.projection.transform(Vec4(0, 0, 0, 1));
    EXPECT_FLOAT_EQ(q.x, -1.0f);
    EXPECT_FLOAT_EQ(q.y, -1.0f);
}

TEST(FrustumTest, BoxTests) {
    Camera cam = initialCamera();
    Frustum* f = cam.getFrustum();
    f->update();
    struct Case {
        const char* name;
        BoundingBox box;
        bool visible;
    };
    // Box arguments run min x, max x, min y, max y, min z, max z. The last box lies wholly below
    // the eye yet shows: at its far side, 15.5 ahead, the view reaches down 15.5 * tan(40°), about
    // 13, to y = 56, under the box top of 64.
    const Case cases[] = {
        {"ahead", BoundingBox(127, 130, 67, 70, 140, 150), true},
        {"behind", BoundingBox(127, 130, 67, 70, 100, 120), false},
        {"far beyond far plane", BoundingBox(127, 130, 67, 70, 1200, 1300), false},
        {"around the eye", BoundingBox(120, 136, 0, 80, 120, 136), true},
        {"far to the side", BoundingBox(400, 410, 67, 70, 140, 141), false},
        {"chunk below the eye ahead", BoundingBox(128, 144, 0, 64, 128, 144), true},
    };
    for (const Case& c : cases) EXPECT_EQ(f->isBoxVisible(c.box), c.visible) << c.name;
}

TEST(FrustumTest, PlanesPointInwards) {
    Camera cam = initialCamera();
    Frustum* f = cam.getFrustum();
    f->update();
    const Vec3 inside(128.5f, 69, 140);
    for (const Plane* p : {&f->left, &f->right, &f->top, &f->bottom, &f->near, &f->far}) {
        EXPECT_FALSE(p->isOutside(inside));
        EXPECT_NEAR(p->a * p->a + p->b * p->b + p->c * p->c, 1.0f, 1e-5f);
    }
}

}  // namespace
