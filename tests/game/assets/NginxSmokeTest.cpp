// The downloader against a stock web server serving the same layout: nothing of it depends on our own server.
#include "engine/log/Log.h"
#include "tests/game/assets/RemoteContent.h"
#include "tests/support/NginxProcess.h"

namespace Vantora::remote_test {
namespace {

// Publishes one pack into a temporary folder, lets nginx serve that folder and downloads the pack
// into the cache through the asset manager. The pack is published before nginx starts, and BeginAt
// runs last because it needs the server's address.
class NginxSmokeTest : public RemoteContentTest {};

TEST_F(NginxSmokeTest, DownloadsWithProgressIntoTheCache) {
  if (!net_test::NginxProcess::Available()) GTEST_SKIP() << "nginx is not installed (scripts/setup.sh installs it)";
  const auto v1 = PackBytes("v1-");
  Publish("pack_4", v1);
  net_test::NginxProcess nginx(serverRoot.path());
  ASSERT_TRUE(nginx.Running()) << nginx.ErrorLog();
  BeginAt(nginx.Url());
  std::vector<float> progress;
  // Added before the download is requested, so that no progress value is missed.
  Downloader().downloadProgressEvent.Add([&progress](float p) { progress.push_back(p); });
  int completions = 0;
  engine::ScopedLogCapture log;
  assets->LoadNewBundle("pack_4", [&completions] { ++completions; });
  ASSERT_TRUE(RunUntil([&] { return completions == 1; })) << nginx.ErrorLog();
  ASSERT_TRUE(Registered("pack_4"));
  EXPECT_EQ(Registered("pack_4")->Version(), VersionOf(v1));
  // The cache must hold exactly one version, the published one, and not merely contain it.
  EXPECT_EQ(Cache().GetCachedVersions("pack_4"), std::vector<engine::Hash128>{VersionOf(v1)});
  ASSERT_FALSE(progress.empty()) << "nginx announces the length";
  EXPECT_FLOAT_EQ(progress.back(), 1.f);
  EXPECT_TRUE(log->Contains("Downloaded pack_4 size of " + std::to_string(v1.size()), engine::LogLevel::Warning));
}

}  // namespace
}  // namespace Vantora::remote_test
