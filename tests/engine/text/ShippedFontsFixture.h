#pragma once
// The shipped faces (main with the emoji fallback), loaded once per suite; tests skip when they are absent.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/text/Font.h"
#include "tests/support/TestFonts.h"

namespace engine::testing {

class ShippedFontsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { font_ = LoadShippedFonts(why_); }
  static void TearDownTestSuite() { font_.reset(); }
  void SetUp() override {
    if (!font_) GTEST_SKIP() << why_;
  }
  Font& MainFont() { return *font_; }
  Font& EmojiFont() { return *font_->Fallbacks().front(); }

  static inline std::shared_ptr<Font> font_;
  static inline std::string why_;
};

}  // namespace engine::testing
