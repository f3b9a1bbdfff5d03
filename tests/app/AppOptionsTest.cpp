#include <gtest/gtest.h>

#include "app/AppOptions.h"

namespace vantora_app {
namespace {

std::optional<AppOptions> Parse(std::vector<std::string> args, std::string* errorOut = nullptr) {
  std::string error;
  auto o = ParseAppOptions(args, error);
  if (errorOut) *errorOut = error;
  return o;
}

TEST(AppOptions, ReadsEveryOption) {
  const auto o = Parse({"--headless", "--data-dir", "/tmp/d", "--frames", "120", "--seconds=2.5", "--fixed-step",
                        "0.02", "--script", "s.json", "--screenshot-dir", "shots", "--lang", "ru"});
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
}

// The bounds themselves are accepted.
TEST(AppOptions, RangeEndsAreAccepted) {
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
  EXPECT_FALSE(Parse({})->seed.has_value());
}

TEST(AppOptions, PrefsDumpTakesOptionsOnEitherSide) {
  for (const auto& args : {std::vector<std::string>{"--data-dir", "D", "prefs", "dump"},
                           std::vector<std::string>{"prefs", "dump", "--data-dir", "D"}}) {
    const auto o = Parse(args);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->command, AppOptions::Command::PrefsDump);
    EXPECT_EQ(*o->dataDir, "D");
  }
}

struct BadCase {
  std::vector<std::string> args;
  const char* error;
};

TEST(AppOptions, BadCommandLinesSayWhatIsWrong) {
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
      {{"prefs"}, "unknown command \"prefs\""},
      {{"prefs", "show"}, "unknown command \"prefs show\""},
      {{"--demo", "--script", "a.json"}, "--demo runs its own script"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(Parse(c.args, &error)) << c.args[0];
    EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error;
  }
}

}  // namespace
}  // namespace vantora_app
