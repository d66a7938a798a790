#include "Managers/CartView.h"

#include <GL/gl.h>

#include "Framework/Mesh.h"
#include "World/RailManager.h"

namespace kw {

CartView::CartView(const RailManager* rails_) : rails(rails_) {}

CartView::~CartView() = default;

void CartView::draw(float daylight) {
    if (!rails->isCartPlaced()) return;
    // The light is baked into the vertices: a new level, a new mesh.
    if (!mesh || daylight != meshDaylight) {
        float coords[CART_MESH_FLOATS];
        RailManager::buildCartMesh(coords, daylight);
        meshDaylight = daylight;
        mesh = std::make_unique<Mesh>(true);
        mesh->upload(coords, CART_MESH_FLOATS);
    }
    const Vec3 pos = rails->getCartPos();
    glPushMatrix();
    glTranslatef(pos.x + 0.5f, pos.y, pos.z + 0.5f);
    glRotatef(rails->getCartAngle(), 0, 1, 0);
    // The trough is open: its walls are seen from inside and outside.
    glDisable(GL_CULL_FACE);
    mesh->draw();
    glEnable(GL_CULL_FACE);
    glPopMatrix();
}

}  // namespace kw
