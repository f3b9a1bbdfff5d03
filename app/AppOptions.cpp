#include "app/AppOptions.h"

#include <charconv>
#include <cmath>

namespace vantora_app {
namespace {

bool ParseInt(const std::string& s, int64_t& out) {
  const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool ParseDouble(const std::string& s, double& out) {
  if (s.empty()) return false;
  size_t used = 0;
  try {
    out = std::stod(s, &used);
  } catch (...) {
    return false;
  }
  return used == s.size() && std::isfinite(out);
}

constexpr int64_t kMaxFrames = int64_t{1} << 40;
constexpr double kMaxSeconds = 1e9;
constexpr double kMinFixedStep = 1e-4;

}  // namespace

std::string AppUsage() {
  return "usage: vantora [options]\n"
         "       vantora [--data-dir DIR] prefs dump\n"
         "options:\n"
         "  --headless            no window (offscreen rendering); automatic without a display\n"
         "  --data-dir DIR        where everything is written (default: the per-user data folder)\n"
         "  --frames N            quit after N frames\n"
         "  --seconds S           quit after S seconds of game time\n"
         "  --fixed-step S        frame step in seconds, 0.0001 to 1 (default 1/60 when headless)\n"
         "  --seed N              seed of the shared random generator, for a repeatable run (default: the clock)\n"
         "  --script FILE         run an automation script (docs/AUTOMATION.md)\n"
         "  --screenshot-dir DIR  where the script's screenshots and dumps go (default: DATA/screenshots)\n"
         "  --lang xx             interface language\n"
         "  --demo                play the short scripted demo and print where its screenshots went\n"
         "  --help                this text\n";
}

std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args, std::string& error) {
  AppOptions o;
  std::vector<std::string> positional;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::optional<std::string> inlineValue;
    if (arg.rfind("--", 0) == 0) {
      if (const auto eq = arg.find('='); eq != std::string::npos) {
        inlineValue = arg.substr(eq + 1);
        arg = arg.substr(0, eq);
      }
    }
    auto value = [&](std::string& out) {
      if (inlineValue) {
        out = *inlineValue;
        return true;
      }
      if (i + 1 >= args.size()) {
        error = arg + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    auto flag = [&] {
      if (inlineValue) error = arg + " takes no value";
      return !inlineValue;
    };
    std::string v;
    if (arg == "--headless") {
      if (!flag()) return std::nullopt;
      o.headless = true;
    } else if (arg == "--demo") {
      if (!flag()) return std::nullopt;
      o.demo = true;
    } else if (arg == "--help" || arg == "-h") {
      o.command = AppOptions::Command::Help;
    } else if (arg == "--data-dir") {
      if (!value(v)) return std::nullopt;
      if (v.empty()) return error = "--data-dir needs a folder", std::nullopt;
      o.dataDir = v;
    } else if (arg == "--frames") {
      int64_t n = 0;
      if (!value(v)) return std::nullopt;
      if (!ParseInt(v, n) || n < 0)
        return error = "--frames needs a whole number >= 0, not \"" + v + "\"", std::nullopt;
      if (n > kMaxFrames)
        return error = "--frames needs a whole number up to " + std::to_string(kMaxFrames) + ", not \"" + v + "\"",
               std::nullopt;
      o.frames = n;
    } else if (arg == "--seconds") {
      double s = 0;
      if (!value(v)) return std::nullopt;
      if (!ParseDouble(v, s) || s < 0) return error = "--seconds needs a number >= 0, not \"" + v + "\"", std::nullopt;
      if (s > kMaxSeconds) return error = "--seconds needs a number up to 1e9, not \"" + v + "\"", std::nullopt;
      o.seconds = s;
    } else if (arg == "--fixed-step") {
      double s = 0;
      if (!value(v)) return std::nullopt;
      // A step that rounds to nothing as a float would stop time.
      if (!ParseDouble(v, s) || s < kMinFixedStep || s > 1) {
        return error = "--fixed-step needs seconds from 0.0001 to 1, not \"" + v + "\"", std::nullopt;
      }
      o.fixedStep = static_cast<float>(s);
    } else if (arg == "--seed") {
      int64_t n = 0;
      if (!value(v)) return std::nullopt;
      if (!ParseInt(v, n) || n < 0 || n > UINT32_MAX)
        return error = "--seed needs a whole number from 0 to 4294967295, not \"" + v + "\"", std::nullopt;
      o.seed = static_cast<uint32_t>(n);
    } else if (arg == "--script") {
      if (!value(v)) return std::nullopt;
      o.script = v;
    } else if (arg == "--screenshot-dir") {
      if (!value(v)) return std::nullopt;
      o.screenshotDir = v;
    } else if (arg == "--lang") {
      if (!value(v)) return std::nullopt;
      if (v.size() < 2 || v.size() > 8) return error = "--lang needs a language code such as \"en\"", std::nullopt;
      o.lang = v;
    } else if (arg.rfind("-", 0) == 0) {
      error = "unknown option " + arg;
      return std::nullopt;
    } else {
      positional.push_back(arg);
    }
  }
  if (!positional.empty()) {
    if (positional.size() == 2 && positional[0] == "prefs" && positional[1] == "dump") {
      o.command = AppOptions::Command::PrefsDump;
    } else {
      std::string cmd;
      for (const auto& p : positional) cmd += (cmd.empty() ? "" : " ") + p;
      error = "unknown command \"" + cmd + "\" (the one command is \"prefs dump\")";
      return std::nullopt;
    }
  }
  if (o.demo && o.script) return error = "--demo runs its own script; drop --script", std::nullopt;
  return o;
}

}  // namespace vantora_app
