#pragma once
// How the analytics events leave the machine: one POST of a JSON body at a time, finished on a later frame.
#include <atomic>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Routine.h"

namespace Vantora {

class PostOperation : public engine::AsyncOperation {
 public:
  bool IsDone() const override { return done_.load(std::memory_order_acquire); }
  // Once done: the HTTP status (0 when no answer came) and a reason when it failed.
  long Status() const { return status_; }
  const std::string& Error() const { return error_; }
  void Finish(long status, std::string error) {
    status_ = status;
    error_ = std::move(error);
    done_.store(true, std::memory_order_release);
  }

 private:
  std::atomic<bool> done_{false};
  long status_ = 0;
  std::string error_;
};

class EventTransport {
 public:
  using Headers = std::vector<std::pair<std::string, std::string>>;
  virtual ~EventTransport() = default;
  // Starts sending `body` (application/json) to `url`; never null.
  virtual std::shared_ptr<PostOperation> Post(const std::string& url, const Headers& headers, std::string body) = 0;
};

}  // namespace Vantora
