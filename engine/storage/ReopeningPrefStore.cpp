/*
 * Serves preferences from memory while the store file can't be opened, then switches to the file
 * once and for good. Open hands out the file's own store when it can, otherwise this class, which
 * starts from a copy of the committed rows. Until the switch a write goes both to memory_ and to
 * the changes_ log; TryOpen, reached from the retry thread, Flush and the destructor, replays that
 * log into the file and sets file_. mutex_ guards memory_, changes_, file_ and stopping_, while
 * opening_ is held across a whole attempt and is taken first.
 */
#include "engine/storage/ReopeningPrefStore.h"

#include <chrono>

#include "engine/core/BackgroundJob.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

constexpr auto kReopenInterval = std::chrono::seconds(3);

}  // namespace

std::unique_ptr<PrefStore> ReopeningPrefStore::Open(const std::filesystem::path& dataDir,
                                                    SqlitePrefStore::Journal journal) {
  std::string reason;
  if (std::unique_ptr<SqlitePrefStore> file = SqlitePrefStore::OpenFile(dataDir, journal, reason)) return file;
  Log::Error("Could not open the preference store " + (dataDir / SqlitePrefStore::kFileName).string() + " (" + reason +
             "); running on memory and opening it again later, so this session's changes are kept");
  return std::unique_ptr<PrefStore>(new ReopeningPrefStore(dataDir, journal));
}

ReopeningPrefStore::ReopeningPrefStore(std::filesystem::path dataDir, SqlitePrefStore::Journal journal)
    : dataDir_(std::move(dataDir)), journal_(journal) {
  // Filled directly rather than through SetInt and SetString, so the copied rows never enter
  // changes_ and don't count as unsaved. No lock is needed, as the thread starts afterwards.
  SqlitePrefStore::CopyCommitted(dataDir_, memory_);
  // Without threads (the browser) every Flush, which the game makes at each save and pause, is the retry.
  if (BackgroundJob::HasThreads()) retry_ = std::thread([this] { RetryLoop(); });
}

ReopeningPrefStore::~ReopeningPrefStore() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex so RetryLoop can't check it, miss the notify and sleep out the whole
    // interval.
    stopping_ = true;
  }
  wake_.notify_all();
  if (retry_.joinable()) retry_.join();
  // The last chance for this session's changes.
  TryOpen();
  std::lock_guard lock(mutex_);
  if (!file_ && !changes_.empty()) {
    Log::Error("Could not save preferences: the store " + (dataDir_ / SqlitePrefStore::kFileName).string() +
               " never opened; " + std::to_string(changes_.size()) + " changes of this session are lost");
  }
}

void ReopeningPrefStore::RetryLoop() {
  std::unique_lock lock(mutex_);
  while (!stopping_ && !file_) {
    // The wait comes first because Open has just failed: attempts start about 3 seconds in, with 3
    // seconds between the end of one and the next.
    wake_.wait_for(lock, kReopenInterval, [&] { return stopping_; });
    if (stopping_) break;
    // TryOpen locks mutex_ itself, and only after opening_; calling it with the lock held would
    // deadlock.
    lock.unlock();
    TryOpen();
    lock.lock();
  }
}

void ReopeningPrefStore::TryOpen() {
  std::lock_guard attempt(opening_);
  {
    std::lock_guard lock(mutex_);
    // Another caller may have succeeded while this one waited for opening_.
    if (file_) return;
  }
  // Opening may wait for another program's lock, so no one else waits for it.
  std::string reason;
  std::unique_ptr<SqlitePrefStore> file = SqlitePrefStore::OpenFile(dataDir_, journal_, reason);
  if (!file) return;
  // Held through replay and switch, so a write made during the open is already in changes_, and a
  // later one goes to the file.
  std::lock_guard lock(mutex_);
  for (const Change& c : changes_) {
    switch (c.kind) {
      case Change::Kind::Int:
        file->SetInt(c.key, std::get<int32_t>(c.value));
        break;
      case Change::Kind::Text:
        file->SetString(c.key, std::get<std::string>(c.value));
        break;
      case Change::Kind::Delete:
        file->DeleteKey(c.key);
        break;
      case Change::Kind::DeleteAll:
        file->DeleteAll();
        break;
    }
  }
  Log::Info("Opened the preference store " + file->FilePath().string() + " and saved " +
            std::to_string(changes_.size()) + " changes of this session");
  // The file's store now owns these writes, including ones it had to queue.
  changes_.clear();
  file_ = std::move(file);
}

PrefStore& ReopeningPrefStore::Current() const {
  return file_ ? static_cast<PrefStore&>(*file_) : const_cast<MemoryPrefStore&>(memory_);
}

void ReopeningPrefStore::Record(Change change) {
  // Earlier changes no longer matter, but the DeleteAll itself must stay to clear the file's old
  // rows: set a, set b, delete all, set c leaves two entries.
  if (change.kind == Change::Kind::DeleteAll) changes_.clear();
  changes_.push_back(std::move(change));
}

SqlitePrefStore* ReopeningPrefStore::File() const {
  std::lock_guard lock(mutex_);
  // The pointer stays valid until this store is destroyed, since file_ is never replaced once set.
  return file_.get();
}

bool ReopeningPrefStore::HasKey(std::string_view key) const {
  std::lock_guard lock(mutex_);
  return Current().HasKey(key);
}

int32_t ReopeningPrefStore::GetInt(std::string_view key, int32_t def) const {
  std::lock_guard lock(mutex_);
  return Current().GetInt(key, def);
}

std::string ReopeningPrefStore::GetString(std::string_view key, std::string def) const {
  std::lock_guard lock(mutex_);
  return Current().GetString(key, std::move(def));
}

void ReopeningPrefStore::SetInt(std::string_view key, int32_t value) {
  std::lock_guard lock(mutex_);
  Current().SetInt(key, value);
  if (!file_) Record({Change::Kind::Int, std::string(key), value});
}

void ReopeningPrefStore::SetString(std::string_view key, std::string_view value) {
  std::lock_guard lock(mutex_);
  Current().SetString(key, value);
  if (!file_) Record({Change::Kind::Text, std::string(key), std::string(value)});
}

void ReopeningPrefStore::DeleteKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  Current().DeleteKey(key);
  if (!file_) Record({Change::Kind::Delete, std::string(key), {}});
}

void ReopeningPrefStore::DeleteAll() {
  std::lock_guard lock(mutex_);
  Current().DeleteAll();
  if (!file_) Record({Change::Kind::DeleteAll, {}, {}});
}

std::vector<std::string> ReopeningPrefStore::Keys() const {
  std::lock_guard lock(mutex_);
  return Current().Keys();
}

nlohmann::ordered_json ReopeningPrefStore::Dump() const {
  std::lock_guard lock(mutex_);
  return Current().Dump();
}

void ReopeningPrefStore::Flush() {
  TryOpen();
  std::lock_guard lock(mutex_);
  if (file_) file_->Flush();
}

bool ReopeningPrefStore::SaveProblem() const {
  std::lock_guard lock(mutex_);
  // Before the switch any logged change counts as unsaved; a session that only reads reports no
  // problem.
  return file_ ? file_->SaveProblem() : !changes_.empty();
}

}  // namespace engine
