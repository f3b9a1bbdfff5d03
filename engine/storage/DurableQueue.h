#pragma once
// A first-in first-out queue of texts kept in a table of an SQLite file, with its own connection, so what is
// pushed survives a crash or a kill: every Push and Remove is a transaction on disk when the call returns.
// Items keep the order they were pushed in and an id that is never reused, even after removal, so a receiver
// can tell a resent item from a new one.
//
// Meant to share the preference store's file: the file must already exist unless `createFile` is set (a
// store that opens a file someone else created would take it for a foreign one), and only the queue's own
// table is touched. One thread at a time per queue; other connections may use the file meanwhile.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class DurableQueue {
 public:
  struct Item {
    int64_t id = 0;
    std::string payload;
  };

  // The queue in `table` (letters, digits and "_", starting with a letter) of `file`. Null with `error` set
  // when the name is refused or the file cannot be opened or written.
  static std::unique_ptr<DurableQueue> Open(const std::filesystem::path& file, std::string_view table,
                                            std::string& error, bool createFile = false);
  ~DurableQueue();
  DurableQueue(const DurableQueue&) = delete;
  DurableQueue& operator=(const DurableQueue&) = delete;

  // The new item's id, or -1 when it could not be stored (logged).
  int64_t Push(std::string_view payload);
  // The oldest items, in order: at most `maxItems`, and no more than `maxBytes` of payload (but always the
  // first one, so one large item cannot stall the queue).
  std::vector<Item> Peek(size_t maxItems, size_t maxBytes = SIZE_MAX) const;
  // Removes the items with these ids in one transaction; false (logged) when that failed and none went.
  bool Remove(const std::vector<int64_t>& ids);
  // Drops the oldest items beyond `maxItems`; returns how many went.
  size_t TrimTo(size_t maxItems);
  size_t Size() const;

  struct Impl;

 private:
  explicit DurableQueue(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
