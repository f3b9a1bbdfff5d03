#include "game/platform/PortalPictureChooser.h"

// A page has no session bus: the browser's own file input stands in for the chooser.
namespace Vantora {

std::string PortalPictureChooser::RequestPath(const std::string& uniqueName, const std::string& token) {
  std::string sender = uniqueName.empty() || uniqueName[0] != ':' ? uniqueName : uniqueName.substr(1);
  for (char& c : sender)
    if (c == '.') c = '_';
  return "/org/freedesktop/portal/desktop/request/" + sender + "/" + token;
}

bool PortalPictureChooser::IsAvailable() const { return false; }

std::optional<std::filesystem::path> PortalPictureChooser::ChoosePicture(const std::string&) { return std::nullopt; }

}  // namespace Vantora
