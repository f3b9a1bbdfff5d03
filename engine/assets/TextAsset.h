#pragma once
// Text or arbitrary bytes shipped in a bundle (settings, locale files, data tables).
#include <string>
#include <string_view>

#include "engine/core/Asset.h"

namespace engine {

class TextAsset : public Asset {
 public:
  std::string bytes;
  std::string_view Text() const { return bytes; }
};

}  // namespace engine
