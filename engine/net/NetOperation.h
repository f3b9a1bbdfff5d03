#pragma once
// A network transfer a routine can wait on (`co_await WaitAsync{op}`): it finishes off the main thread and
// can be aborted from it. Reading the results is for the main thread, once IsDone() answers true.
#include <cstdint>
#include <string>

#include "engine/core/Routine.h"

namespace engine {

class NetOperation : public AsyncOperation {
 public:
  // Ends the transfer as soon as the worker sees it; the operation is then done with an error. Safe to call
  // at any time, more than once.
  virtual void Abort() = 0;
  // Bytes received so far on the wire (before transport decompression); grows while the transfer runs.
  virtual uint64_t DownloadedBytes() const = 0;
  // No answer was had: no connection, a time-out, a cut or malformed transfer, or an abort.
  virtual bool IsNetworkError() const = 0;
  // The server answered with a status of 400 or above.
  virtual bool IsHttpError() const = 0;
  // A sentence naming what went wrong; empty when nothing did.
  virtual std::string Error() const = 0;
};

}  // namespace engine
