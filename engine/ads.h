#pragma once
// The advertising service, as the game sees it: initialised at launch, asked
// whether an advertisement is ready for a placement (the empty name is the
// default placement) and told to show it. The game never waits for it.
//
// No advertising provider is linked into this build: the default service never
// has an advertisement ready. Tests install a service of their own.
#include <memory>
#include <string>

namespace engine {

class AdService {
  public:
    virtual ~AdService() = default;
    virtual void initialise() {}
    virtual bool isReady(const std::string& placement) const = 0;
    virtual void show(const std::string& placement) = 0;
};

AdService& adService();
// Replaces the service; null brings back the default one.
void setAdService(std::unique_ptr<AdService> service);

}  // namespace engine
