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
                        "0.02", "--script", "s.json", "--screenshot-dir", "shots", "--lang", "ru", "--content-server",
                        "https://content.example:8443"});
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

TEST(AppOptions, PrefsDumpTakesOptionsOnEitherSide) {
  for (const auto& args : {std::vector<std::string>{"--data-dir", "D", "prefs", "dump"},
                           std::vector<std::string>{"prefs", "dump", "--data-dir", "D"}}) {
    const auto o = Parse(args);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->command, AppOptions::Command::PrefsDump);
    EXPECT_EQ(*o->dataDir, "D");
  }
}

TEST(AppOptions, ServiceSwitchesAndTheNotificationsCommand) {
  const auto o = Parse({"--collector", "http://127.0.0.1:9/events", "--ad-fill=never", "--ad-load-delay", "0.5",
                        "notifications"});
  ASSERT_TRUE(o);
  EXPECT_EQ(o->command, AppOptions::Command::Notifications);
  EXPECT_EQ(*o->collectorUrl, "http://127.0.0.1:9/events");
  EXPECT_EQ(*o->adFill, "never");
  EXPECT_FLOAT_EQ(*o->adLoadSeconds, 0.5f);
  const auto plain = Parse({});
  ASSERT_TRUE(plain);
  EXPECT_FALSE(plain->collectorUrl || plain->adFill || plain->adLoadSeconds);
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
      {{"--fixed-step", "0"}, "--fixed-step needs seconds in (0, 1], not \"0\""},
      {{"--fixed-step", "nan"}, "--fixed-step needs seconds in (0, 1]"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--data-dir="}, "--data-dir needs a folder"},
      {{"--window"}, "unknown option --window"},
      {{"prefs"}, "unknown command \"prefs\""},
      {{"prefs", "show"}, "unknown command \"prefs show\""},
      {{"--demo", "--script", "a.json"}, "--demo runs its own script"},
      {{"--ad-fill", "sometimes"}, "--ad-fill needs always, fail or never, not \"sometimes\""},
      {{"--ad-load-delay", "-1"}, "--ad-load-delay needs seconds in [0, 3600], not \"-1\""},
      {{"--collector"}, "--collector needs a value"},
      {{"notifications", "now"}, "unknown command \"notifications now\""},
      {{"--content-server", "file:///srv"}, "--content-server needs an http:// or https:// address"},
      {{"--content-server"}, "--content-server needs a value"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(Parse(c.args, &error)) << c.args[0];
    EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error;
  }
}

}  // namespace
}  // namespace vantora_app
