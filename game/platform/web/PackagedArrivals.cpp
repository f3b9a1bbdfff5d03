// The browser's twin: the page (content/web/pre.js) keeps the packaged files it left for later in
// Module.vantoraFiles, a file's path there until its bytes are in the page's file system or its fetch failed.
#include "game/platform/PackagedArrivals.h"

#include <emscripten.h>

#include <filesystem>

namespace Vantora {

namespace {
// clang-format off
EM_JS(int, vantora_file_arriving, (const char* path), {
  const files = Module.vantoraFiles;
  return files && files.arriving(UTF8ToString(path)) ? 1 : 0;
});
EM_JS(void, vantora_fetch_later_files, (), {
  if (Module.vantoraFiles) Module.vantoraFiles.fetchLater();
});
// clang-format on
}  // namespace

bool PackagedArrivals::IsArriving(const std::string& path) {
  // The page names files by their absolute path in its file system.
  std::error_code ec;
  const std::string absolute = std::filesystem::absolute(path, ec).lexically_normal().string();
  return vantora_file_arriving(ec ? path.c_str() : absolute.c_str()) != 0;
}

void PackagedArrivals::FetchTheRest() { vantora_fetch_later_files(); }

}  // namespace Vantora
