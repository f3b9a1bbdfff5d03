#pragma once
// A framework label whose authored text is a SID, replaced by the framework localiser's text when the object
// first runs, and again on every language change.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/locale/lumakit/ITextLabel.h"

namespace Lumakit {

class Locale;

class LocaleText : public engine::Component {
 public:
  std::string Sid;
  // Set by SetText: the text was given explicitly, so the creation step leaves the label alone.
  bool IsInitialised = false;
  // Turns every backslash + 'N' of a shown text into a line break.
  bool IsCheckForNewline = false;

  // The plain text label on this object, once the creation step found it.
  ITextLabel* Label() const;

  void OnStart() override;
  virtual void UpdateText(const Locale& loc);
  virtual void SetText(std::string newText, std::string sid);

  REFLECT(LocaleText, Sid, IsInitialised, IsCheckForNewline)

 protected:
  std::string ApplyNewlines(std::string text) const;

 private:
  engine::Ref<engine::Component> label_;
};

}  // namespace Lumakit
