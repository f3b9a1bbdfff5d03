/*
 * Runs BakeImport on a background job and hands its result over through two atomics. The worker
 * alone writes result_ until it sets done_; after that the result belongs to the caller of Take.
 */
#include "game/core/PictureImportJob.h"

#include <exception>

#include "engine/log/Log.h"

namespace Vantora {

PictureImportJob::PictureImportJob(LoadedPicture picture, baker::PhotoCrop crop, int difficulty, std::string uid,
                                   int64_t addedAt)
    : picture_(std::move(picture)) {
  worker_ = engine::BackgroundJob([this, crop, difficulty, uid = std::move(uid), addedAt] {
    try {
      result_ = BakeImport(picture_, crop, difficulty, uid, addedAt,
                           [this](float f) { progress_.store(f, std::memory_order_relaxed); });
    } catch (const std::exception& e) {
      // Out of memory is the one thing a bake of a checked picture can still run into.
      engine::Log::Error(std::string("My pictures: the bake failed: ") + e.what());
      result_.fault = baker::PictureFault::TooLarge;
    }
    progress_.store(1.f, std::memory_order_relaxed);
    // Set last and with release order: whoever sees it through the acquire load in Done() also
    // sees the finished result_.
    done_.store(true, std::memory_order_release);
  });
}

PictureImportJob::~PictureImportJob() { worker_.Join(); }

std::optional<BakedImport> PictureImportJob::Take() {
  // The result is moved out, so taken_ keeps a second call from returning an emptied bake.
  if (!Done() || taken_) return std::nullopt;
  worker_.Join();
  taken_ = true;
  return std::move(result_);
}

}  // namespace Vantora
