/*
 * Plays a sound by handing its resolved path to the running engine's backend; without an engine,
 * nothing happens.
 */
#include "engine/audio.h"

#include "engine/backend/backend.h"
#include "engine/engine.h"

namespace engine {

void Audio::playEffect(const std::string& fileName, bool loop, float pitch, float pan, float gain) {
    if (Engine* e = Engine::current())
        e->backend().playSound(e->resolvePath(fileName), {loop, pitch, pan, gain});
}

}  // namespace engine
