#pragma once
// The desktop has no share sheet: a shared picture is copied into the user's pictures folder, under
// "Vantora/<pack>-<puzzle>-<time>.png", and that folder can be opened in the file viewer.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "game/platform/ApplicationServices.h"
#include "game/platform/GameContext.h"
#include "game/platform/PicturesFolder.h"
#include "game/platform/ShareService.h"

namespace Vantora {

class DesktopShareService final : public ShareService {
 public:
  // Pictures over this size are not copied.
  static constexpr std::uintmax_t MAX_PICTURE_BYTES = 64u * 1024 * 1024;
  static constexpr const char* FOLDER_NAME = "Vantora";

  // The pictures folder is looked up at each share through `env` (null: the process environment) unless
  // `picturesFolder` names one; `localNow` null: the system clock.
  DesktopShareService(ApplicationServices& application, PicturesFolder::EnvLookup env = nullptr,
                      std::function<LocalTime()> localNow = nullptr, std::filesystem::path picturesFolder = {});

  ShareResult ShareImage(const std::filesystem::path& picture, const std::string& packUID,
                         const std::string& puzzleUID) override;
  bool OpenSharedFolder() override;

  // "<pack>-<puzzle>-<YYYYMMDD-HHMMSS>.png" with each name reduced to one safe path component.
  static std::string FileNameFor(const std::string& packUID, const std::string& puzzleUID, LocalTime time);
  // Letters, digits, '_' and '-' kept, anything else '_', at most 48 characters; "x" when nothing is left.
  static std::string SafeComponent(const std::string& name);
  // <pictures>/Vantora; empty when there is no home folder.
  std::filesystem::path SharedFolder() const;

 private:
  ApplicationServices& application_;
  PicturesFolder::EnvLookup env_;
  std::function<LocalTime()> localNow_;
  std::filesystem::path picturesFolder_;
};

}  // namespace Vantora
