/*
 * Builds a cloud's vertices once and afterwards animates it only through the matrix. The
 * constructor turns the spread values into points with a fixed light and starts the timer. The
 * manager's walk updates the phase before drawing, because draw derives the pose from it. That
 * pose also decides the end: once draw reports the centre below the floor, the manager erases the
 * cloud.
 */
#include "Rendering/BlockExplAnim.h"

#include <GL/glew.h>

#include <cassert>

namespace kw {

namespace {

constexpr float MAX_SCALE = 1.3f;
constexpr float ROOF_SHADOW = 0.5f;

float particleOffset(uint8_t hundredths) { return float(hundredths) * 0.01f; }

}  // namespace

void buildParticles(const BurstCloud& cloud, float light, float* out) {
    const int tile = cloud.tile;
    for (int i = 0; i < PARTICLE_COUNT; ++i) {
        const float fa = particleOffset(cloud.spread[size_t(i) * 3]);
        const float fb = particleOffset(cloud.spread[size_t(i) * 3 + 1]);
        const float fc = particleOffset(cloud.spread[size_t(i) * 3 + 2]);
        float* o = out + i * 9;
        o[0] = fa - 0.5f;
        o[1] = fb - 0.5f;
        o[2] = fc - 0.5f;
        // Tile 10 is column 2, row 1; with fa and fc at 0.5, u is 2.5 / 16 = 0.15625 and v is 1.5
        // / 16 = 0.09375.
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
    // Growth reaches the cap at phase 0.75, 125 ms in: 1 + 0.4 * 0.75 = 1.3.
    p.scale = 1.0f + 0.4f * phase;
    if (p.scale > MAX_SCALE) p.scale = MAX_SCALE;
    // Falls with the square of the phase: 0.25 at 0, 0.05 at 1, -0.55 at 2.
    p.lift = 0.25f - 0.2f * phase * phase;
    p.centreY = float(y) + p.lift + 0.5f;
    return p;
}

// Duration 0 means the timer does not end the cloud; its fall does. The terrain is read here and
// not kept.
BlockExplAnim::BlockExplAnim(const BurstCloud& cloud, float daylight, const VertexComponents& components,
                             const Terrain* terrain)
    : Animation(0), x(cloud.cell.x), y(cloud.cell.y), z(cloud.cell.z), points(components, true), floorY(cloud.floorY) {
    const int cpv = points.getStorage().getFloatsPerVertex();
    assert(cpv == 9);
    (void)cpv;
    const float light = daylight * (terrain->isUnderRoof(x, y, z) ? ROOF_SHADOW : 1.0f);
    float floats[PARTICLE_FLOATS];
    buildParticles(cloud, light, floats);
    points.upload(floats, PARTICLE_FLOATS);
    start();
}

BlockExplAnim::~BlockExplAnim() = default;

bool BlockExplAnim::draw() {
    const CloudPose p = pose();
    glPushMatrix();
    // Vertices are scaled first, about the cloud's own centre, and then moved into the cell.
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

BlockExplAnimManager::~BlockExplAnimManager() = default;

void BlockExplAnimManager::add(const BurstCloud& cloud, float daylight) {
    clouds.push_back(std::make_unique<BlockExplAnim>(cloud, daylight, components, terrain));
}

void BlockExplAnimManager::updateAndDraw(CloudDrawer drawOne) {
    // erase yields the next cloud, so the iterator is advanced only when one is kept.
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
