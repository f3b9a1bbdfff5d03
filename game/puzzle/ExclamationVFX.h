#pragma once
// The fast-solve exclamation of the result panel: on every enabling a random word of the localised
// "SID_UI_EXCLAMATION" list on the label, with the voice clip of the same index. Only the first six words are
// used, as there are six voice clips in the same order.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Vantora {

class ExclamationVFX : public engine::Component {
 public:
  static constexpr const char* EXCLAMATION_SID = "SID_UI_EXCLAMATION";
  static constexpr int VOICE_CLIPS = 6;

  // A component of the label's object that implements Lumakit::ITextLabel; set by the panel.
  engine::Ref<engine::Component> Label;
  // Filled on first use and kept for the object's life.
  std::vector<std::string> TextVariants;
  REFLECT(ExclamationVFX, TextVariants)

  void OnEnable() override;

 private:
  static void PlaySound(int index);
};

}  // namespace Vantora
