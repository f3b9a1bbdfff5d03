#pragma once
// The PNG files of a folder (a scripted run's screenshots) as contact sheet entries.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "tools/contactsheet/core/SheetEntry.h"

namespace contactsheet {

inline constexpr size_t kMaxSheetPictures = 200;
// All thumbnails together; past it the rest of the folder is left out (a sheet has to fit in memory).
inline constexpr size_t kMaxSheetPixels = size_t{1} << 27;

struct ScreenshotSet {
  std::vector<SheetEntry> entries;
  size_t skipped = 0;  // PNG files that did not read
};

// Every regular file named *.png (any case) in `folder`, in byte order of the names, the first
// kMaxSheetPictures of them, each scaled to fit cellWidth x (kMaxCellAspect * cellWidth) with its name without
// the extension as the caption. A file that is not a readable PNG gets a log line and is left out, and so is
// `leaveOut` when it is one of them (a sheet written into the folder it shows). nullopt with `error` set when the
// folder can't be listed.
std::optional<ScreenshotSet> ReadScreenshotFolder(const std::string& folder, int cellWidth, std::string& error,
                                                  const std::string& leaveOut = {});

}  // namespace contactsheet
