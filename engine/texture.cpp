/*
 * Ties pictures on the backend to counted objects and caches them by name. TextureCache::addImage
 * resolves the name, has the backend load it and stores the Texture under the name as given; later
 * calls return that entry. When the last reference goes, the destructor frees the backend's
 * picture.
 */
#include "engine/texture.h"

#include "engine/backend/backend.h"
#include "engine/block_pool.h"
#include "engine/engine.h"

namespace engine {

Texture::Texture(TextureId id, int width, int height, std::string path)
    : id_(id),
      width_(width),
      height_(height),
      path_(std::move(path)),
      engineGeneration_(Engine::generation()) {}

void* Texture::operator new(std::size_t size) {
    return block_pool::take(size);
}

void Texture::operator delete(void* p, std::size_t size) {
    block_pool::give(p, size);
}

Texture::~Texture() {
    // A picture that outlives its engine has nothing left to free.
    Engine* e = Engine::current();
    // Ids belong to the engine that made them: under a later engine the same number could be
    // another picture.
    if (e && Engine::generation() == engineGeneration_ && id_ != 0)
        e->backend().destroyTexture(id_);
}

Texture* TextureCache::find(const std::string& fileName) const {
    auto it = textures_.find(fileName);
    return it == textures_.end() ? nullptr : it->second.get();
}

Texture* TextureCache::addImage(const std::string& fileName) {
    if (Texture* t = find(fileName)) return t;
    Engine* e = Engine::current();
    if (!e) return nullptr;
    const std::string path = e->resolvePath(fileName);
    int w = 0, h = 0;
    std::string error;
    const TextureId id = e->backend().loadTexture(path, w, h, error);
    // A failure is not cached, so the next call tries the file again.
    if (id == 0) {
        lastError_ = error;
        return nullptr;
    }
    RefPtr<Texture> t(new Texture(id, w, h, fileName));
    t->setMayBeComing(e->backend().pictureState(id, error) != PictureState::Here);
    textures_[fileName] = t;
    return t.get();
}

}  // namespace engine
