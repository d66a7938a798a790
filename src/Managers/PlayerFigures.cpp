/*
 * Draws the other players as two scaled blocks each and gives their names as labels. draw() keeps
 * the list it was given and labels() works from that copy, so draw() has to come first in a frame.
 * JoinedLabels chains two label sources, either of which may be null.
 */
#include "Managers/PlayerFigures.h"

#include <GL/glew.h>

#include <cmath>

#include "Framework/Camera.h"
#include "Rendering/Meshes/BlockMesh.h"

namespace kw {

namespace {

// Texture cells of the figure: a body of cloth, a head of wood.
constexpr int BODY_ROW = 4, BODY_COLUMN = 0;
constexpr int HEAD_ROW = 1, HEAD_COLUMN = 4;
// The eye stands in the upper of the body's two cells.
constexpr float EYE_ABOVE_FEET = 1.6f;
constexpr float RADIANS_TO_DEGREES = 57.2957795f;

// Centres the part on the figure's axis, so that it turns in place; lift is its bottom above the
// feet.
void drawPart(BlockMesh& mesh, float width, float height, float depth, float lift) {
    glPushMatrix();
    glTranslatef(-width / 2.0f, lift, -depth / 2.0f);
    glScalef(width, height, depth);
    mesh.draw();
    glPopMatrix();
}

}  // namespace

PlayerFigures::PlayerFigures(const Camera* camera_) : camera(camera_) {}

PlayerFigures::~PlayerFigures() = default;

void PlayerFigures::draw(const std::vector<OtherPlayer>& players, float daylight) {
    // Copied before the early return, so that an empty list clears the old names too.
    shown = players;
    if (players.empty()) return;
    if (!body || daylight != meshDaylight) {
        body = std::make_unique<BlockMesh>(BODY_ROW, BODY_COLUMN, 1.0f, daylight);
        head = std::make_unique<BlockMesh>(HEAD_ROW, HEAD_COLUMN, 1.0f, daylight);
        meshDaylight = daylight;
    }
    for (const OtherPlayer& p : players) {
        glPushMatrix();
        // With the eye at y 50 the feet are at 48.4, the body reaches 49.7 and the head spans
        // 49.75 to 50.2.
        glTranslatef(p.eye.x, p.eye.y - EYE_ABOVE_FEET, p.eye.z);
        glRotatef(p.yaw * RADIANS_TO_DEGREES, 0.0f, 1.0f, 0.0f);
        drawPart(*body, 0.6f, 1.3f, 0.3f, 0.0f);
        drawPart(*head, 0.45f, 0.45f, 0.45f, 1.35f);
        glPopMatrix();
    }
}

std::vector<AnimalLabel> PlayerFigures::labels() const {
    std::vector<AnimalLabel> out;
    for (const OtherPlayer& p : shown) {
        const Vec3 top(p.eye.x, p.eye.y + 0.4f, p.eye.z);
        // Only those in front of the eye.
        if ((top - camera->getPosition()).dot(camera->getForward()) <= 0.0f) continue;
        Vec3 onWindow;
        camera->project(Vec4(top), onWindow);
        out.push_back({onWindow.x, onWindow.y, p.name});
    }
    return out;
}

std::vector<AnimalLabel> JoinedLabels::labels() const {
    std::vector<AnimalLabel> out = first ? first->labels() : std::vector<AnimalLabel>{};
    if (second) {
        const std::vector<AnimalLabel> more = second->labels();
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

}  // namespace kw
