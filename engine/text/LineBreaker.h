#pragma once
// Greedy line filling over measured clusters: lines end after a break opportunity (a space, a hyphen),
// trailing spaces hang past the edge without counting, and a word wider than the line is broken between
// clusters. Widths are in any one unit (the layout uses 26.6 device pixels).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

struct BreakItem {
  int64_t advance = 0;
  bool space = false;       // collapses at the end of a line and never starts a wrapped one
  bool breakAfter = false;  // a line may end after this item
};

struct LineSpan {
  size_t begin = 0;
  size_t end = 0;        // one past the last item of the line, trailing spaces included
  int64_t width = 0;     // without the trailing spaces
  bool cutWord = false;  // ends inside a word that was wider than the line
  friend bool operator==(const LineSpan&, const LineSpan&) = default;
};

// One paragraph's lines; with `wrap` false, one line. An empty paragraph is one empty line.
std::vector<LineSpan> BreakLines(const std::vector<BreakItem>& items, int64_t maxWidth, bool wrap);

}  // namespace engine
