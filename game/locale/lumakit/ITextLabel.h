#pragma once
// What the localised-text components need of a text label. The interface's label widgets implement it; a
// rich-text label answers IsRichText() with true.
#include <string>

namespace Lumakit {

class ITextLabel {
 public:
  virtual ~ITextLabel() = default;
  virtual std::string GetText() const = 0;
  virtual void SetText(std::string text) = 0;
  virtual bool IsRichText() const { return false; }
};

}  // namespace Lumakit
