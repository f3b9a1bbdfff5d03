#pragma once
// Test double of the review service: each step can be made to fail with an error code, or held open until
// the test completes it.
#include <vector>

#include "game/platform/ReviewService.h"

namespace Vantora {

class FakeReviewService final : public ReviewService {
 public:
  std::shared_ptr<ReviewOperation> RequestReviewFlow() override {
    ++requests;
    auto op = std::make_shared<ReviewOperation>();
    if (!holdRequest) op->Complete(requestError, ReviewInfo{"fake"});
    pending.push_back(op);
    return op;
  }
  std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) override {
    ++launches;
    launchedWith = info;
    auto op = std::make_shared<ReviewOperation>();
    op->Complete(launchError);
    return op;
  }

  int requestError = 0;
  int launchError = 0;
  bool holdRequest = false;  // the request stays pending until completed through `pending`
  int requests = 0;
  int launches = 0;
  ReviewInfo launchedWith;
  std::vector<std::shared_ptr<ReviewOperation>> pending;
};

}  // namespace Vantora
