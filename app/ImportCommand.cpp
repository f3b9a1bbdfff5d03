/*
 * Imports the pictures named on the command line one after another into the data folder's picture
 * store, reporting each on its own line.
 */
#include "app/ImportCommand.h"

#include "engine/core/JsonText.h"
#include "engine/storage/DataFolders.h"
#include "game/bake/PictureFault.h"
#include "game/core/MyPictures.h"
#include "game/core/PictureImport.h"

namespace vantora_app {

int ImportPictures(const AppOptions& options, std::ostream& out, std::ostream& err) {
  const auto folders = engine::DataFolders::Resolve(options.dataDir, "vantora");
  if (!folders.EnsureData()) {
    err << "vantora: import: cannot create the data folder " << folders.data.string() << "\n";
    return 1;
  }
  Vantora::MyPictures store(folders.data);
  // std::stoi throws on text that is not a number, so the option has to be checked before it gets
  // here.
  const int difficulty = options.difficulty ? std::stoi(*options.difficulty) : 1;
  int failed = 0;
  for (const auto& file : options.importFiles) {
    const std::string name = engine::EscapeForLog(file.string());
    const Vantora::ImportResult r = Vantora::ImportPictureFile(file, baker::PhotoCrop{}, difficulty, store);
    if (r.ok()) {
      out << name << ": imported as " << r.uid << " (" << r.pieces << " pieces)\n";
    } else {
      ++failed;
      err << "vantora: import: " << name << ": " << baker::DescribeFault(r.fault)
          << (r.detail.empty() ? "" : " (" + engine::EscapeForLog(r.detail) + ")") << "\n";
    }
  }
  // A failed file does not stop the loop: with three files and one bad, two are stored and the
  // result is 1.
  return failed == 0 ? 0 : 1;
}

}  // namespace vantora_app
