/*
 * Takes a picture file through a chooser, a loader job, the crop screen and a bake job into the
 * player's store, and deletes stored pictures again. stage_ says which step holds the flow:
 * OnUpdate polls the background work and moves it on, while the crop panel's callbacks start the
 * bake or abandon the picture. The chooser and the loader write to a shared answer object and set
 * its done flag last. Files that arrive meanwhile wait in queue_, from which NextInQueue takes one
 * once the flow is Idle.
 */
#include "game/ui/my_pictures/MyPicturesFlow.h"

#include <chrono>

#include "engine/core/JsonText.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "game/assets/AssetsManager.h"
#include "game/core/Game.h"
#include "game/core/MyPictures.h"
#include "game/platform/GameContext.h"
#include "game/ui/UIManager.h"
#include "game/ui/gallery/MenuUI.h"
#include "game/ui/my_pictures/PictureCropPanel.h"
#include "game/ui/panels/BuiltPanelParts.h"
#include "game/ui/panels/ConfirmPanel.h"

namespace Vantora {

MyPicturesFlow& MyPicturesFlow::Of(engine::World& world) {
  if (MyPicturesFlow* flow = Find(world)) return *flow;
  return *world.CreateObject(OBJECT_NAME)->AddComponent<MyPicturesFlow>();
}

MyPicturesFlow* MyPicturesFlow::Find(engine::World& world) {
  engine::GameObject* object = world.FindByPath(OBJECT_NAME);
  return object ? object->GetComponent<MyPicturesFlow>() : nullptr;
}

// Until the menu exists the file is refused with false. After that, true means only that the flow
// has taken it: a busy flow queues it, and a later failure is told to the player, not to the
// caller.
bool MyPicturesFlow::TakeDrop(engine::World& world, const std::filesystem::path& file) {
  if (!UIManager::Exist() || !UIManager::Instance()->MenuUI) return false;
  engine::Log::Info("My pictures: dropped " + engine::EscapeForLog(file.string()));
  Of(world).OpenFile(file);
  return true;
}

std::filesystem::path MyPicturesFlow::Folder() {
  // Without a world there is no game context to ask, so DataFolder is returned even when it is
  // empty.
  if (!DataFolder.empty() || !GetWorld()) return DataFolder;
  return GameContext::Of(*GetWorld()).PersistentDataPath();
}

std::shared_ptr<PictureChooser> MyPicturesFlow::TheChooser() {
  // The context's chooser is kept in the public field, so the context is asked again only while it
  // has given none.
  if (!Chooser && GetWorld()) Chooser = GameContext::Of(*GetWorld()).Chooser();
  return Chooser;
}

void MyPicturesFlow::Say(const std::string& sid) {
  if (UIManager::Exist()) UIManager::Instance()->ShowInfoPanel(BuiltPanelParts::Localised(sid));
}

void MyPicturesFlow::AddPicture() {
  if (stage_ != Stage::Idle) return;
  std::shared_ptr<PictureChooser> chooser = TheChooser();
  if (!chooser) {
    Say(NO_CHOOSER_SID);
    return;
  }
  // Set before the question is asked, so that a second press of "+" returns at the top and a file
  // dropped meanwhile is queued by OpenFile.
  stage_ = Stage::Choosing;
  engine::Log::Info("My pictures: asking for a picture");
  chooser_ = std::make_shared<ChooserAnswer>();
  // Detached: the player may leave the dialog open past the scene (or the game) that asked; the answer and
  // the chooser are shared, so the thread never touches freed memory. Whether there is a chooser at all is
  // asked there too: finding the desktop portal is a round trip on the session bus.
  auto ask = [answer = chooser_, chooser, title = BuiltPanelParts::Localised("SID_MY_PICTURES_ADD")] {
    // An exception leaving a detached thread would end the program. Caught here, it leaves file
    // empty, which OnUpdate treats as nothing chosen.
    try {
      if (!chooser->IsAvailable())
        answer->unavailable = true;
      else
        answer->file = chooser->ChoosePicture(title);
    } catch (const std::exception& e) {
      engine::Log::Warning(std::string("My pictures: the file chooser failed: ") + e.what());
    }
    // This release store pairs with the acquire load in OnUpdate: once done reads true there, the
    // plain fields written above are visible too. It must stay the last write.
    answer->done.store(true, std::memory_order_release);
  };
  // A build without threads has only the page's file input, which returns at once (the picture comes back as a
  // dropped file).
  if (engine::BackgroundJob::HasThreads())
    std::thread(std::move(ask)).detach();
  else
    ask();
}

void MyPicturesFlow::OpenFile(const std::filesystem::path& file) {
  if (stage_ != Stage::Idle) {
    queue_.push_back(file);
    return;
  }
  stage_ = Stage::Loading;
  file_ = file;
  load_ = std::make_shared<LoadAnswer>();
  if (loader_.Joinable()) loader_.Join();
  // The job captures the shared answer and its own copy of the path, not this, so it touches no
  // member of the flow while the main thread uses them.
  loader_ = engine::BackgroundJob([answer = load_, file] {
    try {
      answer->load = LoadPicture(file);
    } catch (const std::exception& e) {
      answer->load.fault = baker::PictureFault::TooLarge;  // out of memory is all a checked picture can run into
      answer->load.detail = e.what();
    }
    answer->done.store(true, std::memory_order_release);
  });
}

void MyPicturesFlow::OnUpdate() {
  if (stage_ == Stage::Choosing && chooser_ && chooser_->done.load(std::memory_order_acquire)) {
    const std::optional<std::filesystem::path> file = std::move(chooser_->file);
    const bool unavailable = chooser_->unavailable;
    chooser_.reset();
    // Idle has to come before OpenFile and NextInQueue below: in any other stage the first would
    // only queue the chosen file and the second would do nothing.
    stage_ = Stage::Idle;
    if (unavailable) {
      engine::Log::Info("My pictures: no file chooser on this system");
      Say(NO_CHOOSER_SID);
      NextInQueue();
    } else if (file) {
      engine::Log::Info("My pictures: chosen " + engine::EscapeForLog(file->string()));
      OpenFile(*file);
    } else {
      engine::Log::Info("My pictures: nothing chosen");
      NextInQueue();
    }
  }
  // Deliberately not an else: a load started by the block above can be picked up in the same frame
  // if it is already done.
  if (stage_ == Stage::Loading && load_ && load_->done.load(std::memory_order_acquire)) {
    if (loader_.Joinable()) loader_.Join();
    PictureLoad load = std::move(load_->load);
    load_.reset();
    if (!load.picture) {
      engine::Log::Warning("My pictures: " + engine::EscapeForLog(file_.string()) + ": " +
                           std::string(baker::DescribeFault(load.fault)) +
                           (load.detail.empty() ? "" : " (" + engine::EscapeForLog(load.detail) + ")"));
      stage_ = Stage::Idle;
      Say(std::string(baker::FaultLocaleKey(load.fault)));
      NextInQueue();
    } else {
      ShowCropScreen(std::move(*load.picture));
    }
  }
  if (stage_ == Stage::Baking && job_) {
    // panel_ is a Ref, so if the panel has gone the bake still runs to its end and is stored; only
    // its progress has nowhere to show.
    if (PictureCropPanel* panel = panel_.Get()) panel->SetProgress(job_->Progress());
    if (job_->Done()) FinishBake();
  }
}

void MyPicturesFlow::ShowCropScreen(LoadedPicture picture) {
  UIManager* ui = UIManager::Exist() ? UIManager::Instance() : nullptr;
  PictureCropPanel* panel = PictureCropPanel::Create(ui ? ui->SafeArea() : nullptr, picture.image, kDefaultDifficulty);
  if (!panel) {
    stage_ = Stage::Idle;
    return;
  }
  // Create reads picture.image, so the picture is moved only after it. loaded_ then keeps the full
  // image for StartBake, and the log line below reads the size from there.
  loaded_ = std::move(picture);
  stage_ = Stage::Cropping;
  panel_ = panel;
  engine::Ref<MyPicturesFlow> self(this);
  BasePanel::CloseCallback close = ui ? ui->BuiltPanelCloseCallback() : BasePanel::CloseCallback{};
  panel->Init(
      [self](const baker::PhotoCrop& crop, int difficulty) {
        if (MyPicturesFlow* f = self.Get()) f->StartBake(crop, difficulty);
      },
      [self, close](BasePanel* p) {
        // While the stage is Cropping, closing the panel drops the loaded picture and lets a
        // waiting file start. In other stages only the panel itself is dealt with.
        if (MyPicturesFlow* f = self.Get(); f && f->stage_ == Stage::Cropping) {
          engine::Log::Info("My pictures: the crop screen was left");
          f->loaded_.reset();
          f->stage_ = Stage::Idle;
          f->NextInQueue();
        }
        // When the panel was opened without a UI manager there is no close callback, so its object
        // is destroyed here.
        if (close)
          close(p);
        else if (p && p->GetWorld())
          p->GetWorld()->Destroy(&p->GetGameObject());
      });
  engine::Log::Info("My pictures: crop screen for " + engine::EscapeForLog(file_.string()) + " (" +
                    std::to_string(loaded_->image.width) + "x" + std::to_string(loaded_->image.height) + ")");
  if (ui)
    ui->OpenBuilt(*panel);
  else
    panel->Show();
}

void MyPicturesFlow::StartBake(const baker::PhotoCrop& crop, int difficulty) {
  if (stage_ != Stage::Cropping || !loaded_) return;
  const MyPictures store(Folder());
  const int64_t now =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  // The picture is handed over by move, which leaves the optional still counting as filled; hence
  // the reset below. The uid and the time are fixed here, before the bake begins.
  job_ = std::make_unique<PictureImportJob>(std::move(*loaded_), crop, difficulty, store.MakeUid(), now);
  loaded_.reset();
  stage_ = Stage::Baking;
}

void MyPicturesFlow::FinishBake() {
  std::optional<BakedImport> baked = job_->Take();
  job_.reset();
  stage_ = Stage::Idle;
  // Stays empty on success. At the end of the method it decides between refreshing the gallery and
  // telling the player the reason.
  std::string sid;
  if (!baked || baked->fault != baker::PictureFault::None) {
    // A job that gives back no result at all is reported to the player as TooLarge.
    const baker::PictureFault fault = baked ? baked->fault : baker::PictureFault::TooLarge;
    engine::Log::Warning("My pictures: the bake failed: " + std::string(baker::DescribeFault(fault)));
    sid = baker::FaultLocaleKey(fault);
  } else {
    MyPictures store(Folder());
    const ImportResult stored = StoreImport(*baked, store);
    if (!stored.ok()) {
      engine::Log::Warning("My pictures: " + engine::EscapeForLog(file_.string()) + ": " +
                           std::string(baker::DescribeFault(stored.fault)) +
                           (stored.detail.empty() ? "" : " (" + engine::EscapeForLog(stored.detail) + ")"));
      sid = baker::FaultLocaleKey(stored.fault);
    } else {
      engine::Log::Info("My pictures: " + engine::EscapeForLog(file_.string()) + " imported as " + stored.uid + " (" +
                        std::to_string(stored.pieces) + " pieces)");
    }
  }
  // Finish rather than Close, because Close does nothing while the panel is marked as baking.
  if (PictureCropPanel* panel = panel_.Get()) panel->Finish();
  panel_ = nullptr;
  if (sid.empty())
    Changed();
  else
    Say(sid);
  // Comes last because it may start the next load, which overwrites file_, and the log lines above
  // still need the old name.
  NextInQueue();
}

void MyPicturesFlow::AskDelete(const std::string& uid) {
  UIManager* ui = UIManager::Exist() ? UIManager::Instance() : nullptr;
  ConfirmPanel* panel =
      ConfirmPanel::Create(ui ? ui->SafeArea() : nullptr, "SID_IMPORT_DELETE_CONFIRM", "SID_IMPORT_DELETE");
  if (!panel) return;
  engine::Ref<MyPicturesFlow> self(this);
  BasePanel::CloseCallback close = ui ? ui->BuiltPanelCloseCallback() : BasePanel::CloseCallback{};
  // The callback keeps its own copy of uid, since the player answers the box after this call has
  // returned, and a Ref to the flow, which may be gone by then.
  panel->Init(
      [self, uid] {
        if (MyPicturesFlow* f = self.Get()) f->Delete(uid);
      },
      [close](BasePanel* p) {
        if (close)
          close(p);
        else if (p && p->GetWorld())
          p->GetWorld()->Destroy(&p->GetGameObject());
      });
  engine::Log::Info("My pictures: asked to delete " + uid);
  if (ui)
    ui->OpenBuilt(*panel);
  else
    panel->Show();
}

bool MyPicturesFlow::Delete(const std::string& uid) {
  MyPictures store(Folder());
  Game* game = Game::Exist() ? Game::Instance() : nullptr;
  std::string error;
  // The stored record through the store, the one in memory through the game, so the gallery and the solved
  // count forget it at once.
  if (!store.Remove(uid, game ? game->SaveController.get() : nullptr, error)) {
    engine::Log::Warning("My pictures: " + uid + " could not be deleted: " + engine::EscapeForLog(error));
    Say("SID_IMPORT_ERROR_WRITE_FAILED");
    return false;
  }
  // Reached only when the store's Remove has succeeded; on failure the early return above also
  // skips the gallery's refresh.
  if (game && game->SaveController && game->UserProgress())
    game->SaveController->ForgetPuzzle(game->UserProgress().get(), MyPictures::PACK_UID, uid);
  if (game) game->numSolvedPuzzles = -1;
  engine::Log::Info("My pictures: deleted " + uid);
  Changed();
  return true;
}

void MyPicturesFlow::Changed() {
  // A handler set by the owner replaces the whole default refresh below; it does not run in
  // addition to it.
  if (OnPicturesChanged) return OnPicturesChanged();
  // The pictures are refreshed before the gallery, so that Rebuild works from the new set.
  if (AssetsManager::Exist()) AssetsManager::Instance()->RefreshMyPictures();
  if (UIManager::Exist())
    if (auto* menu = dynamic_cast<MenuUI*>(UIManager::Instance()->MenuUI.Get()))
      if (menu->PuzzlesGaleryView) menu->PuzzlesGaleryView->Rebuild();
}

void MyPicturesFlow::NextInQueue() {
  if (stage_ != Stage::Idle || queue_.empty()) return;
  // Copied out first, because pop_front destroys the element. One call starts at most one file:
  // OpenFile leaves Idle, and the rest wait for the next call.
  const std::filesystem::path next = queue_.front();
  queue_.pop_front();
  OpenFile(next);
}

void MyPicturesFlow::OnDestroy() {
  // Destruction waits for the loader and then for the bake. The chooser's thread is detached and
  // is not waited for, as its dialog may stay open indefinitely.
  if (loader_.Joinable()) loader_.Join();
  job_.reset();  // joins the bake
}

}  // namespace Vantora
