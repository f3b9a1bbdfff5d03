/*
 * Turns the words of the command line into one AppOptions value, or into a single sentence saying
 * what is wrong with them. ParseAppOptions first scans the raw words for help, version and misused
 * flags, then lets CLI11 split the line into options and command words. CLI11 delivers the valued
 * options as plain text; CheckValues converts and range-checks them one at a time in line order,
 * and Explain rewords CLI11's own errors. Command words and combinations of options are judged
 * last, once the values are in place. The limits checked here are also written out by hand in the
 * usage text, so the two have to change together.
 */
#include "app/AppOptions.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

#include "engine/core/JsonText.h"
#include "engine/core/SafeNames.h"
#include "game/ui/screen_fit/SafeAreaSimulation.h"

namespace vantora_app {
namespace {

// The whole string must be the number: from_chars stops at the first character it cannot use, so
// "12px" parses 12 but leaves the end pointer short and fails. Empty text, a leading space or "+",
// and values beyond 64 bits fail too.
bool ParseInt(const std::string& s, int64_t& out) {
  const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// stod throws on text that is no number or is out of range, and stops early at trailing text:
// "1.5s" uses 3 of 4 characters and is refused, though `out` already holds 1.5. It also accepts
// "inf" and "nan", which the isfinite test turns away.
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

// 2 to the power 40, which is 1099511627776; the error sentence prints this constant, so it
// follows a change here.
constexpr int64_t kMaxFrames = int64_t{1} << 40;
constexpr double kMaxSeconds = 1e9;
constexpr double kMinFixedStep = 1e-4;

}  // namespace

// Starting from a std::string is what lets + join the parts; two string literals cannot be added.
std::string AppVersion() { return std::string("vantora ") + VANTORA_VERSION; }

// The pieces are adjacent literals joined into one string, so each printed line needs its own \n.
std::string AppUsage() {
  // "Usage:" and "or:" lines are what help2man turns into the man page's synopsis.
  return "Usage: vantora [options]\n"
         "   or: vantora --puzzle PACK/PUZZLE [--difficulty N] [options]\n"
         "   or: vantora [--data-dir DIR] prefs dump\n"
         "   or: vantora [--data-dir DIR] notifications\n"
         "   or: vantora [--data-dir DIR] import [--difficulty N] FILE...\n"
         "prefs dump prints the preference store; notifications, what is scheduled to bring the player back;\n"
         "import makes puzzles of your own pictures (PNG, JPEG or WebP; difficulty 0, 1 or 2, default 1).\n"
         "Options:\n"
         "  --headless            no window (offscreen rendering); automatic without a display\n"
         "  --data-dir DIR        where everything is written (default: the per-user data folder)\n"
         "  --frames N            quit after N frames\n"
         "  --seconds S           quit after S seconds of game time\n"
         "  --fixed-step S        frame step in seconds, 0.0001 to 1 (default 1/60 when headless)\n"
         "  --draw-every-frame    in a window, draw every frame even when nothing changed (for measuring)\n"
         "  --seed N              seed of the shared random generator, for a repeatable run (default: the clock)\n"
         "  --script FILE         run an automation script (docs/AUTOMATION.md)\n"
         "  --screenshot-dir DIR  where the script's screenshots and dumps go (default: DATA/screenshots)\n"
         "  --lang xx             interface language: en ru de fr es pt it pl uk tr ja ko zh\n"
         "  --reduced-motion      calmer screens for this run (the large motions shortened or left out)\n"
         "  --content-server URL  where packs not shipped with the game come from\n"
         "                        (default: the local content server, http://127.0.0.1:8765)\n"
         "  --chosen-picture FILE a headless run's file chooser answers with FILE (scripts of \"My pictures\")\n"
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

namespace {

// Options that take no value; CLI11 would read "--headless=yes" as a value for them.
constexpr const char* kFlags[] = {"--headless", "--draw-every-frame", "--demo", "--ui-showcase", "--version"};

// Our sentences for what CLI11 found wrong with the line's shape.
std::string Explain(const CLI::ParseError& e) {
  const std::string what = e.what();
  // CLI11 puts the option's name before a colon here, so the text up to it becomes "--frames needs
  // a value". Text that does not begin with "--" falls through and is returned whole.
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&e)) {
    const size_t colon = what.find(':');
    if (colon != std::string::npos && what.rfind("--", 0) == 0) return what.substr(0, colon) + " needs a value";
  }
  // CLI11 lists the unexpected words after ": ", separated by spaces. Only the first is named: a
  // list of "--foo --bar" gives "unknown option --foo".
  if (dynamic_cast<const CLI::ExtrasError*>(&e)) {
    const size_t colon = what.find(": ");
    std::string extra = colon == std::string::npos ? what : what.substr(colon + 2);
    extra = extra.substr(0, extra.find(' '));
    return "unknown option " + extra;
  }
  return what;
}

// The checks of each value, with the line's own sentences; empty when it is fine.
std::string CheckValues(const std::map<std::string, std::string>& given, AppOptions& o) {
  // Values are written into `o` as they pass, so after an error `o` may be partly filled; the
  // caller then drops it.
  for (const auto& [arg, v] : given) {
    if (arg == "--window-size") {
      // "1080x1920" splits at index 4 into "1080" and "1920". A second "x" stays in the right-hand
      // part, where ParseInt refuses it.
      const auto x = v.find('x');
      int64_t w = 0, h = 0;
      if (x == std::string::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) || w < 16 || h < 16 ||
          w > 8192 || h > 8192)
        return "--window-size needs WIDTHxHEIGHT in pixels (16 to 8192), not \"" + v + "\"";
      o.windowSize = std::make_pair(static_cast<int>(w), static_cast<int>(h));
    } else if (arg == "--puzzle") {
      // This finds the first slash, so any further one ends up in the puzzle part and is caught by
      // the path check below.
      const auto slash = v.find('/');
      if (slash == std::string::npos || slash == 0 || slash + 1 == v.size())
        return "--puzzle needs <packUID>/<puzzleUID>, not \"" + engine::EscapeForLog(v) + "\"";
      // The pack UID names a bundle file: one file name, never a way out of the bundle folder.
      if (!engine::IsSinglePathComponent(v.substr(0, slash)) || !engine::IsSinglePathComponent(v.substr(slash + 1)))
        return "--puzzle needs a plain <packUID>/<puzzleUID> (no \"..\", no further \"/\"), not \"" +
               engine::EscapeForLog(v) + "\"";
      o.puzzle = v;
    } else if (arg == "--difficulty") {
      // Compared and stored as text, so "01" is refused although it is a number.
      if (v != "0" && v != "1" && v != "2") return "--difficulty needs 0, 1 or 2";
      o.difficulty = v;
    } else if (arg == "--data-dir") {
      if (v.empty()) return "--data-dir needs a folder";
      o.dataDir = v;
    } else if (arg == "--frames") {
      int64_t n = 0;
      // A number too large for 64 bits already fails in ParseInt and gets this sentence; one that
      // fits but exceeds kMaxFrames gets the next.
      if (!ParseInt(v, n) || n < 0) return "--frames needs a whole number >= 0, not \"" + v + "\"";
      if (n > kMaxFrames)
        return "--frames needs a whole number up to " + std::to_string(kMaxFrames) + ", not \"" + v + "\"";
      // Zero is a real limit: GameSession::Frame tests it before doing any work, so the run ends
      // with no frame counted.
      o.frames = n;
    } else if (arg == "--seconds") {
      double sec = 0;
      if (!ParseDouble(v, sec) || sec < 0) return "--seconds needs a number >= 0, not \"" + v + "\"";
      if (sec > kMaxSeconds) return "--seconds needs a number up to 1e9, not \"" + v + "\"";
      o.seconds = sec;
    } else if (arg == "--fixed-step") {
      double sec = 0;
      // A step that rounds to nothing as a float would stop time.
      if (!ParseDouble(v, sec) || sec < kMinFixedStep || sec > 1)
        return "--fixed-step needs seconds from 0.0001 to 1, not \"" + v + "\"";
      // The range was checked as a double, so the value is well within what a float can hold.
      o.fixedStep = static_cast<float>(sec);
    } else if (arg == "--seed") {
      // Read into 64 bits so that 4294967296 is seen as too large instead of wrapping round to 0.
      int64_t n = 0;
      if (!ParseInt(v, n) || n < 0 || n > UINT32_MAX)
        return "--seed needs a whole number from 0 to 4294967295, not \"" + v + "\"";
      o.seed = static_cast<uint32_t>(n);
    } else if (arg == "--script") {
      // Whether the script loads is found out in StartGame, which gives exit code 2 if it does
      // not.
      o.script = v;
    } else if (arg == "--screenshot-dir") {
      o.screenshotDir = v;
    } else if (arg == "--lang") {
      // Only the length is checked, not whether the language is one the usage text lists.
      if (v.size() < 2 || v.size() > 8) return "--lang needs a language code such as \"en\"";
      o.lang = v;
    } else if (arg == "--reduced-motion") {
      o.reducedMotion = true;
    } else if (arg == "--collector") {
      o.collectorUrl = v;
    } else if (arg == "--ad-fill") {
      if (v != "always" && v != "fail" && v != "never")
        return "--ad-fill needs always, fail or never, not \"" + v + "\"";
      o.adFill = v;
    } else if (arg == "--ad-load-delay") {
      double sec = 0;
      if (!ParseDouble(v, sec) || sec < 0 || sec > 3600)
        return "--ad-load-delay needs seconds in [0, 3600], not \"" + v + "\"";
      o.adLoadSeconds = static_cast<float>(sec);
    } else if (arg == "--safe-area") {
      // Parsed only to check it: the text itself is stored, and StartGame parses it again for the
      // context.
      Vantora::SafeAreaInsets insets;
      if (!Vantora::SafeAreaSimulation::Parse(v, insets))
        return "--safe-area needs TOP or LEFT,BOTTOM,RIGHT,TOP in pixels (0 to 4096), not \"" + v + "\"";
      o.safeArea = v;
    } else if (arg == "--content-server") {
      if (v.rfind("http://", 0) != 0 && v.rfind("https://", 0) != 0)
        return "--content-server needs an http:// or https:// address, not \"" + v + "\"";
      o.contentServer = v;
    } else if (arg == "--chosen-picture") {
      if (v.empty()) return "--chosen-picture needs a file";
      // A relative path is tied to the current folder now, so it means the same file even if the
      // folder changes later.
      o.chosenPicture = std::filesystem::absolute(v);
    }
  }
  return {};
}

}  // namespace

// `args` must leave out the program's own name, which would be taken for a command word. On
// failure the result is empty and `error` holds the sentence; on success `error` is left
// untouched.
std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args, std::string& error) {
  AppOptions o;
  // Asking for help or the version answers at once, whatever else the line holds.
  const auto end = std::find(args.begin(), args.end(), "--");
  bool help = false, version = false;
  for (auto it = args.begin(); it != end; ++it) {
    help = help || *it == "--help" || *it == "-h";
    version = version || *it == "--version";
    for (const char* flag : kFlags) {
      if (it->rfind(std::string(flag) + "=", 0) == 0)
        return error = std::string(flag) + " takes no value", std::nullopt;
    }
    // An empty folder given inline would read as no value at all.
    if (*it == "--data-dir=") return error = "--data-dir needs a folder", std::nullopt;
  }
  // Tested before the version, so a line with both prints the help.
  if (help) {
    o.command = AppOptions::Command::Help;
    return o;
  }
  if (version) {
    o.command = AppOptions::Command::Version;
    return o;
  }

  CLI::App app("", "vantora");
  // Called without a name, this removes CLI11's built-in help option; help was answered above.
  app.set_help_flag();
  // The values are checked below, in the order given, with sentences of our own.
  static constexpr const char* kValued[] = {
      "--window-size", "--puzzle",        "--difficulty", "--data-dir",       "--frames",        "--seconds",
      "--fixed-step",  "--seed",          "--script",     "--screenshot-dir", "--lang",          "--collector",
      "--ad-fill",     "--ad-load-delay", "--safe-area",  "--content-server", "--chosen-picture"};
  // CLI11 keeps references to these strings and writes to them while parsing. A std::map does not
  // move its entries when others are added, so the references hold while the loop fills it.
  std::map<std::string, std::string> values;
  std::map<std::string, CLI::Option*> valued;
  for (const char* name : kValued) {
    // A repeated option is no error, the last one counts: "--seed 1 --seed 2" gives 2.
    valued[name] = app.add_option(name, values[name])->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  }
  app.add_flag("--headless", o.headless);
  app.add_flag("--draw-every-frame", o.drawEveryFrame);
  app.add_flag("--demo", o.demo);
  app.add_flag("--ui-showcase", o.uiShowcase);
  std::vector<std::string> positional;
  app.add_option("command", positional);
  try {
    // CLI11's parse of a vector expects the words in reverse order and consumes them, hence a
    // reversed copy.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    app.parse(reversed);
  } catch (const CLI::ParseError& e) {
    error = Explain(e);
    return std::nullopt;
  }
  // Only options present on the line go in, so the others keep the defaults of AppOptions.
  std::map<std::string, std::string> given;
  for (const auto& [name, option] : valued)
    if (option->count() > 0) given[name] = values[name];
  // In the order of the line, so the first bad value is the one reported.
  std::vector<std::pair<size_t, std::string>> order;
  for (const auto& [name, value] : given) {
    // Becomes the index of the option's first appearance, as "--seed" or "--seed=5". For "--seed x
    // --frames y" that is 0 and 2, so the seed is reported, though the map lists frames first.
    size_t at = 0;
    while (at < args.size() && args[at] != name && args[at].rfind(name + "=", 0) != 0) ++at;
    order.emplace_back(at, name);
  }
  std::sort(order.begin(), order.end());
  for (const auto& [at, name] : order) {
    // One entry per call, since a map with all of them would be walked by name and lose the line's
    // order.
    if (std::string bad = CheckValues({{name, given[name]}}, o); !bad.empty())
      return error = std::move(bad), std::nullopt;
  }

  if (!positional.empty()) {
    // The word count must match exactly: "prefs" alone or "prefs dump now" ends as an unknown
    // command.
    if (positional.size() == 2 && positional[0] == "prefs" && positional[1] == "dump") {
      o.command = AppOptions::Command::PrefsDump;
    } else if (positional.size() == 1 && positional[0] == "notifications") {
      o.command = AppOptions::Command::Notifications;
    } else if (positional[0] == "import") {
      if (positional.size() == 1) return error = "import needs at least one picture file", std::nullopt;
      o.command = AppOptions::Command::Import;
      // The first word is the command itself; "import a.png b.png" leaves two files.
      o.importFiles.assign(positional.begin() + 1, positional.end());
    } else {
      std::string cmd;
      for (const auto& p : positional) cmd += (cmd.empty() ? "" : " ") + p;
      error = "unknown command \"" + cmd + "\" (the commands are \"prefs dump\", \"notifications\" and \"import\")";
      return std::nullopt;
    }
  }
  // An import takes the difficulty of the puzzles it makes.
  if (o.difficulty && !o.puzzle && o.command != AppOptions::Command::Import)
    return error = "--difficulty needs --puzzle PACK/PUZZLE", std::nullopt;
  // StartGame replaces the script with the demo's own, so a given one would be silently ignored.
  if (o.demo && o.script) return error = "--demo runs its own script; drop --script", std::nullopt;
  // The showcase is built instead of the start-up scene, so the demo script would have no game to
  // play.
  if (o.demo && o.uiShowcase) return error = "--demo plays the game; drop --ui-showcase", std::nullopt;
  return o;
}

}  // namespace vantora_app
