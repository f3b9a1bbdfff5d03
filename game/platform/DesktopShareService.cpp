/*
 * Keeps a copy of a shared picture under a time-stamped name in a subfolder of the pictures folder
 * or, when built for the browser, passes the picture's bytes to the page. Both forms of ShareImage
 * refuse a missing, empty or oversized picture first, then take the name from FileNameFor, which
 * cleans both identifiers through SafeComponent. SharedFolder works out the destination afresh on
 * each call, so saving and opening follow the same rule and nothing is remembered between them. A
 * failed share is logged and returns a default ShareResult.
 */
#include "game/platform/DesktopShareService.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "engine/log/Log.h"
#include "game/platform/BrowserShare.h"
#include "game/platform/LocalCalendar.h"
#include "game/platform/PicturesFolder.h"
#include "game/platform/UrlPolicy.h"

namespace Vantora {

DesktopShareService::DesktopShareService(ApplicationServices& application, PicturesFolder::EnvLookup env,
                                         std::function<LocalTime()> localNow, std::filesystem::path picturesFolder)
    : application_(application),
      env_(std::move(env)),
      localNow_(std::move(localNow)),
      picturesFolder_(std::move(picturesFolder)) {}

// Works byte by byte, so the limit of 48 counts bytes and a two-byte UTF-8 letter becomes "__".
// Dots and separators are replaced too: "../a b" gives "___a_b", which cannot lead out of the
// folder.
std::string DesktopShareService::SafeComponent(const std::string& name) {
  std::string out;
  for (const char c : name) {
    if (out.size() == 48) break;
    const bool keep =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    out.push_back(keep ? c : '_');
  }
  // Each input byte yields one output byte, so only an empty name gets here with nothing.
  return out.empty() ? "x" : out;
}

std::string DesktopShareService::FileNameFor(const std::string& packUID, const std::string& puzzleUID, LocalTime time) {
  // Rounding down, not toward zero, keeps the time of day non-negative even for dates before 1970.
  // For example, 5 March 2024 at 14:07:09 gives "20240305-140709".
  const auto day = std::chrono::floor<std::chrono::days>(time);
  const std::chrono::year_month_day ymd{day};
  const std::chrono::hh_mm_ss hms{time - day};
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02u%02u-%02d%02d%02d", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                static_cast<int>(hms.seconds().count()));
  return SafeComponent(packUID) + "-" + SafeComponent(puzzleUID) + "-" + stamp + ".png";
}

std::filesystem::path DesktopShareService::SharedFolder() const {
  const std::filesystem::path pictures = !picturesFolder_.empty() ? picturesFolder_
                                         : env_                   ? PicturesFolder::Resolve(env_)
                                                                  : PicturesFolder::Resolve();
  // Must come before the append: an empty path joined with the folder name would be a relative
  // path, putting pictures under the working directory.
  if (pictures.empty()) return {};
  return pictures / FOLDER_NAME;
}

#ifndef __EMSCRIPTEN__
ShareResult DesktopShareService::ShareImage(const std::filesystem::path& picture, const std::string& packUID,
                                            const std::string& puzzleUID) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(picture, ec);
  // The error is tested first because the size means nothing after a failure. A picture of exactly
  // 64 MiB still passes.
  if (ec || size == 0 || size > MAX_PICTURE_BYTES) {
    engine::Log::Error("Share: no usable picture at " + picture.string());
    return {};
  }
  const std::filesystem::path folder = SharedFolder();
  if (folder.empty()) {
    engine::Log::Error("Share: there is no home folder to keep the picture in");
    return {};
  }
  // An existing folder is not an error here, so the error code is checked and not the returned
  // bool.
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    engine::Log::Error("Share: could not create " + folder.string() + ": " + ec.message());
    return {};
  }
  const std::filesystem::path target =
      folder / FileNameFor(packUID, puzzleUID, localNow_ ? localNow_() : LocalCalendar::Now());
  // Copied under a temporary name and renamed, so a half-written picture never carries the final name.
  std::filesystem::path partial = target;
  // Appends to the file name without a separator ("a.png" becomes "a.png.part"), so both names are
  // in one folder and the rename need not cross file systems.
  partial += ".part";
  std::filesystem::copy_file(picture, partial, std::filesystem::copy_options::overwrite_existing, ec);
  if (!ec) std::filesystem::rename(partial, target, ec);
  if (ec) {
    engine::Log::Error("Share: could not copy the picture to " + target.string() + ": " + ec.message());
    // A separate code, because a failed clean-up changes nothing: the share has already failed,
    // and there may be no partial file to remove.
    std::error_code ignored;
    std::filesystem::remove(partial, ignored);
    return {};
  }
  engine::Log::Info("Share: picture saved to " + target.string());
  return {true, target};
}

bool DesktopShareService::OpenSharedFolder() {
  const std::filesystem::path folder = SharedFolder();
  if (folder.empty()) return false;
  return application_.OpenURL(UrlPolicy::FileUrlOf(folder));
}
#else
// The browser keeps no copy the game could show: the picture goes to the page (the Web Share API, else a
// download) under the name the desktop gives its copy, and there is no folder to open.
ShareResult DesktopShareService::ShareImage(const std::filesystem::path& picture, const std::string& packUID,
                                            const std::string& puzzleUID) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(picture, ec);
  if (ec || size == 0 || size > MAX_PICTURE_BYTES) {
    engine::Log::Error("Share: no usable picture at " + picture.string());
    return {};
  }
  std::ifstream in(picture, std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that could not be opened reads as zero bytes, so this one comparison catches both a
  // failed open and a short read.
  if (bytes.size() != size) {
    engine::Log::Error("Share: could not read " + picture.string());
    return {};
  }
  const std::string name = FileNameFor(packUID, puzzleUID, localNow_ ? localNow_() : LocalCalendar::Now());
  BrowserShare::SharePng(bytes, name);
  engine::Log::Info("Share: picture handed to the browser as " + name);
  return {true, {}};
}

bool DesktopShareService::OpenSharedFolder() { return false; }
#endif

}  // namespace Vantora
