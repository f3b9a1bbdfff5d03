#pragma once
// A font file shipped in a bundle (TrueType / OpenType, colour-emoji faces included), kept as its bytes:
// the text module makes faces from them, sharing the bytes, which stay as decoded.
#include <cstdint>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

class FontAsset : public Asset {
 public:
  std::vector<uint8_t> bytes;
};

}  // namespace engine
