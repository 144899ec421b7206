/*
 * Walks the scene graph depth first, multiplying transforms on the way down, and gives each
 * visible node its world transform to draw with. Texture draws become frame-pixel quads appended
 * in visiting order, so later ones lie on top. A picture still loading adds no quad and is held in
 * the awaited list instead.
 */
#include "engine/renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/backend/backend.h"
#include "engine/node.h"
#include "engine/texture.h"

namespace engine {

void Renderer::visit(Node& node, const Affine& parentWorld) {
    if (!node.isVisible()) return;
    const Affine world = parentWorld * node.nodeToParentTransform();
    // A reference to the node's own list: adding or removing children during the loops below would
    // upset the index.
    const auto& children = node.childrenInDrawOrder();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        visit(*children[i], world);
    node.draw(*this, world);
    for (; i < children.size(); ++i)
        visit(*children[i], world);
}

bool pictureArrived(Backend& backend, Texture& texture) {
    // Once a picture is ready or has failed the flag stays down, so later calls return here
    // without asking the backend.
    if (!texture.mayBeComing()) return true;
    std::string error;
    const PictureState state = backend.pictureState(texture.id(), error);
    if (state == PictureState::Coming) return false;
    texture.setMayBeComing(false);
    if (state == PictureState::Failed)
        backend.log("Error while loading: '" + texture.path() + "'" +
                    (error.empty() ? "" : " (" + error + ")"));
    return true;
}

void Renderer::drawTexture(Texture& texture, const Rect& source, const Size& size,
                           const Affine& world, bool flipX, bool flipY, Color4B tint) {
    if (source.size.width <= 0 || source.size.height <= 0 || tint.a == 0) return;
    const Affine toFrame = designToFrame_ * world;
    const Vec2 a = toFrame.apply({0, 0});
    const Vec2 b = toFrame.apply({size.width, size.height});
    Quad q;
    q.texture = texture.id();
    q.source = source;
    q.dest = {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    if (q.dest.size.width < 0.01f || q.dest.size.height < 0.01f) return;
    // A picture drawn at its own size lands on whole pixels: half a pixel off,
    // every backend's sampling doubles some columns and drops others.
    if (std::abs(q.dest.size.width - source.size.width) < 0.01f &&
        std::abs(q.dest.size.height - source.size.height) < 0.01f)
        q.dest.origin = {std::round(q.dest.origin.x), std::round(q.dest.origin.y)};
    // A negative scale mirrors the picture; frame y grows downwards, design y upwards.
    q.flipX = flipX != (b.x < a.x);
    // Unmirrored, b is the upper corner and has the smaller frame y; b.y > a.y therefore means a
    // negative scale, which a set flipY cancels.
    q.flipY = flipY != (b.y > a.y);
    q.tint = tint;
    q.smooth = texture.isSmooth();
    // Asked last, so a picture rejected above as empty, transparent or tiny is not awaited.
    if (!pictureArrived(backend_, texture)) {
        if (std::find(awaited_.begin(), awaited_.end(), &texture) == awaited_.end())
            awaited_.emplace_back(&texture);
        return;
    }
    quads_.push_back(q);
}

}  // namespace engine
