/*
 * Answers both review steps at once: each operation is already completed when it is returned, so
 * nothing later has to finish it.
 */
#include "game/platform/DesktopReviewService.h"

#include "engine/log/Log.h"

namespace Vantora {

DesktopReviewService::DesktopReviewService(ApplicationServices& application, std::string storePage)
    : application_(application), storePage_(std::move(storePage)) {}

std::shared_ptr<ReviewOperation> DesktopReviewService::RequestReviewFlow() {
  engine::Log::Info("Review: requesting a review flow (desktop: always granted)");
  auto op = std::make_shared<ReviewOperation>();
  op->Complete(0, ReviewInfo{"desktop"});
  return op;
}

std::shared_ptr<ReviewOperation> DesktopReviewService::LaunchReviewFlow(const ReviewInfo&) {
  engine::Log::Info("Review: opening the store page");
  auto op = std::make_shared<ReviewOperation>();
  // The code tells whether the page was opened, not whether the player wrote a review; false from
  // OpenURL gives 1.
  op->Complete(application_.OpenURL(storePage_) ? 0 : kOpenFailed);
  return op;
}

}  // namespace Vantora
