/*
 * Builds a list of steps from a JSON script and drives it frame by frame. The constructor fills
 * the context with callbacks that feed the world's input systems, attaches a capturing log and
 * registers the built-in kinds. LoadFile and LoadText end in Load, which has the factory of each
 * named kind make a step. Tick then runs the step at current_ until it ends, with begun_ marking
 * whether its Begin has been called. Kinds must be registered before a script that names them is
 * loaded, because Load looks the factories up at once.
 */
#include "engine/automation/AutomationRunner.h"

#include "engine/automation/BuiltinSteps.h"
#include "engine/core/FileBytes.h"
#include "engine/core/JsonText.h"
#include "engine/core/World.h"
#include "engine/input/GamepadInput.h"
#include "engine/input/KeyInput.h"
#include "engine/input/PointerInput.h"
#include "engine/render/Display.h"

namespace engine {

namespace {
// A script is a list of steps written by hand or by a tool; nothing legitimate comes near these.
constexpr JsonLimits kScriptLimits{size_t{4} << 20, 64};
}  // namespace

AutomationRunner::AutomationRunner(World& world) : ctx_(world) {
  ctx_.log = std::make_shared<CapturingLogSink>();
  Log::AddSink(ctx_.log);
  // This and the callbacks below look their system up at each call, so one added to the world
  // after the runner is still found. The input callbacks do nothing while their system is absent.
  ctx_.screen = [&world] {
    const auto* display = world.GetSystem<Display>();
    return display ? display->screen : ScreenInfo{};
  };
  // A press or release is pushed only when the state changes; anything else counts as a move. The
  // previous state comes from ctx_.pointerPressed, which must be updated after this call: set
  // earlier, it would turn each press into a move.
  ctx_.pointer = [this, &world](const Vec2& pixel, bool pressed) {
    auto* input = world.GetSystem<PointerInput>();
    if (!input) return;
    if (pressed && !ctx_.pointerPressed) {
      input->PushDown(pixel);
    } else if (!pressed && ctx_.pointerPressed) {
      input->PushUp(pixel);
    } else {
      input->PushMove(pixel);
    }
  };
  ctx_.back = [&world] {
    if (auto* input = world.GetSystem<PointerInput>()) input->PushBack();
  };
  ctx_.key = [&world](Key key, bool down, bool shift) {
    if (auto* input = world.GetSystem<KeyInput>()) input->PushKey(key, down, shift);
  };
  ctx_.finger = [&world](const Vec2& pixel, int phase) {
    auto* input = world.GetSystem<PointerInput>();
    if (!input) return;
    if (phase == 0) {
      input->PushDown(pixel);
    } else if (phase == 2) {
      input->PushUp(pixel);
    } else {
      input->PushMove(pixel);
    }
  };
  // The direction is ignored. The answer is only whether the world has a GamepadInput, so without
  // one a gamepad step fails instead of passing with no effect.
  ctx_.plugGamepad = [&world](bool) { return world.GetSystem<GamepadInput>() != nullptr; };
  ctx_.gamepadButton = [&world](GamepadButton b, bool down) {
    if (auto* input = world.GetSystem<GamepadInput>()) input->PushButton(b, down);
  };
  ctx_.gamepadStick = [&world](const Vec2& v) {
    if (auto* input = world.GetSystem<GamepadInput>()) input->PushLeftStick(v);
  };
  RegisterBuiltins();
}

AutomationRunner::~AutomationRunner() { Log::RemoveSink(ctx_.log); }

void AutomationRunner::RegisterStep(const std::string& name, StepFactory factory) {
  factories_[name] = std::move(factory);
}

void AutomationRunner::RegisterBuiltins() {
  for (auto& [name, factory] : BuiltinSteps()) RegisterStep(name, std::move(factory));
}

bool AutomationRunner::Load(const Json& script, const std::string& source) {
  errors_.clear();
  steps_.clear();
  current_ = 0;
  begun_ = false;
  state_ = State::Idle;
  source_ = source;
  if (!script.is_array()) {
    errors_.push_back(source + ": a script is a JSON array of step objects");
    return false;
  }
  // Steps gather here so that a bad one leaves steps_ empty while the loop goes on to check the
  // rest. An empty array is no error: it loads, and the first Tick finishes with exit code 0.
  std::vector<Entry> parsed;
  for (size_t i = 0; i < script.size(); ++i) {
    const std::string where = source + ": step " + std::to_string(i + 1);
    const Json& s = script[i];
    if (!s.is_object()) {
      errors_.push_back(where + ": expected an object with a \"step\" name");
      continue;
    }
    auto kindIt = s.find("step");
    if (kindIt == s.end() || !kindIt->is_string()) {
      errors_.push_back(where + ": missing \"step\" (the kind of step, e.g. \"tap\")");
      continue;
    }
    const std::string kind = kindIt->get<std::string>();
    auto f = factories_.find(kind);
    if (f == factories_.end()) {
      std::string known;
      for (const auto& [name, _] : factories_) known += (known.empty() ? "" : ", ") + name;
      errors_.push_back(where + " (" + kind + "): unknown kind of step; known: " + known);
      continue;
    }
    StepArgs args(s);
    auto step = f->second(args);
    // Unknown keys are looked for only when the factory reported nothing, so a step with a bad
    // argument is not also blamed for its other keys.
    if (args.Ok()) args.CheckUnknownKeys();
    if (!args.Ok() || !step) {
      for (const auto& e : args.Errors()) errors_.push_back(where + " (" + kind + "): " + e);
      // A factory may return null without reporting an error; this keeps such a step from being
      // dropped silently.
      if (args.Ok()) errors_.push_back(where + " (" + kind + "): could not be made");
      continue;
    }
    parsed.push_back({kind, std::move(step)});
  }
  if (!errors_.empty()) return false;
  steps_ = std::move(parsed);
  state_ = State::Running;
  return true;
}

bool AutomationRunner::LoadText(const std::string& text, const std::string& source) {
  std::string error;
  auto j = ParseJsonText(text, error, kScriptLimits);
  if (!j) {
    errors_ = {source + ": not valid JSON: " + error};
    steps_.clear();
    state_ = State::Idle;
    return false;
  }
  return Load(*j, source);
}

bool AutomationRunner::LoadFile(const std::filesystem::path& path) {
  std::string error;
  const auto text = ReadFileBytes(path, kScriptLimits.maxBytes, error);
  if (!text) {
    errors_ = {path.string() + ": cannot read the script" + (error == "no such file" ? "" : " (" + error + ")")};
    steps_.clear();
    state_ = State::Idle;
    return false;
  }
  return LoadText(*text, path.string());
}

void AutomationRunner::Finish(State state, int exitCode) {
  state_ = state;
  exitCode_ = exitCode;
}

bool AutomationRunner::Tick() {
  if (state_ != State::Running) return false;
  // Instant steps chain within a frame; the bound only stops a script of nothing but instant steps looping.
  for (int guard = 0; guard < 100000; ++guard) {
    // Tested inside the loop, so a last step that returns Done finishes the run in the same frame.
    // After a last step that returns Yield, the world steps once more and the next Tick finishes.
    if (current_ >= steps_.size()) {
      Log::Info("automation: " + source_ + " finished");
      Finish(State::Finished, 0);
      return false;
    }
    Entry& e = steps_[current_];
    ctx_.step = static_cast<int>(current_) + 1;
    if (!begun_) {
      begun_ = true;
      e.step->Begin(ctx_);
    }
    const StepResult r = e.step->Tick(ctx_);
    switch (r.kind) {
      case StepResult::Kind::Running:
        return true;
      case StepResult::Kind::Done:
      case StepResult::Kind::Yield:
        ++current_;
        begun_ = false;
        if (r.kind == StepResult::Kind::Yield) return true;
        break;
      case StepResult::Kind::Failed:
        failure_ = source_ + ": step " + std::to_string(current_ + 1) + " (" + e.kind + "): " + r.message;
        Log::Error("automation: " + failure_);
        Finish(State::Failed, 1);
        return false;
      case StepResult::Kind::Quit:
        Log::Info("automation: quit with exit code " + std::to_string(r.exitCode));
        Finish(State::Finished, r.exitCode);
        return false;
    }
  }
  // Each pass returns or moves on by one step, so a script that reaches the bound carries on from
  // current_ in the next frame.
  return true;
}

}  // namespace engine
