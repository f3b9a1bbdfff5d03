#include "game/puzzle/PuzzleFeedback.h"

namespace Vantora {

void PuzzleFeedback::PlayConnectSound() {}
void PuzzleFeedback::PlaySuccessSound() {}
void PuzzleFeedback::PlayExclamationVoice(int /*index*/) {}
void PuzzleFeedback::Vibrate() {}
void PuzzleFeedback::ShowPuzzleScreen() {}

}  // namespace Vantora
