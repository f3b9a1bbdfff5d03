#include "game/puzzle/PuzzleFeedback.h"

#include "game/audio/SoundManager.h"
#include "game/audio/VibroController.h"

namespace Vantora {
namespace {
void Play(SoundType sound, int index, float delay) {
  if (SoundManager::Exist()) SoundManager::Instance()->PlaySound(sound, index, delay);
}
}  // namespace

void PuzzleFeedback::PlayConnectSound() { Play(SoundType::PUZZLE_CONNECT, -1, 0.f); }
void PuzzleFeedback::PlaySuccessSound() { Play(SoundType::PUZZLE_SUCCESS, -1, 0.f); }
void PuzzleFeedback::PlayExclamationVoice(int index) { Play(SoundType::UI_EXCL_VOICE, index, 0.5f); }
void PuzzleFeedback::Vibrate() { VibroController::Vibrate(); }
void PuzzleFeedback::ShowPuzzleScreen() {}

}  // namespace Vantora
