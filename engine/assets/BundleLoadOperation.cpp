/*
 * Reads and verifies a bundle file in a background job, then turns the decoded result into a
 * bundle object on the thread that first calls Bundle after completion.
 */
#include "engine/assets/BundleLoadOperation.h"

#include "engine/assets/AssetBundle.h"
#include "engine/log/Log.h"

namespace engine {

BundleLoadOperation::BundleLoadOperation(std::string path) : path_(std::move(path)), worker_([this] { Run(); }) {}

BundleLoadOperation::~BundleLoadOperation() { worker_.Join(); }

void BundleLoadOperation::Run() {
  std::string error;
  if (std::shared_ptr<BundleBytes> bytes = BundleFile::ReadAll(path_, error, &progress_)) {
    decoded_ = BundleFile::Decode(std::move(bytes), error);
  }
  if (!decoded_) Log::Error("Bundle " + path_ + " not loaded: " + error);
  // Set on failure too, so progress still ends at 1.
  progress_.store(1.f, std::memory_order_relaxed);
  // Must come last: the release store pairs with the acquire load in IsDone, making decoded_
  // visible to whoever sees true.
  done_.store(true, std::memory_order_release);
}

std::shared_ptr<AssetBundle> BundleLoadOperation::Bundle() {
  if (!IsDone()) return nullptr;
  // The decoded data is moved out once; later calls return the same bundle, or null again after a
  // failure.
  if (!taken_) {
    taken_ = true;
    if (decoded_) bundle_ = std::make_shared<AssetBundle>(std::move(*decoded_), path_);
    decoded_.reset();
  }
  return bundle_;
}

}  // namespace engine
