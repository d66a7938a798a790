// Burst clouds: when a block is dug, blown up or sparked it bursts into 100
// square particles that swell, rise a little and fall until the cloud's
// centre drops below a floor height. A BlockExplAnim is one cloud (a static
// point mesh whose particles show texels of the block's own cell); the
// BlockExplAnimManager keeps the running clouds, draws them after the world
// and deletes each once it has fallen through its floor.
//
// The particle layout and a cloud's pose at a phase are pure and tested on
// their own; GL is touched only by the two draw operations and by the
// manager's one-time point set-up, which is skipped while no GL context has
// been initialised.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Framework/Mesh.h"
#include "Rendering/Animation.h"
#include "World/BurstCloud.h"
#include "World/Terrain.h"

namespace kw {

constexpr int PARTICLE_COUNT = BURST_PARTICLES;
constexpr int PARTICLE_FLOATS = PARTICLE_COUNT * 9;
constexpr float POINT_SIZE = 24.0f;

// Fills PARTICLE_FLOATS floats: for each particle the three spread values
// a, b, c of the cloud give an offset in 0.01 .. 0.98 per axis from the
// cell's corner, placed around its centre, and a texel of the cloud's tile
// (u from a, v from c); the colour is (light, light, light, 1).
void buildParticles(const BurstCloud& cloud, float light, float* out);

// Where a cloud stands at a phase: swollen by up to 1.3, lifted by
// 0.25 - 0.2 p^2, its centre at y + lift + 0.5.
struct CloudPose {
    float scale;
    float lift;
    float centreY;
};
CloudPose cloudPoseAt(int32_t y, float phase);

class BlockExplAnim : public Animation {
public:
    // Builds the particles, lit by `daylight` (halved under a roof), and starts.
    BlockExplAnim(const BurstCloud& cloud, float daylight, const VertexComponents& components, const Terrain* terrain);
    ~BlockExplAnim() override;

    // Draws the cloud at the current phase; false once its centre is below floorY.
    bool draw();
    // The pure half of draw: the pose at the current phase.
    CloudPose pose() const { return cloudPoseAt(y, phase); }
    bool isAboveFloor(const CloudPose& p) const { return p.centreY >= float(floorY); }

    BlockPos getCell() const { return {x, y, z}; }
    const Mesh& getPoints() const { return points; }

private:
    int32_t x, y, z;
    Mesh points;
    int32_t floorY;
};

class BlockExplAnimManager {
public:
    // Sets point size and distance attenuation for the whole program.
    explicit BlockExplAnimManager(const Terrain* terrain);
    virtual ~BlockExplAnimManager();
    BlockExplAnimManager(const BlockExplAnimManager&) = delete;
    BlockExplAnimManager& operator=(const BlockExplAnimManager&) = delete;

    // The cloud is lit by `daylight` as it is now; it keeps that light.
    void add(const BurstCloud& cloud, float daylight);
    // Point sprites on, then every cloud updated and drawn in creation order.
    void draw();

    // The walk of draw with the drawing supplied: each cloud is updated, then
    // drawn; a cloud whose drawer returns false is deleted.
    using CloudDrawer = bool (*)(BlockExplAnim&);
    void updateAndDraw(CloudDrawer drawOne);

    size_t cloudCount() const { return clouds.size(); }
    const BlockExplAnim& cloud(size_t i) const { return *clouds[i]; }

private:
    const Terrain* terrain;
    std::vector<std::unique_ptr<BlockExplAnim>> clouds;
    VertexComponents components;
};

}  // namespace kw
