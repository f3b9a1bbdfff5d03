// vantora-bundle: builds the game's bundles from the content sources.
//
//   vantora-bundle --catalogue catalogue.json --baked DIR --out DIR
//                  [--packaging packaging.json] [--puzzle-config puzzle_config.json] [--ui DIR ...]
//                  [--platform Android --platform iOS] [--svg-renderer PATH] [--font NAME=FILE ...]
//                  [--own-bundle-font NAME=FILE ...]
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
#include "tools/cli/CommandLine.h"

namespace {

// Reading and decoding share one error string. Decode runs only if the read gave bytes, so an
// empty decoded below covers both failures and error holds the message of the step that failed.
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

// Goes from options to sources, then Build, then Write, then a summary. Returns 1 when listing,
// building or writing fails; parse and usage errors return the code tools_cli hands back.
int main(int argc, char** argv) {
  CLI::App app{"Builds the game's bundles from the content sources, or lists one bundle.", "vantora-bundle"};
  tools_cli::Prepare(app);
  bundler::BundleSources sources;
  std::string out, list;
  std::vector<std::string> platforms;
  auto* listOption = app.add_option("--list", list, "print a bundle's version and its assets (name, type, bytes)");
  auto* catalogue = app.add_option("--catalogue", sources.catalogue, "the pack catalogue (catalogue.json)");
  auto* baked = app.add_option("--baked", sources.bakedDir, "folder of the baked pictures");
  auto* outOption = app.add_option("--out", out, "folder the packaged/ and server/ bundles are written to");
  app.add_option("--packaging", sources.packaging, "which bundles ship with the game (packaging.json)");
  app.add_option("--puzzle-config", sources.puzzleConfig, "the puzzles' settings (puzzle_config.json)");
  app.add_option("--ui", sources.uiDirs, "a folder of interface assets; repeat for more")->take_all();
  app.add_option("--platform", platforms, "a platform of the server layout; repeat for more")->take_all();
  app.add_option("--svg-renderer", sources.svgRenderer, "the SVG rasteriser (rsvg-convert) for sprite atlases");
  std::vector<std::string> fonts;
  app.add_option("--font", fonts, "a font file packed into general_ui as NAME=FILE; repeat for more")->take_all();
  std::vector<std::string> ownFonts;
  app.add_option("--own-bundle-font", ownFonts,
                 "a font file packed as NAME=FILE into a bundle of its own named NAME; repeat for more")
      ->take_all();
  // Only these three conflict with --list. Other options may stand beside it but have no effect,
  // since main returns from List before it uses them.
  for (auto* o : {catalogue, baked, outOption}) listOption->excludes(o);
  if (const auto code = tools_cli::Parse(app, argc, argv)) return *code;
  if (!list.empty()) return List(list);
  // Checked by hand rather than marked as required options, because then --list on its own would
  // be refused.
  if (sources.catalogue.empty() || sources.bakedDir.empty() || out.empty())
    return tools_cli::UsageError(app, "--catalogue, --baked and --out are needed (or --list BUNDLE)");
  // The given platforms replace the default Android and iOS instead of adding to them: a lone
  // "--platform iOS" writes just the iOS folder.
  if (!platforms.empty()) sources.platforms = platforms;
  // Both font options go through the same parsing and differ only in the flag. Fonts from --font
  // come first in sources.fonts, whatever the order on the command line.
  for (const auto& [list, ownBundle] : {std::pair{&fonts, false}, std::pair{&ownFonts, true}}) {
    for (const auto& f : *list) {
      // Splits at the first '=', so a path may hold more of them: "a=b=c" gives the name "a" and
      // the path "b=c". An empty name ("=x") or an empty path ("x=") is refused.
      const size_t eq = f.find('=');
      if (eq == std::string::npos || eq == 0 || eq + 1 == f.size())
        return tools_cli::UsageError(
            app, std::string(ownBundle ? "--own-bundle-font" : "--font") + " takes NAME=FILE, not " + f);
      sources.fonts.push_back({f.substr(0, eq), f.substr(eq + 1), ownBundle});
    }
  }
  // Build leaves the output folder alone, so a failed build keeps the bundles of the previous run.
  // Old folders are cleared only in Write.
  auto bundles = bundler::BundleBuilder::Build(sources);
  if (!bundles) {
    engine::Log::Error("vantora-bundle: no bundles written");
    return 1;
  }
  if (!bundler::BundleBuilder::Write(*bundles, sources.platforms, out)) return 1;
  // Reached only when every file was written, so the summary lists what is on disk, in Build's
  // name order.
  for (const auto& b : *bundles) {
    std::printf("%-12s %s %8zu bytes %3zu assets%s\n", b.name.c_str(),
                engine::BundleFile::VersionOf(b.bytes)->ToHex().c_str(), b.bytes.size(), b.entries.size(),
                b.packaged ? "  packaged" : "  server only");
  }
  return 0;
}
