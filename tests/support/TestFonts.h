#pragma once
// The shipped font faces, read from where their Debian packages install them, for tests and benchmarks.
// The path comes from the package's own file list, so a moved file is still found.
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/text/Font.h"

namespace engine::testing {

struct TestFontFile {
  const char* package;
  const char* fileName;
};
inline constexpr TestFontFile kMainFontFile{"fonts-comfortaa", "Comfortaa-Bold.ttf"};
inline constexpr TestFontFile kEmojiFontFile{"fonts-noto-color-emoji", "NotoColorEmoji.ttf"};

// Full path of the file, or "" when the package is not installed.
inline std::string FindPackagedFont(const TestFontFile& file) {
  std::ifstream list(std::string("/var/lib/dpkg/info/") + file.package + ".list");
  const std::string suffix = std::string("/") + file.fileName;
  for (std::string line; std::getline(list, line);) {
    if (line.size() > suffix.size() && line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0) {
      if (std::ifstream(line).good()) return line;
    }
  }
  return {};
}

inline std::vector<uint8_t> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Null (with `why` set) when the package is missing or the file does not load.
inline std::shared_ptr<Font> LoadPackagedFont(const TestFontFile& file, std::string& why) {
  const std::string path = FindPackagedFont(file);
  if (path.empty()) {
    why = std::string(file.fileName) + " not installed (Debian package " + file.package + ", see scripts/setup.sh)";
    return nullptr;
  }
  auto font = Font::FromBytes(file.fileName, ReadFileBytes(path), why);
  return font;
}

// The main face with the emoji face as its fallback, as the interface uses them; null when either is missing.
inline std::shared_ptr<Font> LoadShippedFonts(std::string& why) {
  auto main = LoadPackagedFont(kMainFontFile, why);
  auto emoji = main ? LoadPackagedFont(kEmojiFontFile, why) : nullptr;
  if (!main || !emoji) return nullptr;
  main->AddFallback(emoji);
  return main;
}

}  // namespace engine::testing
