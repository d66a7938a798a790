/*
 * Combines the block renderer, the burst clouds and the selection highlight into one frame, drawn
 * in that order. A pick leaves a hit point, a face and a block behind, which later frames read to
 * place the highlight. The level passed to draw is stored, so a burst added between two frames
 * starts with the light last drawn, or with 1.0 before the first frame.
 */
#include "Rendering/LandscapeRenderer.h"

#include <GL/gl.h>

#include "Framework/Camera.h"
#include "Rendering/BlockExplAnim.h"
#include "Rendering/ChunkMeshRenderer.h"
#include "Rendering/Daylight.h"
#include "Rendering/Meshes/BlockMesh.h"
#include "World/Terrain.h"

namespace kw {

namespace {
// Lifts the highlight off the face so it does not fight the face for depth.
const float FACE_LIFT[6][3] = {{0, 0, 0.01f}, {0, 0, -0.01f}, {-0.01f, 0, 0},
                               {0.01f, 0, 0}, {0, -0.01f, 0}, {0, 0.01f, 0}};
}  // namespace

LandscapeRenderer::LandscapeRenderer(Terrain* terrain_, IRailShapes* rails, Camera* camera_, IChunkContents* contents,
                                     const ViewSettings& view)
    : voxels(std::make_unique<ChunkMeshRenderer>(terrain_, rails, camera_, contents, view)),
      terrain(terrain_),
      camera(camera_),
      highlight(std::make_unique<BlockMesh>(0.25f, 1.0f)),
      explosions(std::make_unique<BlockExplAnimManager>(terrain_)) {
    setFog(1.0f, view.viewDistance);
}

LandscapeRenderer::~LandscapeRenderer() {
    explosions.reset();
    voxels.reset();
    selected.reset();
    highlight.reset();
}

void LandscapeRenderer::notify(const BlockPos& pos) { voxels->blockChanged(pos); }

void LandscapeRenderer::pick(const std::vector<BlockPos>& candidates, float screenX, float screenY) {
    const PickResult r = pickBlock(*terrain, *camera, candidates, screenX, screenY);
    selected.reset();
    // On a miss selected stays null while hitPoint and selectedFace keep their old values, so the
    // face means something only while a block is selected.
    if (!r.hit) return;
    hitPoint = r.hitPoint;
    selectedFace = r.face;
    selected = std::make_unique<BlockPos>(r.block);
}

void LandscapeRenderer::addBurst(const BurstCloud& cloud) { explosions->add(cloud, daylight); }

bool LandscapeRenderer::draw(float level) {
    daylight = level;
    const bool daylightChanged = voxels->draw(level);
    explosions->draw();
    drawHighlight();
    return daylightChanged;
}

void LandscapeRenderer::drawHighlight() {
    if (!selected) return;
    // Truncation gives the cell: a hit on the +x face of block 5 lies at x = 5.99 and yields 5.
    const BlockPos corner(hitPoint);
    glPushMatrix();
    glTranslatef(static_cast<float>(corner.x), static_cast<float>(corner.y), static_cast<float>(corner.z));
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    const float* lift = FACE_LIFT[selectedFace];
    glTranslatef(lift[0], lift[1], lift[2]);
    // Six vertices per face in face order: face 5, the top, is vertices 30 to 35. This needs a
    // mesh holding all six faces.
    highlight->drawRange(6 * selectedFace, 6);
    glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glPopMatrix();
}

}  // namespace kw
