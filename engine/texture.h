#pragma once
// A picture on the backend. The texture cache owns the pictures loaded by name;
// sprites that show one hold a reference of their own, so a picture stays alive
// as long as any sprite uses it.
#include <cstddef>
#include <string>
#include <unordered_map>

#include "engine/drawing.h"
#include "engine/geometry.h"
#include "engine/ref.h"

namespace engine {

class Texture : public Ref {
  public:
    Texture(TextureId id, int width, int height, std::string path);
    ~Texture() override;
    // A label makes one for each text it shows: their memory is kept for the
    // next ones (engine/block_pool.h).
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);
    TextureId id() const { return id_; }
    Size getContentSize() const {
        return {static_cast<float>(width_), static_cast<float>(height_)};
    }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& path() const { return path_; }
    // The engine it was made by (Engine::generation()).
    unsigned engineGeneration() const { return engineGeneration_; }
    // Linear instead of nearest filtering when drawn scaled.
    void setSmooth(bool smooth) { smooth_ = smooth; }
    bool isSmooth() const { return smooth_; }
    // Whether its pixels may still be on their way (Backend::pictureState):
    // set when the backend handed it out without them, cleared once the
    // backend has said they are here or will never come.
    bool mayBeComing() const { return mayBeComing_; }
    void setMayBeComing(bool coming) { mayBeComing_ = coming; }

  private:
    TextureId id_;
    int width_, height_;
    std::string path_;
    bool smooth_ = true;
    bool mayBeComing_ = false;
    unsigned engineGeneration_;
};

class TextureCache {
  public:
    // The picture of that file (relative to the resource folder), loading it on
    // first use; null when it cannot be loaded, with the reason in lastError().
    // The cache prints nothing: the caller knows which line the player's log needs.
    Texture* addImage(const std::string& fileName);
    const std::string& lastError() const { return lastError_; }
    Texture* find(const std::string& fileName) const;
    void clear() { textures_.clear(); }
    std::size_t size() const { return textures_.size(); }

  private:
    // By name: a table built for every match looks up some three hundred.
    std::unordered_map<std::string, RefPtr<Texture>> textures_;
    std::string lastError_;
};

}  // namespace engine
