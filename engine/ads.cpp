/*
 * Holds the one advertising service the program uses, starting with one that is never ready.
 */
#include "engine/ads.h"

namespace engine {
namespace {

class NoAds final : public AdService {
  public:
    bool isReady(const std::string&) const override { return false; }
    void show(const std::string&) override {}
};

std::unique_ptr<AdService>& slot() {
    static auto* s = new std::unique_ptr<AdService>(std::make_unique<NoAds>());
    return *s;
}

}  // namespace

AdService& adService() {
    return *slot();
}

void setAdService(std::unique_ptr<AdService> service) {
    // The previous service is destroyed here, so a reference from adService() must not be kept
    // across this call.
    slot() = service ? std::move(service) : std::make_unique<NoAds>();
}

}  // namespace engine
