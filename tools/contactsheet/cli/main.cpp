// vantora-contact-sheet: one PNG showing every screenshot of a scripted run, in file-name order, each with its
// name under it, so a run can be judged at a glance.
//
//   vantora-contact-sheet SHOTS_DIR SHEET.png [--columns 5] [--cell-width 270] [--title TEXT] [--font FILE]
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/JsonText.h"
#include "engine/log/Log.h"
#include "tools/cli/CommandLine.h"
#include "tools/contactsheet/core/CaptionFont.h"
#include "tools/contactsheet/core/ContactSheet.h"
#include "tools/contactsheet/core/ScreenshotFolder.h"
#include "tools/png/PngCodec.h"

namespace {

// Falls back to the first default even when neither file exists, so --font still has a default to
// show and the failure to open it surfaces later, when the sheet is lettered.
std::string DefaultFont() {
  std::error_code ec;
  for (const char* path : contactsheet::kDefaultCaptionFonts)
    if (std::filesystem::is_regular_file(path, ec)) return path;
  return contactsheet::kDefaultCaptionFonts[0];
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{
      "Makes one contact sheet PNG of the PNG files of a folder (a scripted run's screenshots): in file-name "
      "order, each scaled to a common cell with its name under it.\n"
      "  vantora-contact-sheet SHOTS_DIR SHEET.png [--columns N] [--cell-width PIXELS] [--title TEXT]",
      "vantora-contact-sheet"};
  tools_cli::Prepare(app);
  std::string folder, out;
  contactsheet::ContactSheetOptions options;
  // Has to come before the --font option is added: capture_default_str records the value held at
  // that moment for the help text.
  options.fontPath = DefaultFont();
  app.add_option("folder", folder, "the folder of PNG files")->required();
  app.add_option("output", out, "the contact sheet PNG to write")->required();
  // CLI11 checks the range while parsing, so a value such as 0 or 51 with a limit of 50 ends as a
  // usage error and never reaches the layout.
  app.add_option("--columns", options.columns, "pictures per row")
      ->check(CLI::Range(1, contactsheet::kMaxColumns))
      ->capture_default_str();
  app.add_option("--cell-width", options.cellWidth, "width of each picture's cell in pixels")
      ->check(CLI::Range(contactsheet::kMinCellWidth, contactsheet::kMaxCellWidth))
      ->capture_default_str();
  app.add_option("--title", options.title, "a heading over the pictures");
  app.add_option("--font", options.fontPath, "the font of the captions and the heading")->capture_default_str();
  // Tests whether there is a code, not whether it is nonzero: --help yields 0 and must still end
  // the program here.
  if (const auto code = tools_cli::Parse(app, argc, argv)) return *code;

  std::string error;
  // The output path goes in as the file to leave out, so a sheet written earlier into the same
  // folder does not show up as a picture in the new one.
  const auto shots = contactsheet::ReadScreenshotFolder(folder, options.cellWidth, error, out);
  if (!shots) {
    engine::Log::Error("contact sheet: " + engine::EscapeForLog(folder) + ": " + error);
    return 1;
  }
  // A folder that lists fine can still give no entries, when it has no PNG files or none of them
  // decode. That counts as a failure, so no sheet without pictures is written.
  if (shots->entries.empty()) {
    engine::Log::Error("contact sheet: no readable PNG files in " + engine::EscapeForLog(folder));
    return 1;
  }
  const contactsheet::Picture sheet = contactsheet::RenderContactSheet(shots->entries, options);
  // With DropOpaqueAlpha the sheet is stored as RGB if each pixel has alpha 255, and as RGBA
  // otherwise.
  if (!tools_png::WritePngFile(out, sheet, error, tools_png::PngChannels::DropOpaqueAlpha)) {
    engine::Log::Error("contact sheet: " + engine::EscapeForLog(out) + " not written: " + error);
    return 1;
  }
  // The skipped count covers files that failed to decode, not those cut off by the picture or
  // pixel limits, which are only logged.
  std::printf("contact sheet of %zu pictures (%zu skipped), %dx%d -> %s\n", shots->entries.size(), shots->skipped,
              sheet.width, sheet.height, out.c_str());
  return 0;
}
