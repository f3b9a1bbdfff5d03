#pragma once
// A label whose authored text is a SID; the game's localiser replaces it with the text when the object first
// runs, and again when the player changes the language. Works on interface labels and on any component that
// implements Lumakit::ITextLabel. Texts that code builds from the language (a pack's name, a count) are put on
// their label through Show, so they follow a language change too.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Vantora {

class LocaleText : public engine::Component {
 public:
  void OnStart() override;
  // Shows the text of the remembered SID in the language now loaded.
  void Refresh();

  // The authored SID, once the first run took it.
  const std::optional<std::string>& Sid() const { return sid_; }

  // Shows `build()` on the label of `label` (its text or ITextLabel component) now and after every language
  // change, through a LocaleText on that object (added when there is none). `build` must not hold on to objects
  // that may go: give it the values it needs (a SID, a count).
  using Builder = std::function<std::string()>;
  static void Show(engine::GameObject& label, Builder build);
  template <class L>
  static void Show(L* label, Builder build) {
    if (label) Show(label->GetGameObject(), std::move(build));
  }

  REFLECT(LocaleText)

 private:
  bool ReadLabel(std::string& out) const;
  bool WriteLabel(std::string text);

  std::optional<std::string> sid_;
  Builder builder_;
};

}  // namespace Vantora
