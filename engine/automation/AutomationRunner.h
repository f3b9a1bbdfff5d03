#pragma once
// Runs a script of steps (docs/AUTOMATION.md), one Tick per frame, called by the host loop before the world
// steps. A script is a JSON array of step objects, each naming its kind under "step". The run ends when a step
// fails (exit code 1, the reason logged as an error), on a "quit" step, or after the last step (exit code 0).
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/automation/AutomationContext.h"
#include "engine/automation/AutomationStep.h"

namespace engine {

class AutomationRunner {
 public:
  enum class State { Idle, Running, Finished, Failed };

  explicit AutomationRunner(World& world);
  ~AutomationRunner();
  AutomationRunner(const AutomationRunner&) = delete;
  AutomationRunner& operator=(const AutomationRunner&) = delete;

  // Adds or replaces a kind of step (the game adds its own, e.g. solving the current puzzle).
  void RegisterStep(const std::string& name, StepFactory factory);
  bool HasStep(const std::string& name) const { return factories_.count(name) > 0; }

  // Parses a whole script; on any error nothing is loaded and `Errors()` lists every problem found, each as
  // "<source>: step <n> (<kind>): <problem>" (steps counted from 1).
  bool Load(const Json& script, const std::string& source = "script");
  bool LoadText(const std::string& text, const std::string& source = "script");
  bool LoadFile(const std::filesystem::path& path);
  const std::vector<std::string>& Errors() const { return errors_; }

  AutomationContext& Context() { return ctx_; }

  // Runs the current step(s) for this frame. Returns false once the run is over (finished or failed).
  bool Tick();

  State GetState() const { return state_; }
  bool IsOver() const { return state_ == State::Finished || state_ == State::Failed; }
  int ExitCode() const { return exitCode_; }
  const std::string& FailureMessage() const { return failure_; }
  size_t StepCount() const { return steps_.size(); }

 private:
  struct Entry {
    std::string kind;
    std::unique_ptr<AutomationStep> step;
  };
  void RegisterBuiltins();
  void Finish(State state, int exitCode);

  AutomationContext ctx_;
  std::map<std::string, StepFactory> factories_;
  std::vector<Entry> steps_;
  std::vector<std::string> errors_;
  std::string source_ = "script";
  size_t current_ = 0;
  bool begun_ = false;
  State state_ = State::Idle;
  int exitCode_ = 0;
  std::string failure_;
};

}  // namespace engine
