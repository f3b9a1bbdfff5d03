#pragma once
// A label whose authored text is a SID; the game's localiser replaces it with the text when the object first
// runs, and again when the player changes the language. Works on interface labels and on any component that
// implements Lumakit::ITextLabel.
#include <optional>
#include <string>

#include "engine/core/Component.h"

namespace Vantora {

class LocaleText : public engine::Component {
 public:
  void OnStart() override;
  // Shows the text of the remembered SID in the language now loaded.
  void Refresh();

  // The authored SID, once the first run took it.
  const std::optional<std::string>& Sid() const { return sid_; }

  REFLECT(LocaleText)

 private:
  bool ReadLabel(std::string& out) const;
  bool WriteLabel(std::string text);

  std::optional<std::string> sid_;
};

}  // namespace Vantora
