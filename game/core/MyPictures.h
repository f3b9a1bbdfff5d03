#pragma once
// The puzzles the player made from their own pictures: "<data>/my_pictures/" holds each one's baked file
// ("<uid>.baked.json"), a small copy of the framed picture ("<uid>.png") and "index.json", the list:
//
//   {"format": "vantora-my-pictures", "version": 1,
//    "pictures": [{"uid": "p0123456789abcdef", "difficulty": 1, "seed": 42, "added": 1767312000}]}
//
// UIDs are made here ("p" and 16 hex digits), never taken from a file name, so nothing from outside ever
// names a path. Every file is written whole (engine/storage/AtomicFile.h) and the index last, so a crash or
// a full disk leaves the list as it was. Progress and stars are the pack "my_pictures"'s, kept by the
// SaveController like any pack's.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/bake/BakedFile.h"
#include "game/core/SaveController.h"

namespace Vantora {

struct MyPicture {
  std::string uid;
  uint8_t difficulty = 0;
  uint64_t seed = 1;
  int64_t added = 0;  // seconds since 1970
};

class MyPictures {
 public:
  static constexpr const char* PACK_UID = "my_pictures";
  static constexpr const char* FOLDER = "my_pictures";
  static constexpr const char* INDEX_FILE = "index.json";
  static constexpr size_t kMaxPictures = 500;
  static constexpr size_t kMaxIndexBytes = size_t{1} << 20;
  static constexpr size_t kMaxBakedBytes = size_t{8} << 20;
  // Three times the hardest difficulty's count: the bake never comes near it.
  static constexpr size_t kMaxPieces = 2000;

  // Writes a whole file or fails with a reason; the real one is engine::WriteFileAtomically.
  using FileWriter = std::function<bool(const std::filesystem::path&, std::string_view, std::string&)>;

  // Reads the index of `dataFolder`'s store (none yet is an empty list). A damaged index is logged and
  // read as far as it goes; an entry with a bad UID, or whose baked file is missing, is skipped with a log line.
  explicit MyPictures(std::filesystem::path dataFolder, FileWriter writer = {});

  const std::vector<MyPicture>& Pictures() const { return pictures_; }
  const MyPicture* Find(std::string_view uid) const;
  std::filesystem::path Folder() const { return folder_; }
  std::filesystem::path BakedPath(std::string_view uid) const;
  std::filesystem::path PicturePath(std::string_view uid) const;

  // A UID no stored picture has.
  std::string MakeUid() const;
  // Stores a baked puzzle and its picture's PNG bytes under `entry.uid` (a UID from MakeUid). False with
  // `error` set when a write fails; then nothing of it is left on disk and the list is unchanged.
  bool Add(const MyPicture& entry, const baker::BakedFile& baked, const std::vector<uint8_t>& png, std::string& error);
  // Removes the list entry, the files and the puzzle's progress record (through `save`, when given). False
  // when no such picture is listed or the index cannot be written (then nothing is removed).
  bool Remove(std::string_view uid, SaveController* save, std::string& error);
  // The baked puzzle, read with size and shape limits; nothing (and a log line) when missing or damaged.
  std::optional<baker::BakedFile> LoadBaked(std::string_view uid) const;

  static bool IsValidUid(std::string_view uid);

 private:
  void ReadIndex();
  std::string IndexText(const std::vector<MyPicture>& pictures) const;

  std::filesystem::path folder_;
  FileWriter writer_;
  std::vector<MyPicture> pictures_;
};

}  // namespace Vantora
