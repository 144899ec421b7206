#pragma once
// Turns the scene graph into textured quads for the backend: visits nodes in
// drawing order and maps design coordinates to frame pixels through the view.
// The quads are listed, not sent: the director hands them to the backend only
// when they differ from the frame on the screen.
#include <vector>

#include "engine/drawing.h"
#include "engine/geometry.h"
#include "engine/ref.h"
#include "engine/texture.h"

namespace engine {

class Backend;
class Node;

class Renderer {
  public:
    // Appends the quads of what is visited to `quads`; `backend` says which
    // pictures are here.
    Renderer(std::vector<Quad>& quads, const Affine& designToFrame, Backend& backend)
        : quads_(quads), designToFrame_(designToFrame), backend_(backend) {}

    // Draws `node` and its visible descendants; `parentWorld` maps the parent's
    // coordinates to design space.
    void visit(Node& node, const Affine& parentWorld);

    // Draws `source` (texels, top-left origin) of `texture` over the box
    // (0, 0, size) of a node whose coordinates `world` maps to design space.
    // A picture whose pixels are still coming is left out and kept in
    // `awaited()`: the frame is not the one the game means to show.
    void drawTexture(Texture& texture, const Rect& source, const Size& size, const Affine& world,
                     bool flipX, bool flipY, Color4B tint);

    // The pictures this frame needed that are still coming, each once.
    std::vector<RefPtr<Texture>>& awaited() { return awaited_; }

  private:
    std::vector<Quad>& quads_;
    Affine designToFrame_;
    Backend& backend_;
    std::vector<RefPtr<Texture>> awaited_;
};

// Whether a picture that may still be coming is here now; one that will never
// come is said in the log once and then drawn as the nothing it is.
bool pictureArrived(Backend& backend, Texture& texture);

}  // namespace engine
