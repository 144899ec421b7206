#pragma once
// A node that shows a part of a picture. The shown part (the texture rectangle,
// in texels with the origin at the picture's top left) also sets the size.
#include <string>

#include "engine/node.h"
#include "engine/texture.h"

namespace engine {

class Sprite : public Node {
  public:
    // Null when the picture cannot be loaded (the texture cache says why).
    static RefPtr<Sprite> create(const std::string& fileName);
    // A sprite without a picture: draws nothing until given one.
    static RefPtr<Sprite> create();

    // Shows another picture, keeping the shown part (as a flip swaps faces of
    // one size). With `resetRect` the whole new picture is shown.
    void setTexture(Texture* texture, bool resetRect = false);
    Texture* getTexture() const { return texture_.get(); }
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return textureRect_; }

    void draw(Renderer& renderer, const Affine& world) override;

  protected:
    Sprite();
    bool initWithFile(const std::string& fileName);

  private:
    RefPtr<Texture> texture_;
    Rect textureRect_;
};

// Scales `sprite` evenly, never below its own size, and centres it on `centre`
// so that it covers `area` (a background that fills the screen).
void coverArea(Sprite& sprite, const Vec2& centre, const Rect& area);

}  // namespace engine
