// The browser's share: the picture goes to the Web Share API where the browser takes files, else it is offered
// as a download of the PNG under the same name the desktop gives its copy. The page keeps no copy the game
// could show, so nothing is "saved to" and there is no folder to open.
#include <emscripten.h>

#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "engine/log/Log.h"
#include "game/platform/DesktopShareService.h"
#include "game/platform/LocalCalendar.h"

namespace Vantora {

namespace {
// clang-format off
EM_JS(void, vantora_share_png, (const unsigned char* bytes, int size, const char* namePtr), {
  const name = UTF8ToString(namePtr);
  const file = new File([HEAPU8.slice(bytes, bytes + size)], name, { type: 'image/png' });
  const download = () => {
    const url = URL.createObjectURL(file);
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  };
  if (navigator.canShare && navigator.canShare({ files: [file] })) {
    navigator.share({ files: [file], title: 'Vantora' }).catch((e) => {
      if (!e || e.name !== 'AbortError') download();
    });
  } else {
    download();
  }
});
// clang-format on
}  // namespace

ShareResult DesktopShareService::ShareImage(const std::filesystem::path& picture, const std::string& packUID,
                                            const std::string& puzzleUID) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(picture, ec);
  if (ec || size == 0 || size > MAX_PICTURE_BYTES) {
    engine::Log::Error("Share: no usable picture at " + picture.string());
    return {};
  }
  std::ifstream in(picture, std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() != size) {
    engine::Log::Error("Share: could not read " + picture.string());
    return {};
  }
  const std::string name = FileNameFor(packUID, puzzleUID, localNow_ ? localNow_() : LocalCalendar::Now());
  vantora_share_png(bytes.data(), static_cast<int>(bytes.size()), name.c_str());
  engine::Log::Info("Share: picture handed to the browser as " + name);
  return {true, {}};
}

bool DesktopShareService::OpenSharedFolder() { return false; }

}  // namespace Vantora
