#include "game/platform/DesktopReviewService.h"

#include "engine/log/Log.h"

namespace Vantora {

std::shared_ptr<ReviewOperation> DesktopReviewService::RequestReviewFlow() {
  engine::Log::Info("Review: requesting a review flow (desktop: always granted)");
  auto op = std::make_shared<ReviewOperation>();
  op->Complete(0, ReviewInfo{"desktop"});
  return op;
}

std::shared_ptr<ReviewOperation> DesktopReviewService::LaunchReviewFlow(const ReviewInfo&) {
  engine::Log::Info("Review: launching the review flow (desktop: nothing is shown)");
  auto op = std::make_shared<ReviewOperation>();
  op->Complete(0);
  return op;
}

}  // namespace Vantora
