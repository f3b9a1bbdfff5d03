/*
 * Runs a background job for each dropped picture and hands its outcome back through a list the
 * caller empties. Add starts the job, which imports under storeMutex_ and then appends under
 * finishedMutex_; TakeFinished swaps the list out, and Log turns an outcome into a line.
 */
#include "game/core/DroppedPictures.h"

#include "engine/core/JsonText.h"
#include "engine/log/Log.h"

namespace Vantora {

DroppedPictures::~DroppedPictures() {
  for (engine::BackgroundJob& job : workers_) job.Join();
}

void DroppedPictures::Add(const std::filesystem::path& file) {
  workers_.emplace_back([this, file] {
    ImportResult r;
    {
      // Released before finishedMutex_ is taken, so TakeFinished waits at most for a short append
      // and never for a whole import.
      const std::lock_guard<std::mutex> lock(storeMutex_);
      try {
        MyPictures store(dataFolder_);
        r = ImportPictureFile(file, {}, kDifficulty, store);
      } catch (const std::exception& e) {
        r.fault = baker::PictureFault::TooLarge;  // out of memory is all a checked picture can still run into
        r.detail = e.what();
      }
    }
    const std::lock_guard<std::mutex> lock(finishedMutex_);
    finished_.emplace_back(file, std::move(r));
  });
}

std::vector<std::pair<std::filesystem::path, ImportResult>> DroppedPictures::TakeFinished() {
  const std::lock_guard<std::mutex> lock(finishedMutex_);
  // The swap leaves finished_ empty, so an outcome is handed out once.
  return std::exchange(finished_, {});
}

void DroppedPictures::Log(const std::filesystem::path& file, const ImportResult& r) {
  const std::string name = engine::EscapeForLog(file.string());
  if (r.ok()) {
    engine::Log::Info("My pictures: " + name + " dropped and imported as " + r.uid + " (" + std::to_string(r.pieces) +
                      " pieces); the gallery shows it from the next start");
  } else {
    engine::Log::Warning("My pictures: " + name + " dropped: " + std::string(baker::DescribeFault(r.fault)) +
                         (r.detail.empty() ? "" : " (" + engine::EscapeForLog(r.detail) + ")"));
  }
}

}  // namespace Vantora
