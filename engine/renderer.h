#pragma once
// Turns the scene graph into textured quads for the backend: visits nodes in
// drawing order and maps design coordinates to frame pixels through the view.
// The quads are listed, not sent: the director hands them to the backend only
// when they differ from the frame on the screen.
#include <vector>

#include "engine/backend/backend.h"
#include "engine/geometry.h"

namespace engine {

class Node;
class Texture;

class Renderer {
  public:
    // Appends the quads of what is visited to `quads`.
    Renderer(std::vector<Quad>& quads, const Affine& designToFrame)
        : quads_(quads), designToFrame_(designToFrame) {}

    // Draws `node` and its visible descendants; `parentWorld` maps the parent's
    // coordinates to design space.
    void visit(Node& node, const Affine& parentWorld);

    // Draws `source` (texels, top-left origin) of `texture` over the box
    // (0, 0, size) of a node whose coordinates `world` maps to design space.
    void drawTexture(const Texture& texture, const Rect& source, const Size& size,
                     const Affine& world, bool flipX, bool flipY, Color4B tint);

  private:
    std::vector<Quad>& quads_;
    Affine designToFrame_;
};

}  // namespace engine
