#pragma once
// Runs the routines of one world. Each routine may belong to a component; it stops by itself when that
// component is destroyed, and the world stops a component's routines when its object is deactivated.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace engine {

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Time& time);
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine up to its first wait. An invalid routine gives a stale handle.
  RoutineHandle Start(Routine routine, Component* owner = nullptr);
  void Stop(const RoutineHandle& handle);
  void StopAll(const Component* owner);
  void StopEverything();
  bool IsRunning(uint64_t id) const;
  size_t Count() const;
  // The game time the earliest waiting routine can go on: the current time for one waiting on a frame, a
  // condition or an operation, its end for one waiting seconds; infinity when none waits.
  double NextWake() const;

  // Frame phases: after the components' updates, and after rendering.
  void ResumeFrame();
  void ResumeEndOfFrame();

  const Time& GetTime() const { return time_; }
  // When set, a routine waiting on an AsyncOperation blocks the frame until it is done, instead of
  // polling once a frame. Fixed-step runs set it so that a script sees the same frames on every run.
  void SetBlockOnAsync(bool block) { blockOnAsync_ = block; }
  bool BlockOnAsync() const { return blockOnAsync_; }
  // The live scheduler with this serial, or null; handles hold serials, not pointers.
  static RoutineScheduler* FromSerial(uint64_t serial);
  uint64_t Serial() const { return serial_; }

  // Internal: used by the awaiters.
  uint64_t StartChild(Routine::Handle child, uint64_t parentId);

 private:
  struct Entry {
    uint64_t id = 0;
    Routine::Handle handle;
    const Component* owner = nullptr;
    std::shared_ptr<bool> ownerLife;
    uint64_t parent = 0;  // a parent waiting on this child, resumed as soon as it ends
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
  };

  Entry* Find(uint64_t id);
  const Entry* Find(uint64_t id) const;
  uint64_t Register(Routine::Handle h, const Component* owner, std::shared_ptr<bool> ownerLife, uint64_t parent);
  // Resumes one routine and handles its end; resumes a waiting parent when a child ends.
  void Resume(uint64_t id);
  void Finish(uint64_t id);
  bool IsReady(const Entry& e, bool endOfFrame) const;
  void ResumePhase(bool endOfFrame);
  void Sweep();

  const Time& time_;
  std::vector<std::unique_ptr<Entry>> entries_;
  std::unordered_map<uint64_t, Entry*> byId_;
  uint64_t nextId_ = 0;
  uint64_t serial_ = 0;
  bool blockOnAsync_ = false;
};

}  // namespace engine
