#pragma once
// The store's in-app review service: a request for a review flow, then its launch. Both finish on a later
// frame; a non-zero error code means the step failed.
#include <memory>
#include <string>

#include "engine/core/Routine.h"

namespace Vantora {

// What a request hands to the launch (opaque to the game).
struct ReviewInfo {
  std::string token;
};

class ReviewOperation : public engine::AsyncOperation {
 public:
  bool IsDone() const override { return done; }
  void Complete(int error, ReviewInfo result = {}) {
    errorCode = error;
    info = std::move(result);
    done = true;
  }

  bool done = false;
  int errorCode = 0;  // 0: no error
  ReviewInfo info;
};

class ReviewService {
 public:
  virtual ~ReviewService() = default;
  virtual std::shared_ptr<ReviewOperation> RequestReviewFlow() = 0;
  virtual std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) = 0;
};

}  // namespace Vantora
