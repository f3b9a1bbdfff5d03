/*
 * Pins down how the command line is read: which lines are accepted, what they set, and what the
 * error says when one is refused. The tests go through Parse, which takes the arguments without a
 * program name and gives an empty optional for a refused line. Most accepted lines are checked
 * field by field, while refused ones are matched against part of their message. The last test
 * compares the help text with the documents in the source tree, so it needs that tree when it
 * runs.
 */
#include <gtest/gtest.h>

#include "app/AppOptions.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace vantora_app {
namespace {

// Lets tests that expect success leave the error out. The caller's string is overwritten on each
// call, on success too, so a message from an earlier call can't linger.
std::optional<AppOptions> Parse(std::vector<std::string> args, std::string* errorOut = nullptr) {
  std::string error;
  auto o = ParseAppOptions(args, error);
  if (errorOut) *errorOut = error;
  return o;
}

TEST(AppOptions, ReadsEveryOption) {
  // Mixes both spellings of a value: a separate argument, and one joined by "=" as in
  // "--seconds=2.5".
  const auto o = Parse({"--headless", "--data-dir", "/tmp/d", "--frames", "120", "--seconds=2.5", "--fixed-step",
                        "0.02", "--script", "s.json", "--screenshot-dir", "shots", "--lang", "ru", "--content-server",
                        "https://content.example:8443"});
  // An assertion rather than an expectation: it ends the test here, because reading an empty
  // optional below would be undefined.
  ASSERT_TRUE(o);
  EXPECT_EQ(o->command, AppOptions::Command::Run);
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(*o->dataDir, "/tmp/d");
  EXPECT_EQ(*o->frames, 120);
  EXPECT_DOUBLE_EQ(*o->seconds, 2.5);
  EXPECT_FLOAT_EQ(*o->fixedStep, 0.02f);
  EXPECT_EQ(*o->script, "s.json");
  EXPECT_EQ(*o->screenshotDir, "shots");
  EXPECT_EQ(o->lang, "ru");
  EXPECT_EQ(o->contentServer, "https://content.example:8443");
}

// The bounds themselves are accepted.
TEST(AppOptions, RangeEndsAreAccepted) {
  // 1099511627776 is 2 to the 40th, and 4294967295 is the largest unsigned 32-bit number. The
  // table of bad command lines tries the value one above each.
  auto o = Parse({"--fixed-step", "0.0001", "--frames", "1099511627776", "--seconds", "1e9", "--seed", "4294967295"});
  ASSERT_TRUE(o);
  EXPECT_FLOAT_EQ(*o->fixedStep, 0.0001f);
  EXPECT_GT(*o->fixedStep, 0.f);
  EXPECT_EQ(*o->frames, int64_t{1} << 40);
  EXPECT_DOUBLE_EQ(*o->seconds, 1e9);
  EXPECT_EQ(*o->seed, 4294967295u);
  o = Parse({"--fixed-step", "1", "--seed", "0"});
  ASSERT_TRUE(o);
  EXPECT_EQ(*o->seed, 0u);
  // Seed 0 is a value like any other, so a missing seed has to be told apart by the empty
  // optional, not by zero.
  EXPECT_FALSE(Parse({})->seed.has_value());
}

TEST(AppOptions, PrefsDumpTakesOptionsOnEitherSide) {
  // The same options and command in both orders must give the same result.
  for (const auto& args : {std::vector<std::string>{"--data-dir", "D", "prefs", "dump"},
                           std::vector<std::string>{"prefs", "dump", "--data-dir", "D"}}) {
    const auto o = Parse(args);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->command, AppOptions::Command::PrefsDump);
    EXPECT_EQ(*o->dataDir, "D");
  }
}

TEST(AppOptions, ShowcaseAndWindowSize) {
  const auto o = Parse({"--ui-showcase", "--window-size", "1080x1920"});
  ASSERT_TRUE(o);
  EXPECT_TRUE(o->uiShowcase);
  ASSERT_TRUE(o->windowSize);
  // The pair holds the width first, then the height.
  EXPECT_EQ(o->windowSize->first, 1080);
  EXPECT_EQ(o->windowSize->second, 1920);
}

TEST(AppOptions, ServiceSwitchesAndTheNotificationsCommand) {
  // The command comes last here, after options in both spellings, and must still be recognised.
  const auto o =
      Parse({"--collector", "http://127.0.0.1:9/events", "--ad-fill=never", "--ad-load-delay", "0.5", "notifications"});
  ASSERT_TRUE(o);
  EXPECT_EQ(o->command, AppOptions::Command::Notifications);
  EXPECT_EQ(*o->collectorUrl, "http://127.0.0.1:9/events");
  EXPECT_EQ(*o->adFill, "never");
  EXPECT_FLOAT_EQ(*o->adLoadSeconds, 0.5f);
  // Without the switches all three stay unset, so a caller can tell "not given" from a given
  // value.
  const auto plain = Parse({});
  ASSERT_TRUE(plain);
  EXPECT_FALSE(plain->collectorUrl || plain->adFill || plain->adLoadSeconds);
}

// A refused command line with a piece of the message it must produce. A piece is enough, so
// several cases give only the start of a longer message.
struct BadCase {
  std::vector<std::string> args;
  const char* error;
};

TEST(AppOptions, BadCommandLinesSayWhatIsWrong) {
  // Many cases sit just past a limit: 0.0000999 and 1.0001 around the fixed step's range,
  // 1099511627777 one above the most frames. The limit and the format have separate messages: a
  // frame count too long for 64 bits is told it needs a whole number, not that it is over the
  // limit. "nan", "inf" and "1e999" check that values a number parser may accept or overflow on
  // are refused as well.
  const BadCase cases[] = {
      {{"--frames"}, "--frames needs a value"},
      {{"--frames", "ten"}, "--frames needs a whole number >= 0, not \"ten\""},
      {{"--frames", "-3"}, "--frames needs a whole number >= 0, not \"-3\""},
      {{"--seconds", "1s"}, "--seconds needs a number >= 0, not \"1s\""},
      {{"--fixed-step", "0"}, "--fixed-step needs seconds from 0.0001 to 1, not \"0\""},
      {{"--fixed-step", "nan"}, "--fixed-step needs seconds from 0.0001 to 1"},
      {{"--fixed-step", "1e-50"}, "--fixed-step needs seconds from 0.0001 to 1, not \"1e-50\""},
      {{"--fixed-step", "0.0000999"}, "--fixed-step needs seconds from 0.0001 to 1"},
      {{"--fixed-step", "1.0001"}, "--fixed-step needs seconds from 0.0001 to 1"},
      {{"--frames", "1099511627777"}, "--frames needs a whole number up to 1099511627776"},
      {{"--frames", "99999999999999999999999"}, "--frames needs a whole number >= 0"},
      {{"--seconds", "1e999"}, "--seconds needs a number >= 0"},
      {{"--seconds", "1000000001"}, "--seconds needs a number up to 1e9"},
      {{"--seconds", "inf"}, "--seconds needs a number >= 0"},
      {{"--seed", "-1"}, "--seed needs a whole number from 0 to 4294967295, not \"-1\""},
      {{"--seed", "4294967296"}, "--seed needs a whole number from 0 to 4294967295"},
      {{"--seed", "x"}, "--seed needs a whole number"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--data-dir="}, "--data-dir needs a folder"},
      {{"--window"}, "unknown option --window"},
      {{"--safe-area", "top"}, "--safe-area needs TOP or LEFT,BOTTOM,RIGHT,TOP in pixels (0 to 4096), not \"top\""},
      {{"--safe-area", "1,2,3"}, "--safe-area needs TOP or LEFT,BOTTOM,RIGHT,TOP"},
      {{"--safe-area", "5000"}, "--safe-area needs TOP or LEFT,BOTTOM,RIGHT,TOP"},
      {{"prefs"}, "unknown command \"prefs\""},
      {{"prefs", "show"}, "unknown command \"prefs show\""},
      {{"--demo", "--script", "a.json"}, "--demo runs its own script"},
      {{"--window-size", "1080"}, "--window-size needs WIDTHxHEIGHT in pixels (16 to 8192), not \"1080\""},
      {{"--window-size", "10x1920"}, "--window-size needs WIDTHxHEIGHT"},
      {{"--window-size", "1080x1920x3"}, "--window-size needs WIDTHxHEIGHT"},
      {{"--demo", "--ui-showcase"}, "--demo plays the game; drop --ui-showcase"},
      {{"--ad-fill", "sometimes"}, "--ad-fill needs always, fail or never, not \"sometimes\""},
      {{"--ad-load-delay", "-1"}, "--ad-load-delay needs seconds in [0, 3600], not \"-1\""},
      {{"--collector"}, "--collector needs a value"},
      {{"notifications", "now"}, "unknown command \"notifications now\""},
      {{"--content-server", "file:///srv"}, "--content-server needs an http:// or https:// address"},
      {{"--content-server"}, "--content-server needs a value"},
      {{"--puzzle", "fox"}, "--puzzle needs <packUID>/<puzzleUID>, not \"fox\""},
      {{"--puzzle", "../x"}, "--puzzle needs a plain <packUID>/<puzzleUID>"},
      {{"--puzzle", "p/x", "--difficulty", "3"}, "--difficulty needs 0, 1 or 2"},
      {{"--difficulty", "2"}, "--difficulty needs --puzzle"},
      {{"import"}, "import needs at least one picture file"},
      {{"import", "--difficulty", "3", "a.png"}, "--difficulty needs 0, 1 or 2"},
  };
  for (const auto& c : cases) {
    std::string error;
    // The label prints the first argument, so each case needs at least one.
    EXPECT_FALSE(Parse(c.args, &error)) << c.args[0];
    EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error;
  }
}

TEST(AppOptions, HelpAndVersionAnswerWhateverElseTheLineHolds) {
  struct Case {
    std::vector<std::string> args;
    AppOptions::Command command;
  };
  // Help wins over version even when it comes second, and both win over a command or another
  // option on the same line.
  const Case cases[] = {
      {{"--help"}, AppOptions::Command::Help},
      {{"-h", "--headless"}, AppOptions::Command::Help},
      {{"--version"}, AppOptions::Command::Version},
      {{"--version", "--help"}, AppOptions::Command::Help},
      {{"prefs", "dump", "--version"}, AppOptions::Command::Version},
      {{"--puzzle", "p/q", "--help"}, AppOptions::Command::Help},
  };
  for (const auto& c : cases) {
    const auto o = Parse(c.args);
    ASSERT_TRUE(o) << c.args[0];
    EXPECT_EQ(o->command, c.command) << c.args.size() << " args from " << c.args[0];
  }
  std::string error;
  // Asking for the version does not excuse a malformed switch: with a value attached, the line is
  // refused.
  EXPECT_FALSE(Parse({"--version=1"}, &error));
  EXPECT_NE(error.find("--version takes no value"), std::string::npos) << error;
  // Compared with the build's own version macro, so a new version needs no change here.
  EXPECT_EQ(AppVersion(), std::string("vantora ") + VANTORA_VERSION);
}

TEST(AppOptions, PuzzleAndDifficultyAreKeptForTheOnePuzzleEntry) {
  // The difficulty is compared as text: the parser checks it but keeps it as it was typed.
  const auto o = Parse({"--puzzle", "pack1/fox", "--difficulty", "2", "--headless"});
  ASSERT_TRUE(o);
  EXPECT_EQ(o->puzzle, "pack1/fox");
  EXPECT_EQ(o->difficulty, "2");
  const auto inlined = Parse({"--puzzle=pack1/fox", "--difficulty=1"});
  ASSERT_TRUE(inlined);
  EXPECT_EQ(inlined->puzzle, "pack1/fox");
  EXPECT_EQ(inlined->difficulty, "1");
}

// An option that only means something with another one is a usage error without it.
TEST(AppOptions, DifficultyNeedsAPuzzle) {
  std::string error;
  EXPECT_FALSE(Parse({"--difficulty", "1"}, &error));
  EXPECT_NE(error.find("--difficulty needs --puzzle PACK/PUZZLE"), std::string::npos) << error;
  // Other options on the line do not stand in for the missing puzzle.
  EXPECT_FALSE(Parse({"--difficulty", "1", "--headless", "--frames", "3"}, &error));
  // The order is free: the difficulty may come before the puzzle it belongs to, so the check can
  // only be made once the whole line is read.
  EXPECT_TRUE(Parse({"--difficulty", "1", "--puzzle", "pack_0/fox"}));
}

// "--" ends the options: what follows is a command, even when it looks like an option. A repeated option
// keeps its last value.
TEST(AppOptions, DoubleDashEndsTheOptionsAndTheLastValueWins) {
  // The "--" itself must vanish: it is neither the command nor part of it.
  auto o = Parse({"--data-dir", "D", "--", "notifications"});
  ASSERT_TRUE(o);
  EXPECT_EQ(o->command, AppOptions::Command::Notifications);
  EXPECT_EQ(*o->dataDir, "D");
  o = Parse({"--", "prefs", "dump"});
  ASSERT_TRUE(o);
  EXPECT_EQ(o->command, AppOptions::Command::PrefsDump);
  o = Parse({"--frames", "1", "--frames", "7"});
  ASSERT_TRUE(o);
  EXPECT_EQ(*o->frames, 7);
  std::string error;
  EXPECT_FALSE(Parse({"--", "--headless"}, &error));
  EXPECT_NE(error.find("unknown command \"--headless\""), std::string::npos) << error;
  // Leaves open whether the line is refused or read in some other way; it must just not be taken
  // as a request for help.
  o = Parse({"--", "--help"});
  EXPECT_FALSE(o && o->command == AppOptions::Command::Help) << "after \"--\" it is no option";
}

TEST(AppOptions, ImportTakesEveryFileAfterIt) {
  // Options among the files are still read as options, so "--difficulty" and its "2" do not end up
  // in the list. "b c.jpg" is one argument and stays one file.
  const auto o = Parse({"--data-dir", "/tmp/d", "import", "a.png", "--difficulty", "2", "b c.jpg"});
  ASSERT_TRUE(o);
  EXPECT_EQ(o->command, AppOptions::Command::Import);
  EXPECT_EQ(o->importFiles, (std::vector<std::filesystem::path>{"a.png", "b c.jpg"}));
  EXPECT_EQ(o->difficulty, "2");
}

// Every option the documents give for the game (its table in docs/AUTOMATION.md, the command lines in the
// README) is in the help text.
TEST(AppOptions, HelpListsEveryOptionTheDocsName) {
  const std::filesystem::path root(VANTORA_SOURCE_DIR);
  // A set, so an option named in both documents is checked once.
  std::set<std::string> named;
  auto collect = [&](const std::string& line) {  // every "--" and a lower-case letter, up to the name's end
    // In "--seed N --lang ru" the first name runs from 0 to 6, the search goes on from there, and
    // "--lang" is found at 9.
    for (size_t at = line.find("--"); at != std::string::npos; at = line.find("--", at + 2)) {
      size_t end = at + 2;
      while (end < line.size() && (std::islower(static_cast<unsigned char>(line[end])) || line[end] == '-')) ++end;
      // Drops a bare "--" and longer runs of dashes, such as a table's ruling, which are no option
      // names.
      if (end > at + 2 && line[at + 2] != '-') named.insert(line.substr(at, end - at));
      // Two less than the end, because the loop's own step adds two again; the next search starts
      // right after the name.
      at = end - 2;
    }
  };
  {
    std::ifstream in(root / "docs" / "AUTOMATION.md");
    ASSERT_TRUE(in);
    bool inSection = false;
    for (std::string line; std::getline(in, line);) {
      // Each second-level heading switches the section on or off. A deeper heading such as "### "
      // does not match the prefix, so the rows below it still belong to the section.
      if (line.rfind("## ", 0) == 0) inSection = line == "## The executable";
      // The search for the closing bar starts at 1 to pass the one that opens the row. Cutting
      // there leaves out the description, which may mention options in passing.
      if (inSection && line.rfind("| `", 0) == 0) collect(line.substr(0, line.find('|', 1)));  // the option column
    }
  }
  {
    std::ifstream in(root / "README.md");
    ASSERT_TRUE(in);
    for (std::string line; std::getline(in, line);) {
      // Only command lines count: those that run app/vantora, or that begin with four spaces and
      // the program's name.
      if (line.find("app/vantora ") != std::string::npos || line.find("    vantora ") == 0) collect(line);
    }
  }
  // Without this floor, a renamed heading or a changed table layout could leave the set nearly
  // empty, and the loop below would pass having checked next to nothing.
  EXPECT_GE(named.size(), 10u) << "the documents' option table was not found";
  const std::string usage = AppUsage();
  // The two spaces ask for the name as a listing sets it out, so a mention inside a sentence,
  // after a single space, is not enough.
  for (const auto& o : named) EXPECT_NE(usage.find("  " + o), std::string::npos) << o << " is not in --help";
}

}  // namespace
}  // namespace vantora_app
