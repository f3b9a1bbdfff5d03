/*
 * Makes the built-in kinds of step: BuiltinSteps returns a table of factories, and each step is a
 * small state machine that the runner ticks once per frame while it is running. A factory reads
 * its arguments, reports problems through StepArgs, and builds a step only when Ok() holds, so the
 * steps can rely on the values they get. How a step ends sets the timing. Input steps end with
 * Yield, so the world sees their last change before the next step starts; waits, checks and output
 * steps end with Done, and the next step runs in the same frame.
 */
#include "engine/automation/BuiltinSteps.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/automation/Condition.h"
#include "engine/automation/StateDump.h"
#include "engine/core/SafeNames.h"
#include "engine/core/World.h"
#include "engine/input/GamepadInput.h"
#include "engine/input/KeyInput.h"

namespace engine {
namespace {

// Formats with %g, which drops trailing zeros: 10.0 gives "10 s" and 0.25 gives "0.25 s".
std::string Seconds(double s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g s", s);
  return buf;
}

// pointerDown / pointerMove / pointerUp: one pointer change at a point; the world sees it this frame.
class PointerStep : public AutomationStep {
 public:
  PointerStep(std::optional<ScreenPoint> at, bool pressed) : at_(std::move(at)), pressed_(pressed) {}
  StepResult Tick(AutomationContext& ctx) override {
    // Without a point the change happens where the script last left the pointer, which is how a
    // pointerUp with no "at" releases in place.
    Vec2 pixel = ctx.pointerPosition;
    if (at_) {
      std::string error;
      const auto p = at_->Resolve(ctx, error);
      if (!p) return StepResult::Fail(error);
      pixel = *p;
    }
    ctx.SetPointer(pixel, pressed_);
    return StepResult::Yield();
  }

 private:
  std::optional<ScreenPoint> at_;
  bool pressed_;
};

// Press at `from`, move in `frames` even steps to `to`, release there.
class DragStep : public AutomationStep {
 public:
  DragStep(ScreenPoint from, ScreenPoint to, int frames)
      : from_(std::move(from)), to_(std::move(to)), frames_(frames) {}
  StepResult Tick(AutomationContext& ctx) override {
    // Both ends are resolved before the press, so an end that cannot be found fails the step
    // without leaving the pointer down. They stay fixed from then on: a target that moves during
    // the drag is not followed.
    if (frame_ == 0) {
      std::string error;
      const auto a = from_.Resolve(ctx, error);
      if (!a) return StepResult::Fail(error);
      const auto b = to_.Resolve(ctx, error);
      if (!b) return StepResult::Fail(error);
      a_ = *a;
      b_ = *b;
      ctx.SetPointer(a_, true);
    } else if (frame_ <= frames_) {
      // With 10 frames, the first Tick presses, the next ten move at t = 0.1 to 1.0, and the
      // twelfth releases. The pointer therefore rests on the end point for one frame before it is
      // let go.
      const float t = static_cast<float>(frame_) / static_cast<float>(frames_);
      ctx.SetPointer(a_ + (b_ - a_) * t, true);
    } else {
      ctx.SetPointer(b_, false);
      return StepResult::Yield();
    }
    ++frame_;
    return StepResult::Running();
  }

 private:
  ScreenPoint from_, to_;
  int frames_;
  int frame_ = 0;
  Vec2 a_{0, 0}, b_{0, 0};
};

// Press and release at one point on consecutive frames (an object's point is found once, at the press).
class TapStep : public AutomationStep {
 public:
  explicit TapStep(ScreenPoint at) : at_(std::move(at)) {}
  StepResult Tick(AutomationContext& ctx) override {
    if (!pressed_) {
      std::string error;
      const auto p = at_.Resolve(ctx, error);
      if (!p) return StepResult::Fail("cannot tap " + at_.Describe() + ": " + error);
      pixel_ = *p;
      ctx.SetPointer(pixel_, true);
      pressed_ = true;
      return StepResult::Running();
    }
    // Releases at the remembered pixel even if the object has moved since, so the press and the
    // release form a tap and not a drag.
    ctx.SetPointer(pixel_, false);
    return StepResult::Yield();
  }

 private:
  ScreenPoint at_;
  bool pressed_ = false;
  Vec2 pixel_{0, 0};
};

// A single push with no matching release. When the context has no back callback, the step passes
// without doing anything.
class BackKeyStep : public AutomationStep {
 public:
  StepResult Tick(AutomationContext& ctx) override {
    if (ctx.back) ctx.back();
    return StepResult::Yield();
  }
};

// A key held for `hold` frames (the world sees it down on each of them), then let go.
class KeyStep : public AutomationStep {
 public:
  KeyStep(Key key, int hold, bool shift) : key_(key), hold_(std::max(1, hold)), shift_(shift) {}
  void Begin(AutomationContext&) override { frame_ = 0; }
  StepResult Tick(AutomationContext& ctx) override {
    if (frame_ == 0 && ctx.key) ctx.key(key_, true, shift_);
    // The count goes up before the test. With hold = 1, the first Tick sends the key down and
    // stays running, the world steps once, and the second Tick sends it up. With hold = 3, the key
    // goes up on the fourth Tick.
    if (++frame_ <= hold_) return StepResult::Running();
    if (ctx.key) ctx.key(key_, false, shift_);
    return StepResult::Yield();
  }

 private:
  Key key_;
  int hold_;
  bool shift_;
  int frame_ = 0;
};

// A controller's button pressed for `frames` frames, the left stick held on one axis, or the controller
// plugged in or out. The first use plugs one in.
class GamepadStep : public AutomationStep {
 public:
  enum class Kind { Button, Axis, Plug };
  GamepadStep(Kind kind, GamepadButton button, int axis, float value, int frames, bool plug)
      : kind_(kind), button_(button), axis_(axis), value_(value), frames_(std::max(1, frames)), plug_(plug) {}
  void Begin(AutomationContext&) override { frame_ = 0; }
  StepResult Tick(AutomationContext& ctx) override {
    if (frame_ == 0) {
      const bool plugged = kind_ == Kind::Plug ? plug_ : true;
      // A plug step always passes its request on, even when the state already matches. Button and
      // axis steps plug the controller in only when the script has not done so yet.
      if (plugged != ctx.gamepadPlugged || kind_ == Kind::Plug) {
        if (!ctx.plugGamepad || !ctx.plugGamepad(plugged))
          return StepResult::Fail(std::string("cannot plug the controller ") + (plugged ? "in" : "out"));
        ctx.gamepadPlugged = plugged;
        // The remembered stick is cleared on unplugging; otherwise a later axis step would send
        // the old value of the other axis along with its own.
        if (!plugged) ctx.gamepadStickValue = {0, 0};
      }
      if (kind_ == Kind::Plug) return StepResult::Yield();
      if (kind_ == Kind::Button && ctx.gamepadButton) ctx.gamepadButton(button_, true);
      if (kind_ == Kind::Axis && ctx.gamepadStick) {
        // Index 0 is x and 1 is y. Only this step's axis is written, but the callback takes the
        // whole stick, so the other axis is sent again as it was.
        ctx.gamepadStickValue[axis_] = value_;
        ctx.gamepadStick(ctx.gamepadStickValue);
      }
    }
    // Counts as KeyStep does: with frames = 3 the input is held over three world steps and let go
    // on the fourth Tick.
    if (++frame_ <= frames_) return StepResult::Running();
    if (kind_ == Kind::Button && ctx.gamepadButton) ctx.gamepadButton(button_, false);
    if (kind_ == Kind::Axis && ctx.gamepadStick) {
      ctx.gamepadStickValue[axis_] = 0;
      ctx.gamepadStick(ctx.gamepadStickValue);
    }
    return StepResult::Yield();
  }

 private:
  Kind kind_;
  GamepadButton button_;
  int axis_;
  float value_;
  int frames_;
  bool plug_;
  int frame_ = 0;
};

// One finger on a touch screen: a tap (down, then up on the next frame) or a drag in `frames` even steps.
class TouchStep : public AutomationStep {
 public:
  TouchStep(ScreenPoint from, std::optional<ScreenPoint> to, int frames)
      : from_(std::move(from)), to_(std::move(to)), frames_(std::max(1, frames)) {}
  void Begin(AutomationContext&) override { frame_ = 0; }
  StepResult Tick(AutomationContext& ctx) override {
    // Reported when the step runs, not at load, because the callback belongs to the context and a
    // factory sees only the arguments.
    if (!ctx.finger) return StepResult::Fail("touches are not available in this run");
    if (frame_ == 0) {
      std::string error;
      const auto a = from_.Resolve(ctx, error);
      if (!a) return StepResult::Fail("cannot touch " + from_.Describe() + ": " + error);
      // Setting b_ as well makes a tap lift its finger where it went down, since the release below
      // uses b_ for taps and drags alike.
      a_ = b_ = *a;
      if (to_) {
        const auto b = to_->Resolve(ctx, error);
        if (!b) return StepResult::Fail("cannot touch " + to_->Describe() + ": " + error);
        b_ = *b;
      }
      ctx.finger(a_, 0);
    } else if (to_ && frame_ <= frames_) {
      const float t = static_cast<float>(frame_) / static_cast<float>(frames_);
      ctx.finger(a_ + (b_ - a_) * t, 1);
    } else {
      ctx.finger(b_, 2);
      return StepResult::Yield();
    }
    ++frame_;
    return StepResult::Running();
  }

 private:
  ScreenPoint from_;
  std::optional<ScreenPoint> to_;
  int frames_;
  int frame_ = 0;
  Vec2 a_{0, 0}, b_{0, 0};
};

// Lets `frames` world steps pass. With 2, the first two Ticks return Running and the third returns
// Done, so the next step starts in that third frame; with 0 it starts at once. The count must not
// be negative, because the wait ends only at exactly 0.
class WaitFramesStep : public AutomationStep {
 public:
  explicit WaitFramesStep(int frames) : frames_(frames) {}
  void Begin(AutomationContext&) override { left_ = frames_; }
  StepResult Tick(AutomationContext&) override {
    if (left_ == 0) return StepResult::Done();
    --left_;
    return StepResult::Running();
  }

 private:
  int frames_;
  int left_ = 0;
};

// Game time, so a fixed-step run waits the same number of frames every time.
class WaitSecondsStep : public AutomationStep {
 public:
  explicit WaitSecondsStep(double seconds) : seconds_(seconds) {}
  void Begin(AutomationContext& ctx) override { until_ = ctx.world.GetTime().time + seconds_; }
  StepResult Tick(AutomationContext& ctx) override {
    // The small slack absorbs rounding in a clock built up from frame steps. Ten additions of 0.1
    // in doubles give 0.9999999999999999, which would otherwise make a wait of 1 second last one
    // frame more.
    return ctx.world.GetTime().time + 1e-9 >= until_ ? StepResult::Done() : StepResult::Running();
  }

 private:
  double seconds_;
  double until_ = 0;
};

// Polls a condition once per frame, with a limit in game time counted from Begin; the limit runs
// down only while the world's clock advances.
class WaitUntilStep : public AutomationStep {
 public:
  WaitUntilStep(Condition c, double timeout) : condition_(std::move(c)), timeout_(timeout) {}
  void Begin(AutomationContext& ctx) override { start_ = ctx.world.GetTime().time; }
  StepResult Tick(AutomationContext& ctx) override {
    // Tested before the limit, so a condition that comes true on the very frame of the deadline
    // still passes. One that already holds on the first Tick costs no frame.
    if (condition_.Holds(ctx)) return StepResult::Done();
    if (ctx.world.GetTime().time - start_ + 1e-9 >= timeout_) {
      return StepResult::Fail("timed out after " + Seconds(timeout_) + " waiting until " + condition_.Describe() +
                              " (" + condition_.Observe(ctx) + ")");
    }
    return StepResult::Running();
  }

 private:
  Condition condition_;
  double timeout_;
  double start_ = 0;
};

// Checks its condition once, in the frame it is reached, and never waits; a script that expects
// something to become true later needs waitUntil first.
class AssertStep : public AutomationStep {
 public:
  AssertStep(Condition c, std::string message) : condition_(std::move(c)), message_(std::move(message)) {}
  StepResult Tick(AutomationContext& ctx) override {
    if (condition_.Holds(ctx)) return StepResult::Done();
    // The script's own message goes in front of the details: "menu open" gives "assertion failed:
    // menu open: expected ..., but ...". Without one, that part and its colon are left out.
    return StepResult::Fail("assertion failed: " + (message_.empty() ? "" : message_ + ": ") + "expected " +
                            condition_.Describe() + ", but " + condition_.Observe(ctx));
  }

 private:
  Condition condition_;
  std::string message_;
};

// Builds a name from the step's number counted from 1: step 7 gives "shot-007.png". Numbers above
// 999 just grow wider. Steps of one script cannot clash on default names, but running the script
// again into the same folder reuses them.
std::string DefaultName(const AutomationContext& ctx, const char* prefix, const char* ext) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s-%03d.%s", prefix, ctx.step, ext);
  return buf;
}

// The step's "file": a relative path that stays inside the output folder, or empty for the default name.
std::string OutputFile(StepArgs& a) {
  // Empty means that no name was given, so it skips the path check and the step picks a default
  // name when it runs, once its number is known.
  std::string file = a.String("file", "");
  if (!file.empty() && !IsPathInsideFolder(file)) {
    a.Error(
        "\"file\" must be a relative path inside the output folder (no \"..\", no leading \"/\", no "
        "control characters)");
  }
  return file;
}

// Waits for a first rendered frame, then saves the last one.
class ScreenshotStep : public AutomationStep {
 public:
  explicit ScreenshotStep(std::string file) : file_(std::move(file)) {}
  StepResult Tick(AutomationContext& ctx) override {
    if (ctx.world.GetTime().frameCount < 1) return StepResult::Running();
    if (!ctx.screenshot) return StepResult::Fail("screenshots are not available in this run (no renderer)");
    const auto path = ctx.OutputPath(file_.empty() ? DefaultName(ctx, "shot", "png") : file_);
    // The error code keeps create_directories from throwing. It is not looked at, because a folder
    // that could not be made shows up as a failed write just below, with the path in the message.
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (!ctx.screenshot(path)) return StepResult::Fail("could not write the screenshot " + path.string());
    Log::Info("automation: screenshot " + path.string());
    // Saving takes no frame, so another screenshot directly after this one gets the same picture;
    // a wait between them lets the world move on.
    return StepResult::Done();
  }

 private:
  std::string file_;
};

// Captures the world's state as it stands before this frame's world step and writes it as indented
// JSON, replacing an earlier file of the same name.
class DumpStep : public AutomationStep {
 public:
  DumpStep(std::string file, StateDumpOptions options) : file_(std::move(file)), options_(std::move(options)) {}
  StepResult Tick(AutomationContext& ctx) override {
    const Json state = StateDump::Capture(ctx.world, options_);
    // Capture reports failure as an "error" entry in its result, so this must be tested before a
    // file is created.
    if (state.contains("error")) return StepResult::Fail(state["error"].get<std::string>());
    const auto path = ctx.OutputPath(file_.empty() ? DefaultName(ctx, "state", "json") : file_);
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << state.dump(2) << "\n";
    // Also catches a file that could not be opened, because writing to a stream that never opened
    // leaves it in a failed state.
    if (!out) return StepResult::Fail("could not write the state dump " + path.string());
    Log::Info("automation: state " + path.string());
    return StepResult::Done();
  }

 private:
  std::string file_;
  StateDumpOptions options_;
};

class LogStep : public AutomationStep {
 public:
  LogStep(LogLevel level, std::string message) : level_(level), message_(std::move(message)) {}
  StepResult Tick(AutomationContext&) override {
    Log::Write(level_, message_);
    return StepResult::Done();
  }

 private:
  LogLevel level_;
  std::string message_;
};

// Ends the run early: the runner stops here as Finished with this exit code, even a nonzero one,
// and the steps after it do not run.
class QuitStep : public AutomationStep {
 public:
  explicit QuitStep(int code) : code_(code) {}
  StepResult Tick(AutomationContext&) override { return StepResult::Quit(code_); }

 private:
  int code_;
};

// Shared by pointerDown and pointerUp. Only the release may omit its point, which leaves
// PointerStep to use the current position.
std::unique_ptr<AutomationStep> MakePointer(StepArgs& a, bool pressed, bool needPoint) {
  auto at = a.Point("at", needPoint);
  if (!a.Ok()) return nullptr;
  return std::make_unique<PointerStep>(std::move(at), pressed);
}

// "at": a point, or "object": a path as a shorthand of {"object": path}.
std::optional<ScreenPoint> TapTarget(StepArgs& a) {
  if (a.Has("object")) {
    // Giving both is recorded as an error but does not stop the reading. Callers must check Ok()
    // before they use the result, which can be empty.
    if (a.Has("at")) a.Error("give \"at\" or \"object\", not both");
    auto path = a.RequireString("object");
    return path ? std::optional(ScreenPoint::Object(*path)) : std::nullopt;
  }
  return a.Point("at", true);
}

}  // namespace

std::map<std::string, StepFactory> BuiltinSteps() {
  std::map<std::string, StepFactory> f;
  f["pointerDown"] = [](StepArgs& a) { return MakePointer(a, true, true); };
  f["pointerMove"] = [](StepArgs& a) {
    // Moving keeps the button as it is; the step is made at parse time, so it reads the state when it runs.
    struct Move : AutomationStep {
      std::optional<ScreenPoint> at;
      StepResult Tick(AutomationContext& ctx) override {
        std::string error;
        const auto p = at->Resolve(ctx, error);
        if (!p) return StepResult::Fail(error);
        ctx.SetPointer(*p, ctx.pointerPressed);
        return StepResult::Yield();
      }
    };
    auto m = std::make_unique<Move>();
    m->at = a.Point("at", true);
    return a.Ok() ? std::unique_ptr<AutomationStep>(std::move(m)) : nullptr;
  };
  f["pointerUp"] = [](StepArgs& a) { return MakePointer(a, false, false); };
  f["drag"] = [](StepArgs& a) -> std::unique_ptr<AutomationStep> {
    auto from = a.Point("from", true);
    auto to = a.Point("to", true);
    const int frames = a.Count("frames", 10);
    // Asked only while nothing is wrong, so a value that Count has already reported does not get a
    // second message.
    if (a.Ok() && frames < 1) a.Error("\"frames\" must be at least 1");
    if (!a.Ok()) return nullptr;
    // Ok() at this point means that both required points were read, which is what permits
    // dereferencing them.
    return std::make_unique<DragStep>(*from, *to, frames);
  };
  f["tap"] = [](StepArgs& a) -> std::unique_ptr<AutomationStep> {
    auto at = TapTarget(a);
    if (!a.Ok()) return nullptr;
    return std::make_unique<TapStep>(*at);
  };
  f["key"] = [](StepArgs& a) -> std::unique_ptr<AutomationStep> {
    const auto key = a.RequireString("key");
    const int hold = a.Count("hold", 1);
    const Json* shift = a.Get("shift");
    if (shift && !shift->is_boolean()) a.Error("\"shift\" must be true or false");
    if (!a.Ok()) return nullptr;
    // Handled before the key table because it goes through its own callback as a single push, with
    // nothing to hold or shift.
    if (*key == "back") {
      if (a.Has("hold") || shift) a.Error("the back key takes neither \"hold\" nor \"shift\"");
      return a.Ok() ? std::make_unique<BackKeyStep>() : nullptr;
    }
    const auto k = KeyInput::FromName(*key);
    if (!k) a.Error("unknown key \"" + *key + "\"; known: back, " + KeyInput::NameList());
    if (a.Ok() && hold < 1) a.Error("\"hold\" must be at least 1 frame");
    if (!a.Ok()) return nullptr;
    return std::make_unique<KeyStep>(*k, hold, shift && shift->get<bool>());
  };
  f["gamepad"] = [](StepArgs& a) -> std::unique_ptr<AutomationStep> {
    const int kinds = (a.Has("button") ? 1 : 0) + (a.Has("axis") ? 1 : 0) + (a.Has("plug") ? 1 : 0);
    if (kinds != 1) {
      a.Error("give exactly one of \"button\", \"axis\" (with \"value\") or \"plug\"");
      return nullptr;
    }
    const int frames = a.Count("frames", 1);
    if (a.Ok() && frames < 1) a.Error("\"frames\" must be at least 1");
    if (a.Has("plug")) {
      const Json* plug = a.Get("plug");
      if (!plug->is_boolean()) a.Error("\"plug\" must be true or false");
      if (a.Has("frames")) a.Error("\"plug\" takes no \"frames\"");
      if (!a.Ok()) return nullptr;
      // The button, axis, value and frame count are fillers: a plug step returns on its first Tick
      // before it reads them. The axis step below likewise passes a button it never uses.
      return std::make_unique<GamepadStep>(GamepadStep::Kind::Plug, GamepadButton::A, 0, 0.f, 1, plug->get<bool>());
    }
    if (a.Has("button")) {
      const auto name = a.RequireString("button");
      const auto b = name ? GamepadInput::ButtonFromName(*name) : std::nullopt;
      if (name && !b) a.Error("unknown button \"" + *name + "\"; known: " + GamepadInput::ButtonNameList());
      if (!a.Ok()) return nullptr;
      return std::make_unique<GamepadStep>(GamepadStep::Kind::Button, *b, 0, 0.f, frames, true);
    }
    const auto axis = a.RequireString("axis");
    const auto value = a.RequireNumber("value");
    if (axis && *axis != "leftx" && *axis != "lefty") a.Error("\"axis\" must be \"leftx\" or \"lefty\"");
    // Written as a negated range so that NaN, for which every comparison is false, is refused too.
    // The checks on "seconds" and "timeout" below use the same form.
    if (value && !(*value >= -1 && *value <= 1)) a.Error("\"value\" must be from -1 to 1");
    if (!a.Ok()) return nullptr;
    return std::make_unique<GamepadStep>(GamepadStep::Kind::Axis, GamepadButton::A, *axis == "leftx" ? 0 : 1,
                                         static_cast<float>(*value), frames, true);
  };
  f["touch"] = [](StepArgs& a) -> std::unique_ptr<AutomationStep> {
    // Equal answers mean that both or neither were given, and either way it is unclear whether a
    // tap or a drag is wanted.
    if (a.Has("at") == a.Has("from")) {
      a.Error("give \"at\" (a tap) or \"from\" and \"to\" (a drag)");
      return nullptr;
    }
    if (a.Has("at")) {
      auto at = a.Point("at", true);
      if (!a.Ok()) return nullptr;
      return std::make_unique<TouchStep>(*at, std::nullopt, 1);
    }
    auto from = a.Point("from", true);
    auto to = a.Point("to", true);
    const int frames = a.Count("frames", 10);
    if (a.Ok() && frames < 1) a.Error("\"frames\" must be at least 1");
    if (!a.Ok()) return nullptr;
    return std::make_unique<TouchStep>(*from, *to, frames);
  };
  f["waitFrames"] = [](StepArgs& a) -> std::unique_ptr<AutomationStep> {
    // Checked by hand because Count falls back to 0, which is a valid wait; a forgotten "frames"
    // would otherwise pass as no wait at all.
    if (!a.Has("frames")) a.Error("missing \"frames\"");
    const int frames = a.Count("frames", 0);
    if (!a.Ok()) return nullptr;
    return std::make_unique<WaitFramesStep>(frames);
  };
  f["waitSeconds"] = [](StepArgs& a) -> std::unique_ptr<AutomationStep> {
    const auto s = a.RequireNumber("seconds");
    if (s && !(*s >= 0)) a.Error("\"seconds\" must be >= 0");
    if (!a.Ok()) return nullptr;
    return std::make_unique<WaitSecondsStep>(*s);
  };
  f["waitUntil"] = [](StepArgs& a) -> std::unique_ptr<AutomationStep> {
    auto c = Condition::Parse(a);
    // Read even when the condition was bad, so mistakes in both are reported together. The step
    // waits up to 10 seconds of game time unless told otherwise.
    const double timeout = a.Number("timeout", 10.0);
    if (!(timeout > 0)) a.Error("\"timeout\" must be > 0 seconds");
    if (!a.Ok()) return nullptr;
    return std::make_unique<WaitUntilStep>(std::move(*c), timeout);
  };
  f["assert"] = [](StepArgs& a) -> std::unique_ptr<AutomationStep> {
    auto c = Condition::Parse(a);
    std::string message = a.String("message", "");
    if (!a.Ok()) return nullptr;
    return std::make_unique<AssertStep>(std::move(*c), std::move(message));
  };
  f["screenshot"] = [](StepArgs& a) -> std::unique_ptr<AutomationStep> {
    std::string file = OutputFile(a);
    if (!a.Ok()) return nullptr;
    return std::make_unique<ScreenshotStep>(std::move(file));
  };
  f["dump"] = [](StepArgs& a) -> std::unique_ptr<AutomationStep> {
    StateDumpOptions options;
    std::string file = OutputFile(a);
    options.root = a.String("root", "");
    // A single name is treated as a list of one. An empty list is accepted too and adds nothing,
    // since all_of holds for an empty range.
    if (const Json* c = a.Get("components")) {
      if (c->is_string()) {
        options.componentFields.push_back(c->get<std::string>());
      } else if (c->is_array() && std::all_of(c->begin(), c->end(), [](const Json& e) { return e.is_string(); })) {
        for (const auto& e : *c) options.componentFields.push_back(e.get<std::string>());
      } else {
        a.Error("\"components\" must be a type name, \"*\", or a list of type names");
      }
    }
    if (!a.Ok()) return nullptr;
    return std::make_unique<DumpStep>(std::move(file), std::move(options));
  };
  f["log"] = [](StepArgs& a) -> std::unique_ptr<AutomationStep> {
    const auto message = a.RequireString("message");
    const std::string level = a.String("level", "info");
    LogLevel l = LogLevel::Info;
    if (level == "warning") {
      l = LogLevel::Warning;
    } else if (level == "error") {
      l = LogLevel::Error;
    } else if (level != "info") {
      a.Error("\"level\" must be \"info\", \"warning\" or \"error\"");
    }
    if (!a.Ok()) return nullptr;
    return std::make_unique<LogStep>(l, *message);
  };
  f["quit"] = [](StepArgs& a) -> std::unique_ptr<AutomationStep> {
    const Json* c = a.Get("code");
    int code = 0;
    if (c) {
      // The type test must come first, because get throws on a value that is not a number. A
      // fraction such as 1.5 is refused, and so is 256: POSIX systems keep only the low 8 bits of
      // an exit status, so 256 would look like 0, a success.
      if (!c->is_number_integer() || c->get<int64_t>() < 0 || c->get<int64_t>() > 255) {
        a.Error("\"code\" must be a whole number from 0 to 255");
      } else {
        code = c->get<int>();
      }
    }
    if (!a.Ok()) return nullptr;
    return std::make_unique<QuitStep>(code);
  };
  return f;
}

}  // namespace engine
