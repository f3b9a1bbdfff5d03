#pragma once
// Desktop services: web pages open through the desktop's opener program, started directly with the address
// as its one argument (no shell sees it).
#include <string>

#include "game/platform/ApplicationServices.h"

namespace Vantora {

class DesktopApplicationServices final : public ApplicationServices {
 public:
  explicit DesktopApplicationServices(std::string applicationId = "com.tallowbrook.vantora",
                                      std::string opener = "xdg-open");
  bool OpenURL(const std::string& url) override;
  std::string Platform() const override { return "Desktop"; }
  std::string ApplicationIdentifier() const override { return applicationId_; }
  std::string SystemLanguage() const override;

 private:
  std::string applicationId_;
  std::string opener_;
};

}  // namespace Vantora
