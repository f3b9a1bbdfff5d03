#pragma once
// Picture files dropped on the window become puzzles of "My pictures" without stopping a frame: each is
// read, decoded, baked and stored off the frame (a thread each; in the browser, a job between frames), one
// after the other (the store has one writer at a time), with the whole picture framed at the medium
// difficulty. The main thread collects the outcomes.
#include <filesystem>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/BackgroundJob.h"
#include "game/core/PictureImport.h"

namespace Vantora {

class DroppedPictures {
 public:
  static constexpr int kDifficulty = 1;

  explicit DroppedPictures(std::filesystem::path dataFolder) : dataFolder_(std::move(dataFolder)) {}
  // Waits for the imports still running, so none writes into a folder the game has let go of.
  ~DroppedPictures();
  DroppedPictures(const DroppedPictures&) = delete;
  DroppedPictures& operator=(const DroppedPictures&) = delete;

  void Add(const std::filesystem::path& file);
  // The imports finished since the last call, in the order they finished.
  std::vector<std::pair<std::filesystem::path, ImportResult>> TakeFinished();
  // One log line per outcome: the UID, or the file and the reason.
  static void Log(const std::filesystem::path& file, const ImportResult& result);

 private:
  std::filesystem::path dataFolder_;
  std::mutex storeMutex_;  // held for a whole import: one writer of the store at a time
  std::mutex finishedMutex_;
  std::vector<std::pair<std::filesystem::path, ImportResult>> finished_;
  std::vector<engine::BackgroundJob> workers_;
};

}  // namespace Vantora
