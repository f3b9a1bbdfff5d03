/*
 * Produces the picture in three nested steps: the routine waits, MakePicture settles the folder,
 * stamp and file, and RenderPicture supplies the pixels. The world and the cache folder are
 * checked before anything is rendered. A failure travels up as an empty image, then as an empty
 * path, and the routine still reports to OnShared, with a default ShareResult.
 */
#include "game/ui/sharing/ScreenShootMaker.h"

#include <memory>
#include <system_error>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/RenderTexture.h"
#include "game/platform/GameContext.h"
#include "game/ui/sharing/ShareMark.h"

namespace Vantora {

engine::Image ScreenShootMaker::RenderPicture() {
  engine::Camera* cam = Cam.Get();
  if (!cam) {
    engine::Log::Error("ScreenShootMaker: no camera for the picture");
    return {};
  }
  auto target = std::make_shared<engine::RenderTexture>(PICTURE_SIZE, PICTURE_SIZE, DEPTH_BITS, SAMPLES);
  engine::GameObject& object = cam->GetGameObject();
  object.SetActive(true);
  // Render() draws into the given target and gives the camera its own output back.
  cam->Render(target);
  engine::Image picture = target->ReadPixels(0, 0, PICTURE_SIZE, PICTURE_SIZE);
  // Off again, so it never draws to the screen.
  object.SetActive(false);
  return picture;
}

std::filesystem::path ScreenShootMaker::MakePicture() {
  engine::World* world = GetWorld();
  if (!world) return {};
  const std::filesystem::path folder = GameContext::Of(*world).CacheFolder();
  if (folder.empty()) {
    engine::Log::Error("ScreenShootMaker: there is no cache folder for the picture");
    return {};
  }
  engine::Image picture = RenderPicture();
  if (picture.Empty()) return {};
  ShareMark::Stamp(picture);
  // With an error_code, a folder that can't be made sets ec instead of throwing, so it takes the
  // same logged exit as a failed write.
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::filesystem::path file = folder / FILE_NAME;
  if (ec || !engine::WritePng(picture, file.string())) {
    engine::Log::Error("ScreenShootMaker: could not write " + file.string());
    return {};
  }
  return file;
}

engine::Routine ScreenShootMaker::TakeScreenshootAndShare() {
  co_await engine::EndOfFrame{};
  const std::filesystem::path file = MakePicture();
  ShareResult result;
  // GetWorld() is dereferenced on the strength of MakePicture, which returns a path only after it
  // has found a world.
  if (!file.empty()) result = GameContext::Of(*GetWorld()).Share().ShareImage(file, packUID_, puzzleUID_);
  if (OnShared) OnShared(result);
}

}  // namespace Vantora
