// vantora-bundle: builds the game's bundles from the content sources.
//
//   vantora-bundle --catalogue catalogue.json --baked DIR --out DIR
//                  [--packaging packaging.json] [--puzzle-config puzzle_config.json] [--ui DIR ...]
//                  [--platform Android --platform iOS]
//   vantora-bundle --list BUNDLE      prints a bundle's version and its assets (name, type, bytes)
//
// Writes <out>/packaged/ (bundles shipped with the game) and <out>/server/AssetBundles/<platform>/ (the
// content server's layout); see tools/bundler/core/BundleBuilder.h and docs/CONTENT.md.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/assets/BundleFile.h"
#include "engine/log/Log.h"
#include "tools/bundler/core/BundleBuilder.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: vantora-bundle --catalogue FILE --baked DIR --out DIR [--packaging FILE]\n"
               "                      [--puzzle-config FILE] [--ui DIR ...] [--platform NAME ...]\n"
               "       vantora-bundle --list BUNDLE\n");
  return 2;
}

int List(const std::string& path) {
  std::string error;
  std::optional<engine::DecodedBundle> decoded;
  if (auto bytes = engine::BundleFile::ReadAll(path, error))
    decoded = engine::BundleFile::Decode(std::move(bytes), error);
  if (!decoded) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
    return 1;
  }
  std::printf("%s  version %s  %zu bytes  %zu assets\n", path.c_str(), decoded->version.ToHex().c_str(),
              decoded->fileSize, decoded->entries.size());
  for (const auto& e : decoded->entries)
    std::printf("  %-32s %-16s %10zu\n", e.name.c_str(), e.type.c_str(), e.data.size());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--list") return List(argv[2]);
  bundler::BundleSources sources;
  std::string out;
  bool platformGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string k = argv[i];
    if (i + 1 >= argc) return Usage();
    const std::string v = argv[++i];
    if (k == "--catalogue") {
      sources.catalogue = v;
    } else if (k == "--baked") {
      sources.bakedDir = v;
    } else if (k == "--out") {
      out = v;
    } else if (k == "--packaging") {
      sources.packaging = v;
    } else if (k == "--puzzle-config") {
      sources.puzzleConfig = v;
    } else if (k == "--ui") {
      sources.uiDirs.push_back(v);
    } else if (k == "--platform") {
      if (!platformGiven) sources.platforms.clear();
      platformGiven = true;
      sources.platforms.push_back(v);
    } else {
      return Usage();
    }
  }
  if (sources.catalogue.empty() || sources.bakedDir.empty() || out.empty()) return Usage();
  auto bundles = bundler::BundleBuilder::Build(sources);
  if (!bundles) {
    engine::Log::Error("vantora-bundle: no bundles written");
    return 1;
  }
  if (!bundler::BundleBuilder::Write(*bundles, sources.platforms, out)) return 1;
  for (const auto& b : *bundles) {
    std::printf("%-12s %s %8zu bytes %3zu assets%s\n", b.name.c_str(),
                engine::BundleFile::VersionOf(b.bytes)->ToHex().c_str(), b.bytes.size(), b.entries.size(),
                b.packaged ? "  packaged" : "  server only");
  }
  return 0;
}
