#pragma once
// The player's way from a picture file to a new tile of "My pictures", and back out with delete:
//   "+" -> the platform's chooser (on a worker: it blocks until the player answers) -> read and decode (worker)
//   -> the crop screen -> bake (worker, with its progress on the crop screen) -> store -> the gallery anew.
// A file dropped on the window joins at "read and decode"; one that comes while another is under way waits
// its turn. Every failure is said in an information box with the reason, and nothing is stored. Lives on
// its own object in the main scene (Of).
#include <atomic>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/BackgroundJob.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/PictureImport.h"
#include "game/core/PictureImportJob.h"
#include "game/platform/PictureChooser.h"

namespace Vantora {

class PictureCropPanel;

class MyPicturesFlow : public engine::Component {
 public:
  static constexpr const char* OBJECT_NAME = "MyPicturesFlow";
  static constexpr const char* NO_CHOOSER_SID = "SID_IMPORT_NO_CHOOSER";
  static constexpr int kDefaultDifficulty = 1;

  enum class Stage { Idle, Choosing, Loading, Cropping, Baking };

  // The world's flow, made on first use.
  static MyPicturesFlow& Of(engine::World& world);
  // The world's flow when there is one.
  static MyPicturesFlow* Find(engine::World& world);
  // A file dropped on the window: through the crop screen once the gallery exists (true); false before, and
  // the caller imports it on its own.
  static bool TakeDrop(engine::World& world, const std::filesystem::path& file);

  // What runs once a picture was stored or deleted; by default the "My pictures" bundle and pack are made
  // anew and the gallery rebuilt.
  std::function<void()> OnPicturesChanged;
  // The chooser; the game context's when unset.
  std::shared_ptr<PictureChooser> Chooser;
  // The data folder; the game context's when empty.
  std::filesystem::path DataFolder;

  REFLECT(MyPicturesFlow)

  // The "+" tile: asks the chooser (or says there is none).
  void AddPicture();
  // A chosen or dropped file: read, then the crop screen. Waits its turn when an import is under way.
  void OpenFile(const std::filesystem::path& file);
  // The delete badge: the confirm box, then Delete.
  void AskDelete(const std::string& uid);
  // Removes the picture, its files and its progress; false (and an information box) when it cannot.
  bool Delete(const std::string& uid);

  Stage CurrentStage() const { return stage_; }
  PictureCropPanel* CropPanel() const { return panel_.Get(); }

  void OnUpdate() override;
  void OnDestroy() override;

 private:
  struct ChooserAnswer {
    std::atomic<bool> done{false};
    bool unavailable = false;
    std::optional<std::filesystem::path> file;
  };
  struct LoadAnswer {
    std::atomic<bool> done{false};
    PictureLoad load;
  };

  std::filesystem::path Folder();
  std::shared_ptr<PictureChooser> TheChooser();
  void Say(const std::string& sid);
  void ShowCropScreen(LoadedPicture picture);
  void StartBake(const baker::PhotoCrop& crop, int difficulty);
  void FinishBake();
  void Changed();
  void NextInQueue();

  Stage stage_ = Stage::Idle;
  std::shared_ptr<ChooserAnswer> chooser_;
  std::shared_ptr<LoadAnswer> load_;
  engine::BackgroundJob loader_;
  std::filesystem::path file_;
  std::optional<LoadedPicture> loaded_;
  std::unique_ptr<PictureImportJob> job_;
  engine::Ref<PictureCropPanel> panel_;
  std::deque<std::filesystem::path> queue_;
};

}  // namespace Vantora
