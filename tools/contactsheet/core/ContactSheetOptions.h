#pragma once
// How a contact sheet is laid out and lettered.
#include <string>

namespace contactsheet {

inline constexpr int kMinCellWidth = 32;
inline constexpr int kMaxCellWidth = 1024;
inline constexpr int kMaxColumns = 50;
// A cell is at most this many times as tall as it is wide; taller pictures shrink to fit.
inline constexpr int kMaxCellAspect = 3;

struct ContactSheetOptions {
  int columns = 5;       // fewer when there are fewer pictures
  int cellWidth = 270;   // the picture area of a cell; its height follows the tallest picture
  std::string title;     // a heading over the grid; none when empty
  std::string fontPath;  // captions and heading; without a readable font the sheet has no text
};

}  // namespace contactsheet
