/*
 * Forwards the puzzle's feedback to the sound manager, the vibration controller and the in-puzzle
 * screen's hook, checking that the sound manager and the game exist before using them.
 */
#include "game/puzzle/PuzzleFeedback.h"

#include "engine/log/Log.h"
#include "game/audio/SoundManager.h"
#include "game/audio/VibroController.h"
#include "game/core/Game.h"

namespace Vantora {
namespace {
void Play(SoundType sound, int index, float delay) {
  if (SoundManager::Exist()) SoundManager::Instance()->PlaySound(sound, index, delay);
}
}  // namespace

void PuzzleFeedback::PlayConnectSound() { Play(SoundType::PUZZLE_CONNECT, -1, 0.f); }
void PuzzleFeedback::PlaySuccessFeedback() {
  // This check stands in for Play's own, because it must hold back the vibration as well as the
  // sound.
  if (!SoundManager::Exist()) return;
  SoundManager::Instance()->PlaySound(SoundType::PUZZLE_SUCCESS, -1, 0.f);
  VibroController::Vibrate();
}
void PuzzleFeedback::PlayExclamationVoice(int index) { Play(SoundType::UI_EXCL_VOICE, index, 0.5f); }
void PuzzleFeedback::Vibrate() { VibroController::Vibrate(); }
void PuzzleFeedback::ShowPuzzleScreen() {
  // Instance() is reached only after Exist().
  if (!Game::Exist()) return;
  const engine::Action& show = Game::Instance()->Hooks.showPuzzleScreen;
  if (show)
    show();
  else
    engine::Log::Info("PuzzleFeedback: no in-puzzle screen to show");
}

}  // namespace Vantora
