/*
 * Picks a random word when the object is enabled, writes it on the label and asks PuzzleFeedback
 * for the matching voice clip. The word list is read from the locale only while it is still empty.
 */
#include "game/puzzle/ExclamationVFX.h"

#include "engine/math/Random.h"
#include "game/locale/LocaleManager.h"
#include "game/locale/lumakit/ITextLabel.h"
#include "game/puzzle/PuzzleFeedback.h"

namespace Vantora {
namespace {
// Spaces and empty parts are kept: "a,,b" gives three parts, and an empty text gives one empty
// part, so the result always has an element to pick.
std::vector<std::string> SplitAtCommas(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return parts;
    start = comma + 1;
  }
}
}  // namespace

void ExclamationVFX::OnEnable() {
  if (!LocaleManager::Exist()) return;
  if (TextVariants.empty()) TextVariants = SplitAtCommas(LocaleManager::Instance()->Get(EXCLAMATION_SID));
  const int count = static_cast<int>(TextVariants.size());
  // The modulo keeps the index within the clips: a draw of 7 becomes 1.
  const int k = engine::Random::Range(0, count) % VOICE_CLIPS;
  if (auto* label = dynamic_cast<Lumakit::ITextLabel*>(Label.Get())) label->SetText(TextVariants[k]);
  PlaySound(k);
}

void ExclamationVFX::PlaySound(int index) { PuzzleFeedback::PlayExclamationVoice(index); }

}  // namespace Vantora
