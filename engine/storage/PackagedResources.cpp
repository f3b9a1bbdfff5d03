/*
 * Turns a resource name into a file under one root folder and reads it whole. Both loaders go
 * through ReadFile, which goes through Find, so the name check, the extension search and the size
 * limit apply to texts and bytes alike. Only LoadText decodes what was read. Nothing is cached:
 * each call looks at the disk again.
 */
#include "engine/storage/PackagedResources.h"

#include <fstream>
#include <iterator>

#include "engine/log/Log.h"
#include "engine/storage/TextEncoding.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Tried in this order, so a file "Foo" wins over "Foo.json", and "Foo.json" over "Foo.txt".
constexpr std::string_view kExtensions[] = {"", ".json", ".txt", ".xml", ".bytes"};

#ifndef ENGINE_BIN_TO_DATA
#define ENGINE_BIN_TO_DATA "../share"
#endif

}  // namespace

PackagedResources::PackagedResources(fs::path root) : root_(std::move(root)) {}

fs::path PackagedResources::DefaultRoot() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return "Resources";
  return RootFor(exe);
}

fs::path PackagedResources::RootFor(const fs::path& executable) {
  const fs::path beside = executable.parent_path() / "Resources";
  std::error_code ec;
  if (fs::is_directory(beside, ec)) return beside;
  // With the default "../share", /opt/bin/game gives /opt/share/game/Resources. The ".." is folded
  // as text, without asking the disk.
  const fs::path installed =
      (executable.parent_path() / ENGINE_BIN_TO_DATA / executable.filename() / "Resources").lexically_normal();
  if (fs::is_directory(installed, ec)) return installed;
  return beside;
}

bool PackagedResources::IsSafeName(std::string_view name) {
  if (name.empty() || name.front() == '/') return false;
  if (name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos) return false;
  size_t start = 0;
  // Checks each part between slashes as a whole: "a/../b" is refused, but "a..b" passes. After the
  // last part `start` becomes size + 1, which ends the loop.
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

std::optional<fs::path> PackagedResources::Find(std::string_view name) const {
  if (!IsSafeName(name)) {
    Log::Warning("Refused packaged resource name \"" + std::string(name) + "\": it must be a relative path inside " +
                 root_.string());
    return std::nullopt;
  }
  const fs::path base = root_ / fs::path(name);
  for (std::string_view ext : kExtensions) {
    fs::path candidate = base;
    // Appends and does not replace an extension, so "v1.2" becomes "v1.2.json" and not "v1.json".
    candidate += ext;
    std::error_code ec;
    if (fs::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

bool PackagedResources::Exists(std::string_view name) const { return Find(name).has_value(); }

std::optional<std::string> PackagedResources::ReadFile(std::string_view name) const {
  const auto path = Find(name);
  if (!path) return std::nullopt;
  std::error_code ec;
  // Checked before reading, so an oversized file never fills memory; exactly 64 MiB still passes.
  // If the size can't be had, the open below decides.
  if (const auto size = fs::file_size(*path, ec); !ec && size > kMaxResourceBytes) {
    Log::Warning("Packaged resource " + path->string() + " is larger than the limit of " +
                 std::to_string(kMaxResourceBytes) + " bytes; not read");
    return std::nullopt;
  }
  std::ifstream in(*path, std::ios::binary);
  std::string bytes;
  if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // A failed open sets the fail bit without eof and ends here. An empty file opens normally and
  // returns an empty string, not nullopt.
  if (!in && !in.eof()) {
    Log::Warning("Could not read packaged resource " + path->string());
    return std::nullopt;
  }
  return bytes;
}

std::optional<std::string> PackagedResources::LoadText(std::string_view name) const {
  auto bytes = ReadFile(name);
  if (!bytes) return std::nullopt;
  DecodedText text = DecodeTextBytes(*bytes);
  if (text.malformed) {
    Log::Warning("Packaged resource \"" + std::string(name) + "\" has malformed UTF-16; bad units became U+FFFD");
  }
  return std::move(text.utf8);
}

std::optional<std::vector<uint8_t>> PackagedResources::LoadBytes(std::string_view name) const {
  auto bytes = ReadFile(name);
  if (!bytes) return std::nullopt;
  return std::vector<uint8_t>(bytes->begin(), bytes->end());
}

}  // namespace engine
