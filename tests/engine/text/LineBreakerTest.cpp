#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/LineBreaker.h"

namespace engine {
namespace {

// Each character is one cluster 10 wide; ' ' is a space, '-' allows a break after it.
std::vector<BreakItem> Items(const std::string& text) {
  std::vector<BreakItem> items;
  for (char c : text) items.push_back({10, c == ' ', c == '-'});
  return items;
}

struct BreakCase {
  std::string text;
  int64_t maxWidth;
  bool wrap;
  std::vector<std::string> lines;  // each line with its trailing spaces
  std::vector<int64_t> widths;     // without them
};

TEST(LineBreakerTest, Table) {
  const BreakCase cases[] = {
      {"aaa bbb", 70, true, {"aaa bbb"}, {70}},
      {"aaa bbb", 69, true, {"aaa ", "bbb"}, {30, 30}},
      {"aaa bbb ccc", 80, true, {"aaa bbb ", "ccc"}, {70, 30}},
      {"aaa  bbb", 40, true, {"aaa  ", "bbb"}, {30, 30}},        // spaces hang off the end
      {"aaaaaaa", 30, true, {"aaa", "aaa", "a"}, {30, 30, 10}},  // a word wider than the line
      {"ab aaaaaaa", 40, true, {"ab ", "aaaa", "aaa"}, {20, 40, 30}},
      {"well-known fact", 60, true, {"well-", "known ", "fact"}, {50, 50, 40}},
      {"ab   ", 100, true, {"ab   "}, {20}},
      {"  ab", 100, true, {"  ab"}, {40}},  // leading spaces of a paragraph count
      {"a", 5, true, {"a"}, {10}},          // one cluster always goes on a line
      {"", 50, true, {""}, {0}},
      {"aaa bbb", 10, false, {"aaa bbb"}, {70}},
      {"a b c", 0, true, {"a ", "b ", "c"}, {10, 10, 10}},
  };
  for (const BreakCase& c : cases) {
    const std::vector<LineSpan> got = BreakLines(Items(c.text), c.maxWidth, c.wrap);
    std::vector<std::string> lines;
    std::vector<int64_t> widths;
    for (const LineSpan& s : got) {
      lines.push_back(c.text.substr(s.begin, s.end - s.begin));
      widths.push_back(s.width);
    }
    EXPECT_EQ(lines, c.lines) << '"' << c.text << "\" in " << c.maxWidth;
    EXPECT_EQ(widths, c.widths) << '"' << c.text << "\" in " << c.maxWidth;
  }
}

TEST(LineBreakerTest, MarksLinesThatCutAWord) {
  const std::vector<LineSpan> lines = BreakLines(Items("ab aaaaaaa b"), 40, true);
  std::vector<bool> cut;
  for (const LineSpan& s : lines) cut.push_back(s.cutWord);
  EXPECT_EQ(cut, (std::vector<bool>{false, true, false, false}));  // "ab " / "aaaa" / "aaa " / "b"
}

TEST(LineBreakerTest, LinesCoverEveryItemInOrder) {
  const std::string text = "the quick brown fox-jumps over   the lazy dog aaaaaaaaaaaaaaa";
  for (int64_t width : {0, 15, 35, 60, 95, 400}) {
    size_t next = 0;
    for (const LineSpan& s : BreakLines(Items(text), width, true)) {
      EXPECT_EQ(s.begin, next);
      EXPECT_GT(s.end, s.begin);
      if (s.end - s.begin > 1) {
        EXPECT_LE(s.width, std::max<int64_t>(width, 10)) << width;
      }
      next = s.end;
    }
    EXPECT_EQ(next, text.size());
  }
}

}  // namespace
}  // namespace engine
