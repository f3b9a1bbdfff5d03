#pragma once
// Loading a bundle in the background: a background job reads the file and verifies every byte; the frame loop
// keeps running and a routine waits with `co_await WaitAsync{op}`. The bundle object itself is made on the
// thread that asks for it (the main thread), so no asset is ever built off it.
#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/BundleFile.h"
#include "engine/core/BackgroundJob.h"
#include "engine/core/Routine.h"

namespace engine {

class AssetBundle;

class BundleLoadOperation : public AsyncOperation {
 public:
  explicit BundleLoadOperation(std::string path);
  ~BundleLoadOperation() override;
  BundleLoadOperation(const BundleLoadOperation&) = delete;
  BundleLoadOperation& operator=(const BundleLoadOperation&) = delete;

  bool IsDone() const override { return done_.load(std::memory_order_acquire); }
  float Progress() const override { return progress_.load(std::memory_order_relaxed); }
  const std::string& Path() const { return path_; }

  // Blocks until the read is done (runs it here where jobs share the thread).
  void Wait() { worker_.Join(); }
  // Once done: the bundle, or null when the file was missing or corrupt (already logged). Null before done.
  std::shared_ptr<AssetBundle> Bundle();

 private:
  void Run();

  std::string path_;
  std::atomic<bool> done_{false};
  std::atomic<float> progress_{0.f};
  std::optional<DecodedBundle> decoded_;  // written by the worker before done_
  std::shared_ptr<AssetBundle> bundle_;
  bool taken_ = false;
  BackgroundJob worker_;  // last: starts after the members above exist
};

}  // namespace engine
