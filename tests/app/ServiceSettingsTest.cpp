/*
 * Checks how ServiceSettings::Load merges its sources: built-in defaults, then services.json in
 * the given folder, then the VANTORA_ANALYTICS_KEY environment variable and the command-line
 * options. The fixture starts each test with no such file and no key in the environment, so a
 * first Load shows the defaults; Write then puts a file in place for the next Load. A file with
 * one bad value is refused as a whole, with an error in the log.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "app/ServiceSettings.h"
#include "engine/log/Log.h"

namespace vantora_app {
namespace {

namespace fs = std::filesystem;

class ServiceSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's folder; tests
    // in one process reuse the path, which TearDown has emptied.
    dir = fs::temp_directory_path() / ("vantora-services-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // A key set in the developer's shell would override the file's and fail the checks on
    // developerKey.
    unsetenv("VANTORA_ANALYTICS_KEY");
  }
  void TearDown() override {
    fs::remove_all(dir);
    unsetenv("VANTORA_ANALYTICS_KEY");
  }
  // The temporary stream closes at the end of the statement, so the text is written out before the
  // next Load; opening truncates, so each call replaces the whole file.
  void Write(const std::string& text) { std::ofstream(dir / "services.json") << text; }
  fs::path dir;
};

TEST_F(ServiceSettingsTest, FileThenEnvironmentThenCommandLine) {
  const ServiceSettings defaults = ServiceSettings::Load(dir, AppOptions{});
  EXPECT_EQ(defaults.collectorUrl, "");
  EXPECT_EQ(defaults.adFill, "always");
  EXPECT_FLOAT_EQ(defaults.adLoadSeconds, 2.f);
  EXPECT_FLOAT_EQ(defaults.adVideoSeconds, 5.f);
  EXPECT_EQ(defaults.storePage, "https://tallowbrook.example/vantora/");

  Write(R"({"analytics": {"collector": "https://c.example/events", "developerKey": "fromfile"},
            "ads": {"loadSeconds": 4, "fill": "fail", "videoSeconds": 3}, "storePage": "https://s.example/"})");
  ServiceSettings s = ServiceSettings::Load(dir, AppOptions{});
  EXPECT_EQ(s.collectorUrl, "https://c.example/events");
  EXPECT_EQ(s.developerKey, "fromfile");
  EXPECT_FLOAT_EQ(s.adLoadSeconds, 4.f);
  EXPECT_EQ(s.adFill, "fail");
  EXPECT_FLOAT_EQ(s.adVideoSeconds, 3.f);
  EXPECT_EQ(s.storePage, "https://s.example/");

  setenv("VANTORA_ANALYTICS_KEY", "fromenv", 1);
  AppOptions o;
  o.collectorUrl = "http://127.0.0.1:9/events";
  o.adFill = "never";
  o.adLoadSeconds = 0.5f;
  // The file is still in place, so these values compete with it: the load time goes from 4 to 0.5,
  // the fill from "fail" to "never".
  s = ServiceSettings::Load(dir, o);
  EXPECT_EQ(s.developerKey, "fromenv");
  EXPECT_EQ(s.collectorUrl, "http://127.0.0.1:9/events");
  EXPECT_EQ(s.adFill, "never");
  EXPECT_FLOAT_EQ(s.adLoadSeconds, 0.5f);
}

// The addresses of the content server, the connectivity check and the two pages come from the file like the
// other services; the command line's content server wins.
TEST_F(ServiceSettingsTest, ServerAndPageAddressesFromTheFileAndTheContentServerFromTheCommandLine) {
  const ServiceSettings defaults = ServiceSettings::Load(dir, AppOptions{});
  EXPECT_EQ(defaults.contentServer, "");
  EXPECT_EQ(defaults.connectivityCheck, "");
  EXPECT_EQ(defaults.termsOfUse, "");
  EXPECT_EQ(defaults.privacyPolicy, "");

  Write(R"({"contentServer": "https://cdn.example", "connectivityCheck": "https://ping.example/",
            "termsOfUse": "https://p.example/terms/", "privacyPolicy": "https://p.example/privacy/"})");
  ServiceSettings s = ServiceSettings::Load(dir, AppOptions{});
  EXPECT_EQ(s.contentServer, "https://cdn.example");
  EXPECT_EQ(s.connectivityCheck, "https://ping.example/");
  EXPECT_EQ(s.termsOfUse, "https://p.example/terms/");
  EXPECT_EQ(s.privacyPolicy, "https://p.example/privacy/");

  AppOptions o;
  o.contentServer = "http://127.0.0.1:8765";
  s = ServiceSettings::Load(dir, o);
  EXPECT_EQ(s.contentServer, "http://127.0.0.1:8765");
  EXPECT_EQ(s.connectivityCheck, "https://ping.example/");

  ::engine::ScopedLogCapture cap;
  Write(R"({"contentServer": 7})");
  s = ServiceSettings::Load(dir, AppOptions{});
  EXPECT_EQ(s.contentServer, "") << "a bad value gives the defaults";
  EXPECT_TRUE(cap->Contains("unreadable", ::engine::LogLevel::Error));
}

TEST_F(ServiceSettingsTest, AnUnreadableFileGivesTheDefaultsWithAnErrorAndNoSecret) {
  // Not JSON, not an object, a wrong type, an unknown fill, a negative and a huge time, an
  // overlong page address, and 71680 blanks. Two entries carry a well-formed key beside the bad
  // value, to show that it is dropped too.
  const std::string bad[] = {
      "not json",
      R"([1])",
      R"({"analytics": {"collector": 5, "developerKey": "s3cr3t"}})",
      R"({"ads": {"fill": "sometimes"}, "analytics": {"developerKey": "s3cr3t"}})",
      R"({"ads": {"loadSeconds": -1}})",
      R"({"ads": {"videoSeconds": 1e9}})",
      "{\"storePage\": \"" + std::string(3000, 'x') + "\"}",
      std::string(70 * 1024, ' '),
  };
  for (const std::string& text : bad) {
    SCOPED_TRACE(text.substr(0, 60));
    Write(text);
    engine::ScopedLogCapture cap;
    const ServiceSettings s = ServiceSettings::Load(dir, AppOptions{});
    EXPECT_TRUE(cap->Contains("services.json is unreadable", engine::LogLevel::Error));
    EXPECT_EQ(s.developerKey, "");
    EXPECT_EQ(s.adFill, "always");
    // An error that quoted the file's content would put the key in the log, so every captured
    // record is searched.
    for (const auto& r : cap->Records()) EXPECT_EQ(r.message.find("s3cr3t"), std::string::npos);
  }
}

}  // namespace
}  // namespace vantora_app
