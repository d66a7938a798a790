// The cart's one draw call, kept apart so the rest of the rail manager stays
// free of GL.
#include <GL/gl.h>

#include "Framework/Mesh.h"
#include "Managers/RailManager.h"

namespace kw {

void RailManager::drawCart() {
    if (!cartPlaced) return;
    if (!cartMesh) {
        float coords[CART_MESH_FLOATS];
        buildCartMesh(coords);
        cartMesh = std::make_unique<Mesh>(true);
        cartMesh->upload(coords, CART_MESH_FLOATS);
    }
    glPushMatrix();
    glTranslatef(cartPos.x + 0.5f, cartPos.y, cartPos.z + 0.5f);
    glRotatef(cartAngle, 0, 1, 0);
    // The trough is open: its walls are seen from inside and outside.
    glDisable(GL_CULL_FACE);
    cartMesh->draw();
    glEnable(GL_CULL_FACE);
    glPopMatrix();
}

}  // namespace kw
