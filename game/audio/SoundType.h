#pragma once
// Families of interface sounds. Designers store these numbers in components, so the values never change.
namespace Vantora {

enum class SoundType : int {
  BTN_CLICK = 0,
  PUZZLE_SUCCESS = 1,
  PUZZLE_CONNECT = 2,
  // 3 is reserved: no sound uses it.
  GALLERY_CLICK = 4,
  ADD_TO_GALLERY = 5,
  UI_EXCL_VOICE = 6,
};

}  // namespace Vantora
