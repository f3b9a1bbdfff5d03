/*
 * Answers which language the run starts from: an override kept in a world's GameRegistry, else the
 * first usable one of the system's preferred locales. SetOverride writes the slot of the world it
 * is given, while Current reads that of the current registry.
 */
#include "game/locale/SystemLanguage.h"

#include "game/platform/GameRegistry.h"
#include "game/platform/PreferredLocales.h"

namespace Vantora {

namespace {

struct LanguageOverride {
  std::optional<std::string> code;
};

}  // namespace

std::string SystemLanguage::FromSystem() { return PreferredLocales::FirstLanguage(PreferredLocales::Languages()); }

std::string SystemLanguage::Current() {
  if (const std::string* o = Override()) return *o;
  return FromSystem();
}

void SystemLanguage::SetOverride(engine::World& world, std::string code) {
  std::optional<std::string>& slot = GameRegistry::Of(world).Slot<LanguageOverride>().code;
  if (code.empty()) {
    slot.reset();
  } else {
    // A code that LanguageOf cannot reduce is kept as given.
    slot = PreferredLocales::LanguageOf(code).value_or(code);
  }
}

const std::string* SystemLanguage::Override() {
  GameRegistry* registry = GameRegistry::Current();
  if (!registry) return nullptr;
  const std::optional<std::string>& code = registry->Slot<LanguageOverride>().code;
  return code ? &*code : nullptr;
}

}  // namespace Vantora
