// The downloader against the real local content server: the start-up cache pass, downloads, stops and every
// fault the server can inject.
#include "game/assets/AssetBundlesDownloadHandler.h"

#include "engine/log/Log.h"
#include "tests/game/assets/RemoteContent.h"

namespace Vantora::remote_test {
namespace {

using engine::LogLevel;
using namespace std::chrono_literals;

// This class adds nothing to RemoteContentTest. It gives the start-up pass its own suite name,
// while downloads and faults get theirs further down.
class CachePassTest : public RemoteContentTest {};

// The packaged, published and cached copies of pack_0 differ in content and so in version, which
// lets the version check at the end tell which of the three was registered.
TEST_F(CachePassTest, AllPacksPackagedMakesNoRequest) {
  Package("pack_0", PackBytes("p0-", 10));
  Publish("pack_0", PackBytes("newer-", 10));
  PutInCache("pack_0", PackBytes("cached-", 10));
  Begin();
  AddCatalogue({"pack_0"});
  StartUp();
  // This has to be an ASSERT, since the next line dereferences BundleNamesToLoad, which must have
  // been filled by the pass. Filled but empty means that the pass ran and found no pack left to
  // look for.
  ASSERT_TRUE(Downloader().BundleNamesToLoad);
  EXPECT_TRUE(Downloader().BundleNamesToLoad->empty());
  EXPECT_TRUE(server->RequestLog().empty());
  EXPECT_EQ(Registered("pack_0")->Version(), VersionOf(PackBytes("p0-", 10))) << "packaged bundles win";
}

// The pass works in two stages and the test checks both. StartUp ends with the newest cached copy,
// v2, in use while the refresh still runs; once the refresh is over, v3 has replaced it in the
// registry and in the cache.
TEST_F(CachePassTest, ANewerVersionOnTheServerIsFetchedAndTheOlderOnesDeleted) {
  PutInCache("pack_4", PackBytes("v1-"));
  PutInCache("pack_4", PackBytes("v2-"));
  const auto v3 = PackBytes("v3-");
  Publish("pack_4", v3);
  Begin();
  AddCatalogue({"pack_4"});
  engine::ScopedLogCapture log;
  StartUp();
  ASSERT_TRUE(Registered("pack_4"));
  EXPECT_EQ(Registered("pack_4")->Version(), VersionOf(PackBytes("v2-"))) << "the newest cached copy, at once";
  EXPECT_TRUE(
      log->Contains("Loaded from cache bundle: pack_4, " + VersionOf(PackBytes("v2-")).ToHex(), LogLevel::Warning));
  // The handler fetches the new version after start-up has ended, so the checks below would read a
  // half-done state without this wait.
  ASSERT_TRUE(RunUntil([&] { return !Downloader().IsRefreshing(); }));
  EXPECT_EQ(Registered("pack_4")->Version(), VersionOf(v3)) << "the server's version takes its place";
  // A vector with one element shows that both v1 and v2 are gone, not just the copy that was in
  // use.
  EXPECT_EQ(Cache().GetCachedVersions("pack_4"), std::vector<engine::Hash128>{VersionOf(v3)});
  EXPECT_TRUE(log->Contains("Updated bundle: pack_4, " + VersionOf(v3).ToHex(), LogLevel::Warning));
  EXPECT_EQ(server->CountRequests("GET", "/pack_4.manifest"), 1u);
  EXPECT_EQ(server->CountRequests("GET", "/pack_4"), 1u);
}

// The two copies are put in the cache in order, v1 before v2, and the later one counts as the
// newest. The older one is dropped even offline, so at the end only v2 remains in the cache.
TEST_F(CachePassTest, OfflineTheLastCachedVersionIsUsedAndPlayable) {
  PutInCache("pack_4", PackBytes("v1-"));
  const auto v2 = PackBytes("v2-");
  PutInCache("pack_4", v2);
  Begin({}, /*offline=*/true);
  AddCatalogue({"pack_4"});
  engine::ScopedLogCapture log;
  StartUp();
  ASSERT_TRUE(Registered("pack_4"));
  EXPECT_EQ(Registered("pack_4")->Version(), VersionOf(v2));
  EXPECT_TRUE(log->Contains("Loaded from cache bundle: pack_4, " + VersionOf(v2).ToHex(), LogLevel::Warning));
  EXPECT_TRUE(assets->GetPuzzleFromBundle("fox", "pack_4"));
  EXPECT_EQ(Cache().GetCachedVersions("pack_4"), std::vector<engine::Hash128>{VersionOf(v2)});
}

// The pack is published on purpose: the empty request log then shows that the pass did not ask for
// a pack with no cached copy. Fetching it for the first time is left to a download started through
// LoadNewBundle.
TEST_F(CachePassTest, APackNeverDownloadedSaysSoAndAsksNothing) {
  Publish("pack_4", PackBytes("v1-"));
  Begin();
  AddCatalogue({"pack_4"});
  engine::ScopedLogCapture log;
  StartUp();
  EXPECT_FALSE(Registered("pack_4"));
  EXPECT_TRUE(log->Contains("No cached version: pack_4", LogLevel::Error));
  EXPECT_TRUE(server->RequestLog().empty());
}

TEST_F(CachePassTest, WithoutCatalogueItSaysSo) {
  Begin({}, true);
  engine::ScopedLogCapture log;
  // The routine is started directly and no frame is stepped, so the check below holds only if the
  // routine ends before its first wait when there is no catalogue.
  engine::RoutineHandle pass = assets->StartRoutine(
      Downloader().LoadBundlesFromCache([](const std::string&, std::shared_ptr<engine::AssetBundle>) {}, nullptr));
  EXPECT_FALSE(pass.IsRunning());
  EXPECT_TRUE(log->Contains("PuzzlesDict is NULL! That is very bad!", LogLevel::Error));
}

// One row of the fault table: the name becomes the suffix of the test name, and the fault is
// passed to the server as a kind, a colon and the path it applies to.
struct PassFault {
  const char* name;
  std::string fault;
  std::string logged;  // part of the line that names the problem; empty when the manifest alone failed
};

class CachePassFaultTest : public RemoteContentTest, public ::testing::WithParamInterface<PassFault> {};

// The cache holds v1 and the server offers v2, but one of the two requests needed for v2 goes
// wrong. Whatever the fault, v1 must stay registered and remain the only version in the cache.
TEST_P(CachePassFaultTest, TheCachedVersionStaysInUseAndNothingHalfIsKept) {
  const PassFault& c = GetParam();
  const auto v1 = PackBytes("v1-");
  PutInCache("pack_4", v1);
  Publish("pack_4", PackBytes("v2-"));
  Begin({c.fault}, false, 20000);
  AddCatalogue({"pack_4"});
  // The limits are set before the start-up because the refresh begins within it. The rows that
  // stall or trickle expect a Timeout, and these short limits bring it on quickly.
  Downloader().LowSpeedTimeSec = 1;
  Downloader().LowSpeedLimitBytes = 100000;
  Downloader().ManifestTimeoutSec = 1;
  engine::ScopedLogCapture log;
  // The checks must come after the refresh has ended. Straight after start-up v1 would be in use
  // anyway, and the fault would not have had its effect yet.
  StartUpAndRefresh();
  ASSERT_TRUE(Registered("pack_4"));
  EXPECT_EQ(Registered("pack_4")->Version(), VersionOf(v1));
  EXPECT_TRUE(log->Contains("Loaded from cache bundle: pack_4, " + VersionOf(v1).ToHex(), LogLevel::Warning));
  if (!c.logged.empty()) {
    EXPECT_TRUE(log->Contains(c.logged, LogLevel::Error)) << "the fault is named";
  }
  EXPECT_EQ(Cache().GetCachedVersions("pack_4"), std::vector<engine::Hash128>{VersionOf(v1)});
  // The one file is v1. A partial or refused v2 left on disk would raise the count to 2, even if
  // the cache did not list it as a version.
  EXPECT_EQ(FilesInCache(), 1u) << "nothing half-written";
}

// The first six rows let the manifest through, so the refresh reaches the bundle itself; the last
// three stop it one step earlier. A flipped bundle arrives whole and is caught by verification,
// while a truncated one is already refused as a transfer.
INSTANTIATE_TEST_SUITE_P(Faults, CachePassFaultTest,
                         ::testing::Values(PassFault{"BundleNotFound", "404:pack_4", "404"},
                                           PassFault{"BundleServerError", "500:pack_4", "500"},
                                           PassFault{"BundleStalls", "stall:pack_4", "Timeout"},
                                           PassFault{"BundleTruncated", "truncate:pack_4", "not used"},
                                           PassFault{"BundleFlipped", "flip:pack_4", "failed verification"},
                                           PassFault{"BundleTrickles", "trickle:pack_4", "Timeout"},
                                           PassFault{"ManifestNotFound", "404:pack_4.manifest", ""},
                                           PassFault{"ManifestServerError", "500:pack_4.manifest", ""},
                                           PassFault{"ManifestStalls", "stall:pack_4.manifest", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// A missing length is not treated as a failure: v2 replaces v1 here, in contrast to the fault rows
// above. The fault names only the bundle, so its manifest is answered as usual.
TEST_F(CachePassTest, AnAnswerWithoutLengthStillBringsTheNewVersion) {
  PutInCache("pack_4", PackBytes("v1-"));
  const auto v2 = PackBytes("v2-");
  Publish("pack_4", v2);
  Begin({"nolength:pack_4"});
  AddCatalogue({"pack_4"});
  StartUpAndRefresh();
  ASSERT_TRUE(Registered("pack_4"));
  EXPECT_EQ(Registered("pack_4")->Version(), VersionOf(v2));
}

// A silent server (it accepts and never answers) must not hold a returning player's start: the cached pack is
// registered within a few frames, and the refresh gives up on its own later.
TEST_F(CachePassTest, ASilentServerDoesNotHoldTheStart) {
  const auto v1 = PackBytes("v1-");
  PutInCache("pack_4", v1);
  Publish("pack_4", PackBytes("v2-"));
  // Both paths stall, so the start cannot get past the server by way of either request.
  Begin({"stall:pack_4.manifest", "stall:pack_4"});
  AddCatalogue({"pack_4"});
  // This limit ends the refresh by itself, which the second wait below relies on.
  Downloader().ManifestTimeoutSec = 3;
  // The coroutine is started by hand instead of through StartUp so that the condition below can
  // count the time that passes until it ends.
  engine::RoutineHandle init = assets->StartRoutine(assets->InitializeCoroutine());
  // The time is counted as 0.016 for each check of the condition and not read from a clock, so a
  // slow machine does not fail the test. The bound of 2 stands for about 125 checks.
  float gameTime = 0;
  ASSERT_TRUE(RunUntil([&] {
    gameTime += 0.016f;
    return !init.IsRunning();
  }));
  EXPECT_LT(gameTime, 2.f) << "start-up waited on the server";
  ASSERT_TRUE(Registered("pack_4"));
  EXPECT_EQ(Registered("pack_4")->Version(), VersionOf(v1));
  // Giving up must change nothing: the cached version is checked again once the refresh has ended
  // without an answer.
  ASSERT_TRUE(RunUntil([&] { return !Downloader().IsRefreshing(); }));
  EXPECT_EQ(Registered("pack_4")->Version(), VersionOf(v1));
}

// A version that hashes right but whose puzzles do not build is never cached or used, whether it would replace a
// cached version or be the pack's first download.
struct BrokenPack {
  const char* name;
  // Selects the asset that PuzzlePackBytes spoils. The other one stays usable, so each row tests
  // one of the two build checks.
  Broken broken;
  std::string asset;  // named in the log line
};

class BrokenPackTest : public RemoteContentTest, public ::testing::WithParamInterface<BrokenPack> {};

// The new version passes the hash check and is refused later, when its puzzle is built. The
// catalogue therefore gets fox as well, the puzzle whose template or mesh the error line names.
TEST_P(BrokenPackTest, ANewVersionThatDoesNotBuildLeavesTheCachedOneInUse) {
  const BrokenPack& c = GetParam();
  const auto good = PuzzlePackBytes("v1-");
  PutInCache("pack_4", good);
  Publish("pack_4", PuzzlePackBytes("v2-", c.broken));
  Begin();
  AddCatalogue({"pack_4"}, {"fox"});
  engine::ScopedLogCapture log;
  StartUpAndRefresh();
  ASSERT_TRUE(Registered("pack_4"));
  EXPECT_EQ(Registered("pack_4")->Version(), VersionOf(good));
  EXPECT_EQ(Cache().GetCachedVersions("pack_4"), std::vector<engine::Hash128>{VersionOf(good)});
  EXPECT_EQ(FilesInCache(), 1u);
  EXPECT_TRUE(log->Contains("does not build: " + c.asset, LogLevel::Error)) << "the asset that failed is named";
  // Both assets are looked up in every row, because the version in use must serve the template and
  // the mesh whichever of them was broken in v2.
  EXPECT_TRUE(assets->GetPuzzleFromBundle("fox", "pack_4"));
  EXPECT_TRUE(assets->GetPuzzleMeshFromBundle("fox", "pack_4"));
}

// There is no older copy to fall back on, so the pack ends up unregistered and the cache empty.
// The completion still runs, which means that a caller cannot take it as a sign of success.
TEST_P(BrokenPackTest, AFirstDownloadThatDoesNotBuildIsNotRegistered) {
  const BrokenPack& c = GetParam();
  Publish("pack_4", PuzzlePackBytes("v1-", c.broken));
  Begin();
  AddCatalogue({"pack_4"}, {"fox"});
  engine::ScopedLogCapture log;
  int completions = 0;
  assets->LoadNewBundle("pack_4", [&] { ++completions; });
  // The wait is for the downloader to become idle, not for the callback, so a callback that is
  // missing or runs twice shows up in the count below.
  ASSERT_TRUE(RunUntil([&] { return !Downloader().IsLoadingBundles(); }));
  EXPECT_EQ(completions, 1) << "the download ends, so the dialog closes";
  EXPECT_FALSE(Registered("pack_4"));
  EXPECT_EQ(FilesInCache(), 0u);
  EXPECT_TRUE(log->Contains("does not build: " + c.asset, LogLevel::Error));
  EXPECT_TRUE(log->Contains("Unable to download bundle pack_4 from", LogLevel::Error));
}

// The template is stored under the puzzle's name plus _Obj and the mesh under the plain name,
// hence fox_Obj in one row and fox in the other.
INSTANTIATE_TEST_SUITE_P(Assets, BrokenPackTest,
                         ::testing::Values(BrokenPack{"GarbageTemplate", Broken::Template, "puzzle template fox_Obj"},
                                           BrokenPack{"GarbageMesh", Broken::Mesh, "picture mesh fox"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The counterpart of the broken packs: with the same set-up and undamaged assets v2 is accepted,
// so the refusals above come from the damage and not from the build check itself.
TEST_F(CachePassTest, AGoodNewVersionOfAPuzzlePackIsUsed) {
  PutInCache("pack_4", PuzzlePackBytes("v1-"));
  const auto v2 = PuzzlePackBytes("v2-");
  Publish("pack_4", v2);
  Begin();
  AddCatalogue({"pack_4"}, {"fox"});
  StartUpAndRefresh();
  ASSERT_TRUE(Registered("pack_4"));
  EXPECT_EQ(Registered("pack_4")->Version(), VersionOf(v2));
  EXPECT_TRUE(assets->GetPuzzleFromBundle("fox", "pack_4"));
}

struct ManifestText {
  const char* name;
  std::string text;
  bool parsed;
};

class TextManifestTest : public ::testing::TestWithParam<ManifestText> {};

// ParseTextManifest returns an empty optional for text it cannot use. Where a version is found,
// its digits are compared too, always in lower case, although one row supplies them in upper case.
TEST_P(TextManifestTest, SixthLineCarriesTheVersion) {
  const auto hash = AssetBundlesDownloadHandler::ParseTextManifest(GetParam().text);
  EXPECT_EQ(hash.has_value(), GetParam().parsed);
  if (hash) {
    EXPECT_EQ(hash->ToHex(), "00112233445566778899aabbccddeeff");
  }
}

// The position decides, not the key alone: FiveLines has a valid Hash entry, but on line five, and
// is refused. In ShortHash the value has 4 digits instead of 32, and NotHex differs from a good
// value only in its last character, g. Spaces around key and value and a carriage return are
// tolerated, and lines after the sixth are ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextManifestTest,
    ::testing::Values(
        ManifestText{"Ours", "V: 0\nB: x\nF: f\nS: 1\nA: 1\nHash: 00112233445566778899aabbccddeeff\n- a (Text)\n",
                     true},
        ManifestText{"NoNewlineAtTheEnd", "a\nb\nc\nd\ne\nHash:00112233445566778899AABBCCDDEEFF", true},
        ManifestText{"SpacesAndCarriageReturn", "a\nb\nc\nd\ne\n  Hash :  00112233445566778899aabbccddeeff \r\n", true},
        ManifestText{"FiveLines", "a\nb\nc\nd\nHash: 00112233445566778899aabbccddeeff\n", false},
        ManifestText{"NoColon", "a\nb\nc\nd\ne\nHash 00112233445566778899aabbccddeeff\n", false},
        ManifestText{"ShortHash", "a\nb\nc\nd\ne\nHash: 0011\n", false},
        ManifestText{"NotHex", "a\nb\nc\nd\ne\nHash: 00112233445566778899aabbccddeefg\n", false},
        ManifestText{"Empty", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Downloads through the asset manager, as the download dialog starts them.
class DownloadTest : public RemoteContentTest {
 protected:
  // Completions are counted, not flagged, so that a callback that runs twice for one download is
  // noticed.
  void Download(const std::string& pack) {
    assets->LoadNewBundle(pack, [this] { ++completions; });
  }
  bool Idle() const { return !assets->AssetBundlesDownloadHandler()->IsLoadingBundles(); }
  int completions = 0;
  // Filled only in tests that subscribe to downloadProgressEvent. An empty vector means something
  // only there.
  std::vector<float> progress;
};

// The bundle is trickled so that its body arrives in pieces and progress is reported between start
// and end. The limits stay at their defaults, as this slow transfer is meant to succeed.
TEST_F(DownloadTest, DownloadReportsProgressRegistersAndCaches) {
  const auto v1 = PackBytes("v1-", 40000);
  Publish("pack_4", v1);
  Begin({"trickle:pack_4"}, false, 400000);
  Downloader().downloadProgressEvent.Add([this](float p) { progress.push_back(p); });
  engine::ScopedLogCapture log;
  Download("pack_4");
  ASSERT_TRUE(RunUntil([&] { return completions == 1; }));
  ASSERT_TRUE(Registered("pack_4"));
  EXPECT_EQ(Registered("pack_4")->Version(), VersionOf(v1));
  EXPECT_EQ(Cache().GetCachedVersions("pack_4"), std::vector<engine::Hash128>{VersionOf(v1)});
  // With at least three values the middle one is neither the first nor the last: for three it is
  // index 1. That one must lie strictly between 0 and 1. Equal neighbours are allowed, since
  // is_sorted rejects only a step down.
  ASSERT_GE(progress.size(), 3u);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_GT(progress[progress.size() / 2], 0.f);
  EXPECT_LT(progress[progress.size() / 2], 1.f);
  EXPECT_FLOAT_EQ(progress.back(), 1.f);
  EXPECT_TRUE(log->Contains("Downloading bundles manifest = Android", LogLevel::Info));
  EXPECT_TRUE(log->Contains("Downloading manifest Android was successful", LogLevel::Info));
  EXPECT_TRUE(log->Contains("Downloading bundle = pack_4", LogLevel::Info));
  EXPECT_TRUE(log->Contains("Downloaded pack_4 size of " + std::to_string(v1.size()), LogLevel::Warning));
  EXPECT_TRUE(Registered(kPlatform)) << "the manifest bundle is registered under the platform's name";
  EXPECT_TRUE(Idle());
}

// A missing platform manifest does not end the download. The bundle is still fetched and
// registered, but nothing is written to the cache, so a later run would not find the pack there.
TEST_F(DownloadTest, WithoutThePlatformManifestTheBundleIsCheckedButNotCached) {
  Publish("pack_4", PackBytes("a-", 100));
  Begin({std::string("404:") + kPlatform});
  engine::ScopedLogCapture log;
  Download("pack_4");
  ASSERT_TRUE(RunUntil([&] { return completions == 1; }));
  EXPECT_TRUE(log->Contains("Error loading manifest. Error = HTTP/1.1 404", LogLevel::Info));
  EXPECT_TRUE(Registered("pack_4"));
  EXPECT_EQ(FilesInCache(), 0u);
  EXPECT_FALSE(Downloader().Manifest());
}

// The downloads run one after the other, and the first must complete before the second begins. The
// platform manifest fetched for pack_4 then serves pack_5, so its request count stays at 1.
TEST_F(DownloadTest, ASecondDownloadDoesNotFetchTheManifestAgain) {
  Publish("pack_4", PackBytes("a-", 100));
  Publish("pack_5", PackBytes("b-", 100));
  Begin();
  Download("pack_4");
  ASSERT_TRUE(RunUntil([&] { return completions == 1; }));
  Download("pack_5");
  ASSERT_TRUE(RunUntil([&] { return completions == 2; }));
  EXPECT_TRUE(Registered("pack_5"));
  EXPECT_EQ(server->CountRequests("GET", std::string("/") + kPlatform), 1u);
}

// Without a total size no share can be worked out, so no progress event is sent at all, not even
// the final 1. Listeners must rely on the completion to learn that the download has ended.
TEST_F(DownloadTest, HeadWithoutLengthGivesNoProgressButCompletes) {
  Publish("pack_4", PackBytes("a-"));
  Begin({"nolength:pack_4"});
  Downloader().downloadProgressEvent.Add([this](float p) { progress.push_back(p); });
  Download("pack_4");
  ASSERT_TRUE(RunUntil([&] { return completions == 1; }));
  EXPECT_TRUE(progress.empty());
  EXPECT_TRUE(Registered("pack_4"));
}

TEST_F(DownloadTest, APackRegisteredAlreadyEndsAtOnceWithoutCompletion) {
  Package("pack_4", PackBytes("a-", 10));
  Publish("pack_4", PackBytes("b-", 10));
  Begin();
  AddCatalogue({"pack_4"});
  StartUp();
  Download("pack_4");
  // The steps give a wrongly started request or a late callback time to appear before the checks
  // for their absence. The empty log also rules out a request for the platform manifest.
  StepFor(200ms);
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(server->RequestLog().empty());
}

TEST_F(DownloadTest, StopDuringTheManifestEndsEverything) {
  Publish("pack_4", PackBytes("a-"));
  Begin({std::string("stall:") + kPlatform});
  Download("pack_4");
  // Waiting until the server has received the request makes sure that the stop falls within the
  // manifest stage and not before it.
  ASSERT_TRUE(RunUntil([&] { return server->CountRequests("GET", std::string("/") + kPlatform) == 1; }));
  StepFor(100ms);
  // StopLoadBundles returns true when it ended a running download and false when there was none,
  // as the last check of this test shows.
  EXPECT_TRUE(Downloader().StopLoadBundles());
  assets->StopLoadBundles();  // what the dialog calls; the downloader is idle by now, so nothing more happens
  // If the stopped download still went on to its next stage, its HEAD request or callback would
  // show up in this time.
  StepFor(300ms);
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(Registered("pack_4"));
  EXPECT_EQ(server->CountRequests("HEAD", "/pack_4"), 0u) << "the download never starts";
  EXPECT_EQ(server->CountRequests("GET", "/pack_4"), 0u);
  EXPECT_TRUE(Idle());
  EXPECT_FALSE(Downloader().StopLoadBundles()) << "nothing left to stop";
}

TEST_F(DownloadTest, StopDuringTheBodyKeepsNothing) {
  Publish("pack_4", PackBytes("a-"));
  Begin({"trickle:pack_4"}, false, 20000);
  Downloader().downloadProgressEvent.Add([this](float p) { progress.push_back(p); });
  Download("pack_4");
  // Progress above 0 proves that part of the body has arrived, so the stop interrupts a transfer
  // that already holds data to throw away.
  ASSERT_TRUE(RunUntil([&] { return !progress.empty() && progress.back() > 0.f; }));
  assets->StopLoadBundles();
  StepFor(300ms);
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(Registered("pack_4"));
  EXPECT_EQ(FilesInCache(), 0u);
  EXPECT_TRUE(Idle());
}

// One row of the download fault table. Its checks are run by DownloadFaultTest, which takes
// Download, Idle and the completion counter from DownloadTest.
struct DownloadFault {
  const char* name;
  std::string fault;
  bool completes;      // the completion callback runs (the bundle arrived but was refused)
  std::string logged;  // at info level for transfer errors, at error level for a refused bundle
};

class DownloadFaultTest : public DownloadTest, public ::testing::WithParamInterface<DownloadFault> {};

TEST_P(DownloadFaultTest, NothingIsRegisteredOrKept) {
  const DownloadFault& c = GetParam();
  Publish("pack_4", PackBytes("a-"));
  Begin({c.fault}, false, 20000);
  Downloader().LowSpeedTimeSec = 1;
  Downloader().LowSpeedLimitBytes = 100000;
  Downloader().ManifestTimeoutSec = 1;
  engine::ScopedLogCapture log;
  Download("pack_4");
  // Waiting for a completion would never end in the rows where the transfer fails, because no
  // callback runs there. Becoming idle is the one end that all rows share.
  ASSERT_TRUE(RunUntil([&] { return Idle(); }));
  EXPECT_EQ(completions, c.completes ? 1 : 0);
  EXPECT_FALSE(Registered("pack_4"));
  EXPECT_EQ(FilesInCache(), 0u);
  // No level is given because the rows differ in it, so the text alone has to match.
  EXPECT_TRUE(log->Contains(c.logged)) << c.logged;
}

// Flipped is the only row that completes: the bundle arrived in full and was refused afterwards.
// The Truncated row leaves the text after the equals sign open and checks only that the transfer
// was reported as failed.
INSTANTIATE_TEST_SUITE_P(
    Faults, DownloadFaultTest,
    ::testing::Values(DownloadFault{"NotFound", "404:pack_4", false, "Error loading bundle. Error = HTTP/1.1 404"},
                      DownloadFault{"ServerError", "500:pack_4", false, "Error loading bundle. Error = HTTP/1.1 500"},
                      DownloadFault{"Stall", "stall:pack_4", false, "Error loading bundle. Error = Timeout"},
                      DownloadFault{"Truncated", "truncate:pack_4", false, "Error loading bundle. Error = "},
                      DownloadFault{"TooSlow", "trickle:pack_4", false, "Error loading bundle. Error = Timeout"},
                      DownloadFault{"Flipped", "flip:pack_4", true, "Unable to download bundle pack_4 from http"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Vantora::remote_test
