#pragma once
// The game's fixed names and the emptiness tests of the content records.
#include <memory>

#include "game/content/FloatTriple.h"
#include "game/content/PuzzleSetup.h"

namespace Vantora {

struct Constants {
  static constexpr const char* LOCALE_FILE_PREFIX = "Locale_";
  static constexpr const char* MAIN_SCENE = "Main";

  struct Lang {
    static constexpr const char* RU = "ru";
    static constexpr const char* EN = "en";
  };

  // Absent, or all three components zero (negative zero included).
  static bool IsNull(const CommonTypes::FloatTriple* data);
  static bool IsNull(const std::shared_ptr<CommonTypes::FloatTriple>& data) { return IsNull(data.get()); }
  // Absent, or magicNumber 0 with both enumerations at their first member.
  static bool IsNull(const ShardgramTypeDefs::Puzzles::PuzzleSetup* data);
  static bool IsNull(const std::shared_ptr<ShardgramTypeDefs::Puzzles::PuzzleSetup>& data) {
    return IsNull(data.get());
  }
};

}  // namespace Vantora
