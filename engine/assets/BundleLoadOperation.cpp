#include "engine/assets/BundleLoadOperation.h"

#include "engine/assets/AssetBundle.h"
#include "engine/log/Log.h"

#include <semaphore>

namespace engine {

namespace {

// Reads in flight at once, across every operation. The start-up reads all its bundles ahead; with a thread
// each at once they fought the frame loop for the cores and the memory map, and its first frame took longer
// than the reads saved.
constexpr std::ptrdiff_t kReadsAtOnce = 2;

struct ReadSlot {
  static std::counting_semaphore<kReadsAtOnce>& Slots() {
    static std::counting_semaphore<kReadsAtOnce> slots(kReadsAtOnce);
    return slots;
  }
  ReadSlot() { Slots().acquire(); }
  ~ReadSlot() { Slots().release(); }
  ReadSlot(const ReadSlot&) = delete;
  ReadSlot& operator=(const ReadSlot&) = delete;
};

}  // namespace

BundleLoadOperation::BundleLoadOperation(std::string path) : path_(std::move(path)), worker_([this] { Run(); }) {}

BundleLoadOperation::~BundleLoadOperation() { worker_.Join(); }

void BundleLoadOperation::Run() {
  std::string error;
  {
    const ReadSlot slot;
    if (std::shared_ptr<BundleBytes> bytes = BundleFile::ReadAll(path_, error, &progress_))
      decoded_ = BundleFile::Decode(std::move(bytes), error);
  }
  if (!decoded_) Log::Error("Bundle " + path_ + " not loaded: " + error);
  progress_.store(1.f, std::memory_order_relaxed);
  done_.store(true, std::memory_order_release);
}

std::shared_ptr<AssetBundle> BundleLoadOperation::Bundle() {
  if (!IsDone()) return nullptr;
  if (!taken_) {
    taken_ = true;
    if (decoded_) bundle_ = std::make_shared<AssetBundle>(std::move(*decoded_), path_);
    decoded_.reset();
  }
  return bundle_;
}

}  // namespace engine
