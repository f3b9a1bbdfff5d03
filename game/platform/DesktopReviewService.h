#pragma once
// There is no store on the desktop: every step is logged and succeeds at once.
#include "game/platform/ReviewService.h"

namespace Vantora {

class DesktopReviewService final : public ReviewService {
 public:
  std::shared_ptr<ReviewOperation> RequestReviewFlow() override;
  std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) override;
};

}  // namespace Vantora
