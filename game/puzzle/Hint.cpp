/*
 * Moves the slider in two phases, with IsInitialized as the switch between them. While it is false
 * the tween owns the slider and OnUpdate keeps off; when the tween completes, OnUpdate takes over
 * and copies the puzzle's progress every frame.
 */
#include "game/puzzle/Hint.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/tween/TweenSystem.h"
#include "game/core/Game.h"

namespace Vantora {

void Hint::OnEnable() {
  if (IsInitialized) return;
  if (Game::Exist()) Shardgram = dynamic_cast<Vantora::Shardgram*>(Game::Instance()->CurrentShardgram.Get());
  Vantora::Shardgram* puzzle = Shardgram.Get();
  if (!puzzle || !HintSlider) {
    engine::Log::Warning(std::string("Hint: no ") + (puzzle ? "slider" : "current puzzle") + " to show the hint on");
    return;
  }
  // The lambdas share ownership of the slider, so it stays alive for the tween even if HintSlider
  // is replaced.
  std::shared_ptr<IHintSlider> slider = HintSlider;
  // The target progress is read once, here; progress made during the glide shows when OnUpdate
  // takes over.
  glide_ = engine::TweenSystem::Of(*GetWorld())
               .To<float>([slider] { return slider->GetValue(); }, [slider](float v) { slider->SetValue(v); },
                          puzzle->GetSolutionProgress(), GlideSeconds, this);
  glide_.OnComplete([this] { IsInitialized = true; });
}

void Hint::OnUpdate() {
  if (!IsInitialized || !HintSlider) return;
  if (Vantora::Shardgram* puzzle = Shardgram.Get()) HintSlider->SetValue(puzzle->GetSolutionProgress());
}

void Hint::OnDisable() {
  // A glide cut short must not mark the next opening as initialised.
  glide_.Kill();
  IsInitialized = false;
}

}  // namespace Vantora
