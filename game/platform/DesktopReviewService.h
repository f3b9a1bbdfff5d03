#pragma once
// There is no in-app review on the desktop: the request always succeeds, and the launch opens the game's store
// page on the web through the application services (an error code when the page could not be opened).
#include <string>

#include "game/platform/ApplicationServices.h"
#include "game/platform/ReviewService.h"

namespace Vantora {

class DesktopReviewService final : public ReviewService {
 public:
  static constexpr int kOpenFailed = 1;

  DesktopReviewService(ApplicationServices& application, std::string storePage);
  std::shared_ptr<ReviewOperation> RequestReviewFlow() override;
  std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) override;

 private:
  ApplicationServices& application_;
  std::string storePage_;
};

}  // namespace Vantora
