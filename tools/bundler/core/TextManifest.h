#pragma once
// The per-bundle text manifest ("<name>.manifest") on the content server. Lines, "\n"-separated:
//
//   1 ManifestFileVersion: 0
//   2 Bundle: <name>
//   3 Format: vantora-bundle <container version>
//   4 Size: <bytes>
//   5 Assets: <count>
//   6 Hash: <32 hexadecimal digits>        the bundle's version; clients read only this line
//   7 and on: "- <asset name> (<type>)", sorted
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/BundleFile.h"

namespace bundler {

class TextManifest {
 public:
  static std::string Write(const std::string& bundleName, const std::vector<uint8_t>& bundleBytes,
                           const std::vector<engine::BundleEntry>& entries);
};

}  // namespace bundler
