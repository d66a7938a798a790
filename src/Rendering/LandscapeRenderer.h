// What the in-game scene sees of world rendering: it owns the chunk
// renderer, the explosion clouds and the selection highlight, finds the
// block face under the crosshair, and passes every terrain change on.
// The day/night values it drives live in Daylight.h.
#pragma once

#include <memory>
#include <vector>

#include "Core/Observer.h"
#include "Core/Vec.h"
#include "Core/ViewDistance.h"
#include "Rendering/Picking.h"
#include "World/BurstCloud.h"

namespace kw {

class BlockExplAnimManager;
class BlockMesh;
class Camera;
class IChunkContents;
class IRailShapes;
class IVoxelRenderer;
class Terrain;

class LandscapeRenderer : public Observer<BlockPos> {
public:
    // rails and contents may be null; they are handed to the chunk renderer.
    LandscapeRenderer(Terrain* terrain, IRailShapes* rails, Camera* camera, IChunkContents* contents,
                      const ViewSettings& view);
    ~LandscapeRenderer() override;

    void notify(const BlockPos& pos) override;
    // Blocks, then explosion clouds, then the highlight of the selected face.
    // True when the daylight changed in this frame: the caller's held-item
    // meshes, which bake the daylight in, are then out of date.
    bool draw(float daylight);
    // Selects the block face under the window point among the candidates.
    void pick(const std::vector<BlockPos>& candidates, float screenX, float screenY);
    // A cloud for a broken cell, lit by the daylight of now.
    void addBurst(const BurstCloud& cloud);

    const BlockPos* getSelected() const { return selected.get(); }
    int32_t getSelectedFace() const { return selectedFace; }
    IVoxelRenderer* getVoxelRenderer() const { return voxels.get(); }

private:
    void drawHighlight();

    std::unique_ptr<IVoxelRenderer> voxels;
    int32_t selectedFace = 0;
    std::unique_ptr<BlockPos> selected;
    Terrain* terrain;
    Camera* camera;
    std::unique_ptr<BlockMesh> highlight;
    std::unique_ptr<BlockExplAnimManager> explosions;
    Vec3 hitPoint;
    float daylight = 1.0f;  // this frame's, for the clouds that start in it
};

}  // namespace kw
