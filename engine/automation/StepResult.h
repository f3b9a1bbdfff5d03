#pragma once
// What a step tells the runner after each of its frames.
#include <string>

namespace engine {

struct StepResult {
  enum class Kind {
    Running,  // call again next frame
    Done,     // finished; the next step starts in this same frame
    Yield,    // finished; the next step starts next frame (what it caused must first be seen by the world)
    Failed,   // the run fails with `message`
    Quit,     // the run ends with `exitCode`
  };
  Kind kind = Kind::Running;
  std::string message;
  int exitCode = 0;

  static StepResult Running() { return {Kind::Running}; }
  static StepResult Done() { return {Kind::Done}; }
  static StepResult Yield() { return {Kind::Yield}; }
  static StepResult Fail(std::string message) { return {Kind::Failed, std::move(message)}; }
  static StepResult Quit(int code) { return {Kind::Quit, {}, code}; }
};

}  // namespace engine
