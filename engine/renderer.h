#pragma once
// Turns the scene graph into textured quads for the backend: visits nodes in
// drawing order and maps design coordinates to frame pixels through the view.
#include "engine/backend/backend.h"
#include "engine/geometry.h"

namespace engine {

class Node;
class Texture;

class Renderer {
  public:
    Renderer(Backend& backend, const Affine& designToFrame)
        : backend_(backend), designToFrame_(designToFrame) {}

    // Draws `node` and its visible descendants; `parentWorld` maps the parent's
    // coordinates to design space.
    void visit(Node& node, const Affine& parentWorld);

    // Draws `source` (texels, top-left origin) of `texture` over the box
    // (0, 0, size) of a node whose coordinates `world` maps to design space.
    void drawTexture(const Texture& texture, const Rect& source, const Size& size,
                     const Affine& world, bool flipX, bool flipY, Color4B tint);

  private:
    Backend& backend_;
    Affine designToFrame_;
};

}  // namespace engine
