#pragma once
// The platform's share sheet for one picture file. The game writes the picture first and hands over only
// the file; the pack and puzzle say what it shows (the desktop names its copy after them).
#include <filesystem>
#include <string>

namespace Vantora {

struct ShareResult {
  bool ok = false;
  // Where the picture now lives for the player, when the platform keeps a copy (the desktop does); empty
  // otherwise. Shown in a short confirmation.
  std::filesystem::path savedTo;
};

class ShareService {
 public:
  virtual ~ShareService() = default;
  // Shares the PNG at `picture`. The file may be replaced as soon as this returns. `ok` false (and logged)
  // when the platform could not take it.
  virtual ShareResult ShareImage(const std::filesystem::path& picture, const std::string& packUID,
                                 const std::string& puzzleUID) = 0;
  // Opens the folder of shared pictures in the system's file viewer; false where there is none or it fails.
  virtual bool OpenSharedFolder() = 0;
};

}  // namespace Vantora
