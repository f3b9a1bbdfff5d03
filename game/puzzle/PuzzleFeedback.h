#pragma once
// Seam: the puzzle's calls into sound, haptics and the in-puzzle screen, one function each. Sound and haptics
// (game/audio) and the screen (game/ui, game/flow) are built elsewhere; until their headers land these do
// nothing, and wiring each is a one-line change here.
namespace Vantora {

class PuzzleFeedback {
 public:
  // PUZZLE_CONNECT, a random clip of the family, no delay; only when a SoundManager exists.
  static void PlayConnectSound();
  // PUZZLE_SUCCESS, a random clip of the family, no delay; only when a SoundManager exists.
  static void PlaySuccessSound();
  // UI_EXCL_VOICE with clip `index`, after 0.5 s; only when a SoundManager exists.
  static void PlayExclamationVoice(int index);
  static void Vibrate();
  // PuzzleUI.Show() of the main scene controller.
  static void ShowPuzzleScreen();
};

}  // namespace Vantora
