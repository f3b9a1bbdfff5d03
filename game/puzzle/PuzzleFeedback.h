#pragma once
// Seam: the puzzle's calls into sound, haptics and the in-puzzle screen, one function each. Sound and haptics
// go to game/audio; the in-puzzle screen lives above this module, in game/ui, and is reached through Game's
// hook that the interface manager fills.
namespace Vantora {

class PuzzleFeedback {
 public:
  // PUZZLE_CONNECT, a random clip of the family, no delay; only when a SoundManager exists.
  static void PlayConnectSound();
  // PUZZLE_SUCCESS, a random clip of the family, no delay, and the haptic tick; both only when a SoundManager
  // exists (a scene without sound, such as a bare test world, gives no solve feedback at all).
  static void PlaySuccessFeedback();
  // UI_EXCL_VOICE with clip `index`, after 0.5 s; only when a SoundManager exists.
  static void PlayExclamationVoice(int index);
  static void Vibrate();
  // PuzzleUI.Show() through Game's hook; skipped (logged) without a Game or a hook.
  static void ShowPuzzleScreen();
};

}  // namespace Vantora
