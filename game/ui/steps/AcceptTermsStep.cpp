/*
 * Waits for the terms panel and presses its button across two ticks. Begin notes the game time;
 * each Tick then checks the main scene, the time limit and the panels, in that order. Once a
 * button is pressed, pressed_ sends the next Tick straight to the release, at the point remembered
 * in at_.
 */
#include "game/ui/steps/AcceptTermsStep.h"

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/content/Constants.h"
#include "game/ui/panels/TermsPanel.h"

namespace Vantora {

namespace {
class AcceptTermsImpl final : public engine::AutomationStep {
 public:
  explicit AcceptTermsImpl(float timeout) : timeout_(timeout) {}

  void Begin(engine::AutomationContext& ctx) override { start_ = ctx.world.GetTime().time; }

  engine::StepResult Tick(engine::AutomationContext& ctx) override {
    if (pressed_) {
      ctx.SetPointer(at_, false);
      return engine::StepResult::Yield();
    }
    // Tested before the time limit, so a main scene that comes up on a late tick still counts as
    // success.
    if (ctx.world.ActiveSceneName() == Constants::MAIN_SCENE) return engine::StepResult::Done();
    if (ctx.world.GetTime().time - start_ > timeout_)
      return engine::StepResult::Fail("no terms panel and no main scene after " + std::to_string(timeout_) + " s");
    for (TermsPanel* panel : ctx.world.FindObjectsOfType<TermsPanel>()) {
      engine::Button* accept = panel->AcceptButton.Get();
      // A closing panel or a hidden button is passed over, and the search is made afresh on the
      // next tick.
      if (panel->Closing() || !accept || !accept->GetGameObject().ActiveInHierarchy()) continue;
      auto* rect = accept->GetComponent<engine::RectTransform>();
      if (!rect) continue;
      const engine::Vec4 r = rect->ScreenRect();
      // z and w serve as width and height. A rect without area has no point to press yet; {100,
      // 40, 200, 60} is pressed at its centre, (200, 70).
      if (r.z <= 0 || r.w <= 0) continue;
      at_ = {r.x + r.z / 2, r.y + r.w / 2};
      ctx.SetPointer(at_, true);
      pressed_ = true;
      return engine::StepResult::Running();
    }
    return engine::StepResult::Running();
  }

 private:
  float timeout_;
  double start_ = 0;
  bool pressed_ = false;
  engine::Vec2 at_{0, 0};
};
}  // namespace

void AcceptTermsStep::Register(engine::AutomationRunner& runner) {
  runner.RegisterStep(kName, [](engine::StepArgs& args) -> std::unique_ptr<engine::AutomationStep> {
    const double timeout = args.Number("timeout", 30.0);
    if (timeout <= 0) args.Error("\"timeout\" must be a number of seconds > 0");
    return std::make_unique<AcceptTermsImpl>(static_cast<float>(timeout));
  });
}

}  // namespace Vantora
