/*
 * Makes one rewarded ad request and finishes in the same tick, while the result arrives later
 * through two callbacks. The callbacks log the result and drop the subscription, on the close or
 * on a failed display.
 */
#include "game/ui/steps/RequestRewardedAdStep.h"

#include <memory>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "game/ads/Ads.h"

namespace Vantora {

namespace {
class RequestRewardedAdImpl final : public engine::AutomationStep {
 public:
  explicit RequestRewardedAdImpl(std::string placement) : placement_(std::move(placement)) {}

  engine::StepResult Tick(engine::AutomationContext& ctx) override {
    Ads* ads = nullptr;
    for (Ads* a : ctx.world.FindObjectsOfType<Ads>(true)) ads = a;
    if (!ads) return engine::StepResult::Fail("no ad flow in the scene");
    // The callbacks can run after this step has gone, so they hold a Ref to the ad flow and their
    // own copy of the placement, and nothing of the step itself.
    engine::Ref<Ads> ref(ads);
    // TryShowAd returns the subscription only after the callbacks have been handed over, so they
    // share a holder that the assignment fills.
    auto subscription = std::make_shared<Ads::Subscription>();
    const std::string placement = placement_;
    *subscription = ads->TryShowAd(
        [ref, subscription, placement](bool finished, const Ads::PuzzleData*) {
          engine::Log::Info("Rewarded ad: " + std::string(finished ? "reward earned" : "closed") + " (" + placement +
                            ")");
          // The close comes last; the pair is removed there, as every requester does in its own handler.
          if (!finished)
            if (Ads* a = ref.Get()) a->Unsubscribe(*subscription);
        },
        [ref, subscription, placement] {
          engine::Log::Info("Rewarded ad: failed to display (" + placement + ")");
          if (Ads* a = ref.Get()) a->Unsubscribe(*subscription);
        },
        placement_, true, nullptr);
    // Done means that the request was made, not that an ad was shown.
    return engine::StepResult::Done();
  }

 private:
  std::string placement_;
};
}  // namespace

void RequestRewardedAdStep::Register(engine::AutomationRunner& runner) {
  runner.RegisterStep(kName, [](engine::StepArgs& args) -> std::unique_ptr<engine::AutomationStep> {
    return std::make_unique<RequestRewardedAdImpl>(args.String("placement", Ads::HINT));
  });
}

}  // namespace Vantora
