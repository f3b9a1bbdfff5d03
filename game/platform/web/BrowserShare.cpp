/*
 * Hands a PNG held in memory to the browser: the system share sheet where the page can share
 * files, otherwise a download through a temporary link.
 */
#include "game/platform/BrowserShare.h"

#include <emscripten.h>

namespace Vantora {

namespace {
// clang-format off
EM_JS(void, vantora_share_png, (const unsigned char* bytes, int size, const char* namePtr), {
  const name = UTF8ToString(namePtr);
  const file = new File([HEAPU8.slice(bytes, bytes + size)], name, { type: "image/png" });
  const download = () => {
    const url = URL.createObjectURL(file);
    const a = document.createElement("a");
    a.href = url;
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  };
  if (navigator.canShare && navigator.canShare({ files: [file] })) {
    // AbortError means the player closed the share sheet, so nothing is downloaded then; other
    // rejections fall back to the download.
    navigator.share({ files: [file], title: "Vantora" }).catch((e) => {
      if (!e || e.name !== "AbortError") download();
    });
  } else {
    download();
  }
});
// clang-format on
}  // namespace

// The script copies bytes and name before it returns, so both may be freed while the share is
// still pending.
void BrowserShare::SharePng(const std::vector<unsigned char>& png, const std::string& fileName) {
  vantora_share_png(png.data(), static_cast<int>(png.size()), fileName.c_str());
}

}  // namespace Vantora
