#pragma once
// One picture being baked off the frame while the game keeps drawing (a thread; in the browser, a job between
// frames): the gallery polls Progress() for its indicator and, once Done(), takes the bake and stores it on the
// main thread.
#include <atomic>
#include <optional>
#include <string>

#include "engine/core/BackgroundJob.h"
#include "game/core/PictureImport.h"

namespace Vantora {

class PictureImportJob {
 public:
  PictureImportJob(LoadedPicture picture, baker::PhotoCrop crop, int difficulty, std::string uid, int64_t addedAt);
  // Waits for the worker: a bake is never left running against freed memory.
  ~PictureImportJob();
  PictureImportJob(const PictureImportJob&) = delete;
  PictureImportJob& operator=(const PictureImportJob&) = delete;

  float Progress() const { return progress_.load(std::memory_order_relaxed); }
  bool Done() const { return done_.load(std::memory_order_acquire); }
  // The bake, once Done(); nothing before, or when already taken.
  std::optional<BakedImport> Take();

 private:
  LoadedPicture picture_;
  std::atomic<float> progress_{0.f};
  std::atomic<bool> done_{false};
  BakedImport result_;
  bool taken_ = false;
  engine::BackgroundJob worker_;  // last: starts once the members above exist
};

}  // namespace Vantora
