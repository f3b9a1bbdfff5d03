// The browser's twin: the page's file input. A page cannot wait for the player's answer (there is no thread to
// block), so ChoosePicture opens the input and returns at once with nothing; the picture the player picks is
// copied into the page's memory under a name of our own and handed to the game as a file dropped on the window,
// which imports it the way it imports any dropped picture.
#include "game/platform/DesktopPictureChooser.h"

#include <SDL.h>
#include <emscripten.h>
#ifdef __EMSCRIPTEN_PTHREADS__
#include <emscripten/threading.h>
#endif

#include "engine/log/Log.h"

namespace Vantora {

namespace {
// The import refuses larger files anyway (its picture limits); this keeps the page from reading them into memory.
constexpr double kMaxPickedBytes = 64.0 * 1024 * 1024;

// clang-format off
EM_JS(void, vantora_open_picture_input, (double maxBytes), {
  const input = document.createElement('input');
  input.type = 'file';
  input.accept = 'image/png,.png';
  input.style.display = 'none';
  input.addEventListener('change', () => {
    const file = input.files && input.files[0];
    input.remove();
    if (!file) return;
    if (file.size > maxBytes) {
      console.warn('My pictures: ' + file.name + ' is larger than ' + maxBytes + ' bytes; not read');
      return;
    }
    file.arrayBuffer().then((bytes) => {
      // A name of our own in a folder of its own: the player's file name never becomes a path.
      const count = (Module.vantoraPicked = (Module.vantoraPicked || 0) + 1);
      const safe = file.name.replace(/[^A-Za-z0-9._-]/g, '_').replace(/^[.]+/, '').slice(-64) || 'picture';
      const dir = '/picked';
      try { FS.mkdir(dir); } catch (e) {}
      for (const old of FS.readdir(dir)) {
        if (old !== '.' && old !== '..') FS.unlink(dir + '/' + old);
      }
      const path = dir + '/' + count + '-' + safe;
      FS.writeFile(path, new Uint8Array(bytes));
      const n = lengthBytesUTF8(path) + 1;
      const p = _malloc(n);
      stringToUTF8(path, p, n);
      _vantora_picture_picked(p);
      _free(p);
    }).catch((e) => console.warn('My pictures: ' + file.name + ' could not be read: ' + e));
  });
  document.body.appendChild(input);
  input.click();
});
// clang-format on
}  // namespace

DesktopPictureChooser::DesktopPictureChooser(std::shared_ptr<ProcessLauncher> launcher, bool usePortal)
    : launcher_(std::move(launcher)), usePortal_(usePortal) {}

bool DesktopPictureChooser::IsAvailable() const { return true; }

std::optional<std::filesystem::path> DesktopPictureChooser::ChoosePicture(const std::string& /*title*/) {
  engine::Log::Info("Picture chooser: the page's file input is open; a picked picture arrives as a dropped file");
#ifdef __EMSCRIPTEN_PTHREADS__
  // The threaded build asks from a thread of its own, which has no page: the input opens on the page's thread.
  constexpr EM_FUNC_SIGNATURE kTakesDouble =
      EM_FUNC_SIG_RETURN_VALUE_V | EM_FUNC_SIG_WITH_N_PARAMETERS(1) | EM_FUNC_SIG_SET_PARAM(0, EM_FUNC_SIG_PARAM_D);
  emscripten_async_run_in_main_runtime_thread(kTakesDouble, vantora_open_picture_input, kMaxPickedBytes);
#else
  vantora_open_picture_input(kMaxPickedBytes);
#endif
  return std::nullopt;
}

}  // namespace Vantora

// The picked file, as SDL hands a dropped one: the host frees the copy.
extern "C" EMSCRIPTEN_KEEPALIVE void vantora_picture_picked(const char* path) {
  SDL_Event e{};
  e.type = SDL_DROPFILE;
  e.drop.file = SDL_strdup(path);
  SDL_PushEvent(&e);
}
