// vantora-synth: renders the game's sound effects and music loop as 16-bit mono WAV files.
//
//   vantora-synth --out DIR            every effect, the music loop and DIR/sounds.json
//   vantora-synth --out DIR --chimes   only the chimes that stand in for the spoken exclamations
//   vantora-synth --list               the file names it would write
#include <cstdio>
#include <string>

#include "engine/log/Log.h"
#include "tools/synth/core/ClipCatalogue.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage:\n  vantora-synth --out DIR [--chimes]\n  vantora-synth --list [--chimes]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out;
  bool chimes = false, list = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else if (arg == "--chimes") {
      chimes = true;
    } else if (arg == "--list") {
      list = true;
    } else {
      return Usage();
    }
  }
  if (out.empty() && !list) return Usage();

  const auto recipes = chimes ? synth::ChimeRecipes() : synth::SynthRecipes();
  if (list) {
    for (const auto& r : recipes) {
      std::printf("%s\t%s\n", r.fileName.c_str(), std::string(synth::FamilyName(r.family)).c_str());
    }
    return 0;
  }
  bool ok = synth::WriteClips(recipes, out);
  if (!chimes) ok = synth::WriteManifest(recipes, out) && ok;
  if (!ok) return 1;
  engine::Log::Info("synth: wrote " + std::to_string(recipes.size()) + " clips to " + out);
  return 0;
}
