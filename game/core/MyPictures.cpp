/*
 * Keeps the list of imported puzzles in memory in step with a folder on disk. The constructor
 * fills the list from the index. Add and Remove then share one pattern: copy the list, change the
 * copy, write it out as the new index, and replace the list in memory only once that write has
 * succeeded. Baked puzzles are not kept in memory; LoadBaked reads one from disk on request.
 * Nothing here locks, so changes to a store must stay on one thread.
 */
#include "game/core/MyPictures.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <random>
#include <system_error>

#include "engine/core/FileBytes.h"
#include "engine/core/JsonText.h"
#include "engine/log/Log.h"
#include "engine/storage/AtomicFile.h"

namespace Vantora {
namespace {

constexpr const char* kIndexFormat = "vantora-my-pictures";
constexpr int kIndexVersion = 1;

}  // namespace

MyPictures::MyPictures(std::filesystem::path dataFolder, FileWriter writer)
    : folder_(std::move(dataFolder) / FOLDER), writer_(std::move(writer)) {
  // Calling an empty std::function throws, so the default writer is put in place before any method
  // can write.
  if (!writer_) {
    writer_ = [](const std::filesystem::path& path, std::string_view bytes, std::string& error) {
      return engine::WriteFileAtomically(path, bytes, error);
    };
  }
  ReadIndex();
}

// The length is tested first, so an empty uid is refused before uid[0] is read. Capital hex digits
// are refused too, which keeps two UIDs from differing only in case and meeting in one file on a
// file system that ignores case.
bool MyPictures::IsValidUid(std::string_view uid) {
  return uid.size() == 17 && uid[0] == 'p' && std::all_of(uid.begin() + 1, uid.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

// The pointer points into the list, which Add and Remove replace as a whole, so it must not be
// kept across either call.
const MyPicture* MyPictures::Find(std::string_view uid) const {
  for (const MyPicture& p : pictures_) {
    if (p.uid == uid) return &p;
  }
  return nullptr;
}

// The uid is pasted into the file name unchecked. Callers have to pass it through IsValidUid or
// Find before they touch the file.
std::filesystem::path MyPictures::BakedPath(std::string_view uid) const {
  return folder_ / (std::string(uid) + ".baked.json");
}

std::filesystem::path MyPictures::PicturePath(std::string_view uid) const {
  return folder_ / (std::string(uid) + ".png");
}

std::string MyPictures::MakeUid() const {
  static constexpr char kHex[] = "0123456789abcdef";
  std::random_device device;
  std::error_code ec;
  for (;;) {
    // The first draw supplies the upper 32 bits and the second the lower 32.
    const uint64_t bits = (static_cast<uint64_t>(device()) << 32) ^ device();
    std::string uid = "p";
    // Digits come out highest first with leading zeros kept, so the length is fixed: bits equal to
    // 31 give "p", fourteen zeros and "1f".
    for (int i = 15; i >= 0; --i) uid += kHex[(bits >> (i * 4)) & 15];
    // The disk is checked as well as the list, because a baked file can exist without being
    // listed, for example after an Add that was cut short before its index write.
    if (!Find(uid) && !std::filesystem::exists(BakedPath(uid), ec)) return uid;
  }
}

void MyPictures::ReadIndex() {
  pictures_.clear();
  const std::filesystem::path path = folder_ / INDEX_FILE;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return;
  const std::string where = "My pictures: " + path.string();
  std::string error;
  const std::optional<std::string> text = engine::ReadFileBytes(path, kMaxIndexBytes, error);
  if (!text) {
    engine::Log::Error(where + " cannot be read (" + error + "); no imported puzzles are shown");
    return;
  }
  const auto doc = engine::ParseJsonText(*text, error, engine::JsonLimits{kMaxIndexBytes, 8});
  if (!doc || !doc->is_object() || doc->value("format", std::string()) != kIndexFormat || !doc->contains("pictures") ||
      !(*doc)["pictures"].is_array()) {
    engine::Log::Error(where + " is not a list of pictures" + (error.empty() ? "" : " (" + error + ")"));
    return;
  }
  for (const auto& e : (*doc)["pictures"]) {
    // Only accepted entries count toward the limit; skipped ones take up no room.
    if (pictures_.size() >= kMaxPictures) {
      engine::Log::Error(where + " lists more than " + std::to_string(kMaxPictures) +
                         " pictures; the rest are left out");
      break;
    }
    MyPicture p;
    if (e.is_object() && e.contains("uid") && e["uid"].is_string()) p.uid = e["uid"].get<std::string>();
    // An entry that is not an object, or has no text uid, arrives here with an empty uid and
    // fails. The field lookups below therefore run on objects only. Of two entries with the same
    // uid the first is kept.
    if (!IsValidUid(p.uid) || Find(p.uid)) {
      engine::Log::Error(where + ": skipped an entry without a valid uid: " + engine::EscapeForLog(e.dump()));
      continue;
    }
    if (const auto d = e.find("difficulty"); d != e.end() && d->is_number_integer())
      p.difficulty = static_cast<uint8_t>(std::clamp<int64_t>(d->get<int64_t>(), 0, 2));
    // A seed may use all 64 bits, so it is read as unsigned; a negative or fractional one leaves
    // the default of 1.
    if (const auto s = e.find("seed"); s != e.end() && s->is_number_unsigned()) p.seed = s->get<uint64_t>();
    if (const auto a = e.find("added"); a != e.end() && a->is_number_integer()) p.added = a->get<int64_t>();
    // A skipped entry also disappears from the index file at the next Add or Remove, since both
    // write out the list built here.
    if (!std::filesystem::is_regular_file(BakedPath(p.uid), ec)) {
      engine::Log::Error(where + ": skipped " + p.uid + ", its baked puzzle is missing");
      continue;
    }
    pictures_.push_back(p);
  }
}

std::string MyPictures::IndexText(const std::vector<MyPicture>& pictures) const {
  engine::Json list = engine::Json::array();
  for (const MyPicture& p : pictures) {
    list.push_back({{"uid", p.uid}, {"difficulty", p.difficulty}, {"seed", p.seed}, {"added", p.added}});
  }
  return engine::Json{{"format", kIndexFormat}, {"version", kIndexVersion}, {"pictures", list}}.dump(1) + "\n";
}

bool MyPictures::Add(const MyPicture& entry, const baker::BakedFile& baked, const std::vector<uint8_t>& png,
                     std::string& error) {
  // Checked even though MakeUid supplies the uid, because it is about to become two file names and
  // a second entry with the same uid would overwrite the first one's files.
  if (!IsValidUid(entry.uid) || Find(entry.uid)) {
    error = "not a new picture UID: " + engine::EscapeForLog(entry.uid);
    return false;
  }
  if (pictures_.size() >= kMaxPictures) {
    error = "there are already " + std::to_string(kMaxPictures) + " pictures";
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (ec) {
    error = "cannot create " + folder_.string() + ": " + ec.message();
    return false;
  }
  std::vector<MyPicture> next = pictures_;
  next.push_back(entry);
  const std::string_view pngBytes(reinterpret_cast<const char*>(png.data()), png.size());
  // The chain stops at the first failure, so the index is not written unless both files are in
  // place, and `error` holds the reason of the write that failed.
  const bool ok = writer_(BakedPath(entry.uid), baker::BakedFileText(baked), error) &&
                  writer_(PicturePath(entry.uid), pngBytes, error) &&
                  writer_(folder_ / INDEX_FILE, IndexText(next), error);
  if (!ok) {
    // The index is written last: until it lists the picture, its files are only leftovers.
    std::filesystem::remove(BakedPath(entry.uid), ec);
    // Removing a file that was never written is not an error. The result in `ec` is ignored so
    // that the caller sees the writer's reason.
    std::filesystem::remove(PicturePath(entry.uid), ec);
    return false;
  }
  pictures_ = std::move(next);
  return true;
}

bool MyPictures::Remove(std::string_view uid, SaveController* save, std::string& error) {
  if (!Find(uid)) {
    error = "no imported picture " + engine::EscapeForLog(std::string(uid));
    return false;
  }
  std::vector<MyPicture> next = pictures_;
  std::erase_if(next, [&](const MyPicture& p) { return p.uid == uid; });
  // The reverse of Add's order: the index goes first, so an interruption after it leaves unlisted
  // files rather than a listed picture whose files are gone.
  if (!writer_(folder_ / INDEX_FILE, IndexText(next), error)) return false;
  pictures_ = std::move(next);
  std::error_code ec;
  std::filesystem::remove(BakedPath(uid), ec);
  std::filesystem::remove(PicturePath(uid), ec);
  // The null progress means that only the stored record is edited here; a UserProgress already
  // loaded in memory keeps the solve.
  if (save) save->ForgetPuzzle(nullptr, PACK_UID, std::string(uid));
  return true;
}

std::optional<baker::BakedFile> MyPictures::LoadBaked(std::string_view uid) const {
  const std::filesystem::path path = BakedPath(uid);
  if (!IsValidUid(uid)) return std::nullopt;
  std::string error;
  const std::optional<std::string> text = engine::ReadFileBytes(path, kMaxBakedBytes, error);
  std::optional<engine::Json> doc;
  if (text) doc = engine::ParseJsonText(*text, error, engine::JsonLimits{kMaxBakedBytes, 8});
  if (!doc) {
    engine::Log::Error("My pictures: " + path.string() + " skipped: " + error);
    return std::nullopt;
  }
  // The limits are checked above; the baked file's reader takes the plain document. One catch here, so a
  // damaged file the reader did not foresee is one skipped puzzle, never a failed start.
  std::optional<baker::BakedFile> baked;
  try {
    // With its last argument false, parse returns a discarded value instead of throwing, so the
    // catch is there for the reader. The text is known to exist, because `doc` was only set from
    // it.
    baked = baker::FromJson(nlohmann::json::parse(*text, nullptr, false));
  } catch (const std::exception& e) {
    error = e.what();
  }
  if (!baked || baked->pieces.empty() || baked->pieces.size() > kMaxPieces) {
    engine::Log::Error("My pictures: " + path.string() + " skipped: not a baked puzzle" +
                       (error.empty() ? "" : " (" + engine::EscapeForLog(error) + ")"));
    return std::nullopt;
  }
  return baked;
}

}  // namespace Vantora
