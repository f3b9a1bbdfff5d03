#include "app/AppOptions.h"

#include <charconv>
#include <cmath>

#include "game/ui/SafeAreaSimulation.h"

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

std::string AppVersion() { return std::string("vantora ") + VANTORA_VERSION; }

std::string AppUsage() {
  return "usage: vantora [options]\n"
         "       vantora --puzzle PACK/PUZZLE [--difficulty N] [options]\n"
         "       vantora [--data-dir DIR] prefs dump\n"
         "       vantora [--data-dir DIR] notifications   what is scheduled to bring the player back\n"
         "options:\n"
         "  --headless            no window (offscreen rendering); automatic without a display\n"
         "  --data-dir DIR        where everything is written (default: the per-user data folder)\n"
         "  --frames N            quit after N frames\n"
         "  --seconds S           quit after S seconds of game time\n"
         "  --fixed-step S        frame step in seconds, 0.0001 to 1 (default 1/60 when headless)\n"
         "  --seed N              seed of the shared random generator, for a repeatable run (default: the clock)\n"
         "  --script FILE         run an automation script (docs/AUTOMATION.md)\n"
         "  --screenshot-dir DIR  where the script's screenshots and dumps go (default: DATA/screenshots)\n"
         "  --lang xx             interface language: en ru de fr es pt it pl uk tr ja ko zh\n"
         "  --reduced-motion      calmer screens for this run (the large motions shortened or left out)\n"
         "  --content-server URL  where packs not shipped with the game come from\n"
         "                        (default: the local content server, http://127.0.0.1:8765)\n"
         "  --demo                play the short scripted demo and print where its screenshots went\n"
         "  --puzzle PACK/PUZZLE  straight into one puzzle of the packaged content\n"
         "  --difficulty N        that puzzle's difficulty: 0, 1 or 2 (default 0)\n"
         "  --ui-showcase         open the screen of every interface widget instead of the game\n"
         "  --window-size WxH     window (or headless frame) size in pixels, e.g. 1080x1920\n"
         "  --collector URL       send analytics events there (https, or http to this machine)\n"
         "  --ad-fill MODE        the house video ad: always (default), fail (to display) or never (fills)\n"
         "  --ad-load-delay S     seconds before a house video ad is ready (default 2)\n"
         "  --safe-area T|L,B,R,T simulate a notch: pixels kept clear at the top (or each side)\n"
         "  --help                this text\n"
         "  --version             the version\n"
         "keys in a window: F11 fullscreen on and off, Escape back\n"
         "folders: data in $XDG_DATA_HOME/vantora, downloads in $XDG_CACHE_HOME/vantora, the log in\n"
         "  $XDG_STATE_HOME/vantora (each defaulting under ~); --data-dir puts all of them in DIR\n";
}

std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args, std::string& error) {
  AppOptions o;
  std::vector<std::string> positional;
  bool help = false, version = false;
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
    } else if (arg == "--ui-showcase") {
      if (!flag()) return std::nullopt;
      o.uiShowcase = true;
    } else if (arg == "--window-size") {
      if (!value(v)) return std::nullopt;
      const auto x = v.find('x');
      int64_t w = 0, h = 0;
      if (x == std::string::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) || w < 16 || h < 16 ||
          w > 8192 || h > 8192)
        return error = "--window-size needs WIDTHxHEIGHT in pixels (16 to 8192), not \"" + v + "\"", std::nullopt;
      o.windowSize = std::make_pair(static_cast<int>(w), static_cast<int>(h));
    } else if (arg == "--help" || arg == "-h") {
      help = true;
    } else if (arg == "--version") {
      if (!flag()) return std::nullopt;
      version = true;
    } else if (arg == "--puzzle" || arg == "--difficulty") {
      if (inlineValue) return error = arg + " takes its value as the next argument", std::nullopt;
      if (!value(v)) return std::nullopt;
      (arg == "--puzzle" ? o.puzzle : o.difficulty) = v;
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
    } else if (arg == "--reduced-motion") {
      o.reducedMotion = true;
    } else if (arg == "--collector") {
      if (!value(v)) return std::nullopt;
      o.collectorUrl = v;
    } else if (arg == "--ad-fill") {
      if (!value(v)) return std::nullopt;
      if (v != "always" && v != "fail" && v != "never")
        return error = "--ad-fill needs always, fail or never, not \"" + v + "\"", std::nullopt;
      o.adFill = v;
    } else if (arg == "--ad-load-delay") {
      double s = 0;
      if (!value(v)) return std::nullopt;
      if (!ParseDouble(v, s) || s < 0 || s > 3600)
        return error = "--ad-load-delay needs seconds in [0, 3600], not \"" + v + "\"", std::nullopt;
      o.adLoadSeconds = static_cast<float>(s);
    } else if (arg == "--safe-area") {
      if (!value(v)) return std::nullopt;
      Vantora::SafeAreaInsets insets;
      if (!Vantora::SafeAreaSimulation::Parse(v, insets))
        return error = "--safe-area needs TOP or LEFT,BOTTOM,RIGHT,TOP in pixels (0 to 4096), not \"" + v + "\"",
               std::nullopt;
      o.safeArea = v;
    } else if (arg == "--content-server") {
      if (!value(v)) return std::nullopt;
      if (v.rfind("http://", 0) != 0 && v.rfind("https://", 0) != 0)
        return error = "--content-server needs an http:// or https:// address, not \"" + v + "\"", std::nullopt;
      o.contentServer = v;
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
    } else if (positional.size() == 1 && positional[0] == "notifications") {
      o.command = AppOptions::Command::Notifications;
    } else {
      std::string cmd;
      for (const auto& p : positional) cmd += (cmd.empty() ? "" : " ") + p;
      error = "unknown command \"" + cmd + "\" (the commands are \"prefs dump\" and \"notifications\")";
      return std::nullopt;
    }
  }
  // Asking for help or the version answers at once, whatever else the line holds.
  if (help) {
    o.command = AppOptions::Command::Help;
    return o;
  }
  if (version) {
    o.command = AppOptions::Command::Version;
    return o;
  }
  if (o.demo && o.script) return error = "--demo runs its own script; drop --script", std::nullopt;
  if (o.demo && o.uiShowcase) return error = "--demo plays the game; drop --ui-showcase", std::nullopt;
  return o;
}

}  // namespace vantora_app
