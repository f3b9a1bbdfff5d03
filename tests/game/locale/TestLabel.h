#pragma once
// A bare text label for the localisation tests.
#include <string>

#include "engine/core/Component.h"
#include "game/locale/lumakit/ITextLabel.h"

namespace locale_test {

class TestLabel : public engine::Component, public Lumakit::ITextLabel {
 public:
  std::string text;
  bool rich = false;

  std::string GetText() const override { return text; }
  void SetText(std::string t) override { text = std::move(t); }
  bool IsRichText() const override { return rich; }

  REFLECT(TestLabel, text, rich)
};

}  // namespace locale_test
