/*
 * Turns a folder into captioned thumbnails in three stages: list and sort the names, drop the
 * excluded file and cap the count, then decode and shrink one picture at a time. Only a failed
 * listing fails the whole call; a bad picture is logged and counted. Since the order is fixed
 * before the limits apply, they cut from the end of the sorted list.
 */
#include "tools/contactsheet/core/ScreenshotFolder.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "engine/core/JsonText.h"
#include "engine/log/Log.h"
#include "tools/contactsheet/core/ContactSheetOptions.h"
#include "tools/contactsheet/core/ScaleByArea.h"
#include "tools/png/PngCodec.h"

namespace contactsheet {
namespace {

namespace fs = std::filesystem;

bool IsPngName(const std::string& name) {
  // A file called just ".png" is refused, so removing the extension later leaves a caption that is
  // not empty.
  if (name.size() <= 4) return false;
  std::string ext = name.substr(name.size() - 4);
  // tolower is undefined for negative values, which plain char can hold for non-ASCII bytes.
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".png";
}

// Names only, so a listing that fails half way still gives a clean error.
std::optional<std::vector<std::string>> PngNames(const fs::path& folder, std::string& error) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) {
    error = "cannot list the folder: " + ec.message();
    return std::nullopt;
  }
  std::vector<std::string> names;
  for (const fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    const std::string name = it->path().filename().string();
    // Kept apart from ec, so one entry whose type can't be read is passed over without failing the
    // listing.
    std::error_code typeError;
    if (IsPngName(name) && it->is_regular_file(typeError)) names.push_back(name);
  }
  // A failed increment also moves the iterator to the end, so the loop may stop without reaching
  // its own check.
  if (ec) {
    error = "cannot list the folder: " + ec.message();
    return std::nullopt;
  }
  // Directory order is unspecified. Byte order puts "shot10.png" before "shot2.png".
  std::sort(names.begin(), names.end());
  return names;
}

// The same file by another spelling of its path.
bool IsSameFile(const fs::path& a, const std::string& b) {
  std::error_code ec;
  // Compares the files themselves, not the spelling; an output that does not exist yet gives an
  // error and so false.
  return !b.empty() && fs::equivalent(a, b, ec);
}

}  // namespace

std::optional<ScreenshotSet> ReadScreenshotFolder(const std::string& folder, int cellWidth, std::string& error,
                                                  const std::string& leaveOut) {
  std::optional<std::vector<std::string>> names = PngNames(folder, error);
  if (!names) return std::nullopt;
  // Done before the cap, so the excluded file does not use up one of the places.
  std::erase_if(*names, [&](const std::string& name) { return IsSameFile(fs::path(folder) / name, leaveOut); });
  if (names->size() > kMaxSheetPictures) {
    engine::Log::Warning("contact sheet: " + engine::EscapeForLog(folder) + " holds " + std::to_string(names->size()) +
                         " PNG files; only the first " + std::to_string(kMaxSheetPictures) + " are shown");
    names->resize(kMaxSheetPictures);
  }
  const int boxWidth = std::clamp(cellWidth, kMinCellWidth, kMaxCellWidth);
  ScreenshotSet set;
  size_t pixels = 0;
  for (const std::string& name : *names) {
    std::string why;
    const std::optional<Picture> picture = tools_png::ReadPngFile((fs::path(folder) / name).string(), why);
    if (!picture) {
      engine::Log::Error("contact sheet: \"" + engine::EscapeForLog(name) + "\" skipped: " + why);
      ++set.skipped;
      continue;
    }
    const FitSize fit = FitInside(picture->width, picture->height, boxWidth, boxWidth * kMaxCellAspect);
    // Counts thumbnail pixels, not source pixels. At the widest cell a thumbnail takes up to 1024
    // x 3072 = 3145728, so 42 such pictures fit under 2^27 and the 43rd ends the loop.
    pixels += static_cast<size_t>(fit.width) * fit.height;
    if (pixels > kMaxSheetPixels) {
      engine::Log::Error("contact sheet: too many pixels for one sheet; \"" + engine::EscapeForLog(name) +
                         "\" and the files after it are left out");
      break;
    }
    set.entries.push_back({name.substr(0, name.size() - 4), ScaleByArea(*picture, fit.width, fit.height)});
  }
  return set;
}

}  // namespace contactsheet
