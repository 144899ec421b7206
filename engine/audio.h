#pragma once
// Sound effects: a file played once (or looped) with pitch, pan and gain.
#include <string>

namespace engine {

class Audio {
  public:
    static void playEffect(const std::string& fileName, bool loop = false, float pitch = 1,
                           float pan = 0, float gain = 1);
};

}  // namespace engine
