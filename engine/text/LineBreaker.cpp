#include "engine/text/LineBreaker.h"

namespace engine {

std::vector<LineSpan> BreakLines(const std::vector<BreakItem>& items, int64_t maxWidth, bool wrap) {
  std::vector<LineSpan> lines;
  const size_t n = items.size();
  size_t i = 0;
  do {
    LineSpan line{i, i, 0, false};
    int64_t pen = 0;
    // The last place this line may end: one past the item, and the width up to it without spaces.
    size_t breakEnd = 0;
    int64_t breakWidth = 0;
    bool haveBreak = false;
    size_t j = i;
    for (; j < n; ++j) {
      const BreakItem& it = items[j];
      if (it.space) {
        pen += it.advance;
        breakEnd = j + 1;
        breakWidth = line.width;
        haveBreak = true;
        continue;
      }
      if (wrap && j > i && pen + it.advance > maxWidth) break;
      pen += it.advance;
      line.width = pen;
      if (it.breakAfter) {
        breakEnd = j + 1;
        breakWidth = line.width;
        haveBreak = true;
      }
    }
    if (j < n) {
      if (haveBreak) {
        line.end = breakEnd;
        line.width = breakWidth;
      } else {
        line.end = j;  // a word longer than the line: cut before the cluster that does not fit
        line.cutWord = true;
      }
      // Spaces left over at the cut hang off this line too.
      while (line.end < n && items[line.end].space) ++line.end;
    } else {
      line.end = n;
    }
    lines.push_back(line);
    i = line.end;
  } while (i < n);
  return lines;
}

}  // namespace engine
