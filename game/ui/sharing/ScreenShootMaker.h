#pragma once
// Renders the solved puzzle to a 512 x 512 picture through its own camera, puts the game's small mark in its
// corner (ShareMark), writes it as "shared img.png" in the temporary cache folder (replacing the last one) and
// hands the file to the platform's share service.
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "game/platform/ShareService.h"

namespace Vantora {

class ScreenShootMaker : public engine::Component {
 public:
  static constexpr int PICTURE_SIZE = 512;
  static constexpr int DEPTH_BITS = 24;
  static constexpr int SAMPLES = 8;
  static constexpr const char* FILE_NAME = "shared img.png";

  // Frames the puzzle for the picture; its object stays inactive except while a picture is made.
  engine::Ref<engine::Camera> Cam;
  REFLECT(ScreenShootMaker, Cam)

  // What the picture shows, for the platform's naming of it.
  void SetSharedPuzzle(std::string packUID, std::string puzzleUID) {
    packUID_ = std::move(packUID);
    puzzleUID_ = std::move(puzzleUID);
  }
  // Told the outcome of each share (the desktop shows where the picture went).
  std::function<void(const ShareResult&)> OnShared;

  // Waits for the end of the frame, makes the picture and shares it.
  engine::Routine TakeScreenshootAndShare();
  // The picture now (with the game's mark), without sharing: its file, or an empty path (logged) when no camera, no
  // cache folder or the write failed.
  std::filesystem::path MakePicture();
  // The rendered pixels alone (empty when there is no camera or renderer).
  engine::Image RenderPicture();

 private:
  std::string packUID_;
  std::string puzzleUID_;
};

}  // namespace Vantora
