#include "Rendering/BlockExplAnim.h"

#include <GL/glew.h>

#include <cassert>
#include <cstdlib>
#include <ctime>

#include "Framework/Random.h"

namespace kw {

namespace {

constexpr float MAX_SCALE = 1.3f;
constexpr float ROOF_SHADOW = 0.5f;

float particleOffset(int r) { return float(r % 98 + 1) * 0.01f; }

}  // namespace

void buildParticles(int tile, float light, float* out) {
    for (int i = 0; i < PARTICLE_COUNT; ++i) {
        const float fa = particleOffset(gameRand());
        const float fb = particleOffset(gameRand());
        const float fc = particleOffset(gameRand());
        float* o = out + i * 9;
        o[0] = fa - 0.5f;
        o[1] = fb - 0.5f;
        o[2] = fc - 0.5f;
        const int column = tile % 8;
        const int row = tile / 8;
        o[3] = (float(column) + fa) / 16.0f;
        o[4] = (float(row) + fc) / 16.0f;
        o[5] = o[6] = o[7] = light;
        o[8] = 1.0f;
    }
}

CloudPose cloudPoseAt(int32_t y, float phase) {
    CloudPose p;
    p.scale = 1.0f + 0.4f * phase;
    if (p.scale > MAX_SCALE) p.scale = MAX_SCALE;
    p.lift = 0.25f - 0.2f * phase * phase;
    p.centreY = float(y) + p.lift + 0.5f;
    return p;
}

BlockExplAnim::BlockExplAnim(int32_t x_, int32_t y_, int32_t z_, int tile, int32_t floorY_, float daylight,
                             const VertexComponents& components, const Terrain* terrain)
    : Animation(0), x(x_), y(y_), z(z_), points(components, true), floorY(floorY_) {
    const int cpv = points.getStorage().getFloatsPerVertex();
    assert(cpv == 9);
    (void)cpv;
    const float light = daylight * (terrain->isUnderRoof(x, y, z) ? ROOF_SHADOW : 1.0f);
    float floats[PARTICLE_FLOATS];
    buildParticles(tile, light, floats);
    points.upload(floats, PARTICLE_FLOATS);
    start();
}

BlockExplAnim::~BlockExplAnim() = default;

bool BlockExplAnim::draw() {
    const CloudPose p = pose();
    glPushMatrix();
    glTranslatef(float(x) + 0.5f, p.centreY, float(z) + 0.5f);
    glScalef(p.scale, p.scale, p.scale);
    points.drawWithMode(GL_POINTS);
    glPopMatrix();
    return isAboveFloor(p);
}

BlockExplAnimManager::BlockExplAnimManager(const Terrain* terrain_) : terrain(terrain_) {
    // No context yet (logic tests): there is nothing to set up.
    if (!GLEW_VERSION_1_1) return;
    glPointSize(POINT_SIZE);
    const GLfloat attenuation[3] = {0.0f, 0.5f, 1.0f};
    if (glPointParameterfv) {
        glPointParameterfv(GL_POINT_DISTANCE_ATTENUATION, attenuation);
    } else if (glPointParameterfvARB) {
        glPointParameterfvARB(GL_POINT_DISTANCE_ATTENUATION_ARB, attenuation);
    }
}

BlockExplAnimManager::~BlockExplAnimManager() {
    gameSrand(static_cast<unsigned>(time(nullptr)));
    clouds.clear();
}

void BlockExplAnimManager::add(int32_t x, int32_t y, int32_t z, int tile, int32_t floorY, float daylight) {
    clouds.push_back(std::make_unique<BlockExplAnim>(x, y, z, tile, floorY, daylight, components, terrain));
}

void BlockExplAnimManager::updateAndDraw(CloudDrawer drawOne) {
    for (auto it = clouds.begin(); it != clouds.end();) {
        (*it)->update();
        if (drawOne(**it)) {
            ++it;
        } else {
            it = clouds.erase(it);
        }
    }
}

void BlockExplAnimManager::draw() {
    glEnable(GL_POINT_SPRITE);
    updateAndDraw([](BlockExplAnim& cloud) { return cloud.draw(); });
    glDisable(GL_POINT_SPRITE);
}

}  // namespace kw
