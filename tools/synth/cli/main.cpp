// vantora-synth: renders the game's sound effects and music loop as 16-bit mono WAV files.
//
//   vantora-synth --out DIR            every effect, the music loop and DIR/sounds.json
//   vantora-synth --out DIR --chimes   only the chimes that stand in for the spoken exclamations
//   vantora-synth --list               the file names it would write
#include <cstdio>
#include <string>

#include "engine/log/Log.h"
#include "tools/cli/CommandLine.h"
#include "tools/synth/core/ClipCatalogue.h"

int main(int argc, char** argv) {
  CLI::App app{"Renders the game's sound effects and music loop as 16-bit mono WAV files.", "vantora-synth"};
  tools_cli::Prepare(app);
  std::string out;
  bool chimes = false, list = false;
  app.add_option("--out", out, "folder the clips and sounds.json are written to");
  app.add_flag("--chimes", chimes, "only the chimes that stand in for the spoken exclamations");
  app.add_flag("--list", list, "print the file names it would write and their family");
  if (const auto code = tools_cli::Parse(app, argc, argv)) return *code;
  if (out.empty() && !list) return tools_cli::UsageError(app, "--out DIR or --list is needed");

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
