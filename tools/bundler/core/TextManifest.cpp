/*
 * Builds the manifest as one string from the finished bundle bytes and the entry list, and writes
 * no file itself.
 */
#include "tools/bundler/core/TextManifest.h"

#include <algorithm>

namespace bundler {

std::string TextManifest::Write(const std::string& bundleName, const std::vector<uint8_t>& bundleBytes,
                                const std::vector<engine::BundleEntry>& entries) {
  std::vector<std::string> assets;
  for (const auto& e : entries) assets.push_back("- " + e.name + " (" + e.type + ")");
  // Whole lines are sorted, so the order of `entries` does not affect the text.
  std::sort(assets.begin(), assets.end());
  const auto version = engine::BundleFile::VersionOf(bundleBytes);
  std::string text = "ManifestFileVersion: 0\n";
  text += "Bundle: " + bundleName + "\n";
  text += "Format: vantora-bundle " + std::to_string(engine::BundleFile::kFormatVersion) + "\n";
  text += "Size: " + std::to_string(bundleBytes.size()) + "\n";
  text += "Assets: " + std::to_string(assets.size()) + "\n";
  // Without a readable version the line still gets 32 digits, so its shape holds.
  text += "Hash: " + (version ? version->ToHex() : std::string(32, '0')) + "\n";
  for (const auto& a : assets) text += a + "\n";
  return text;
}

}  // namespace bundler
