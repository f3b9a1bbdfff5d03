/*
 * Downloads a bundle over HTTP from a content server process and checks how a request verifies it,
 * caches it and reports failure. The fixture writes one valid bundle where the server looks for it
 * and keeps its version; each test starts a server, optionally with faults, creates a request and
 * polls until it is done. The outcome is then read from the request's bundle, its error flags and
 * the files in a separate cache folder.
 */
#include "engine/assets/BundleWebRequest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/assets/AssetBundle.h"
#include "engine/log/Log.h"
#include "tests/engine/storage/TempDir.h"
#include "tests/support/ContentServerProcess.h"

namespace {

namespace fs = std::filesystem;
using engine::BundleCache;
using engine::BundleWebRequest;
using engine::Hash128;
using engine::HttpRequest;
using namespace std::chrono_literals;

// The test thread does nothing but sleep here, so the operation has to advance without being
// pumped. The last IsDone call decides the result, so an operation that finishes right at the
// deadline still counts as done.
bool WaitDone(const engine::AsyncOperation& op, std::chrono::seconds limit = 20s) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!op.IsDone() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(2ms);
  return op.IsDone();
}

// About 300 KB, so slow answers take a while.
std::vector<uint8_t> BundleBytes(const std::string& seed) {
  std::string text;
  // The product wraps modulo 2^32, which is defined for unsigned values: i = 2 gives 5308871522 -
  // 4294967296 = 1013904226. Neighbouring lines therefore differ in most of their digits, and a
  // different seed gives a bundle with another version.
  for (int i = 0; i < 20000; ++i) text += seed + std::to_string(i * 2654435761u) + "\n";
  return engine::BundleFile::Encode({{"note", "Text", std::vector<uint8_t>(text.begin(), text.end())}});
}

size_t FilesUnder(const fs::path& dir) {
  size_t n = 0;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file()) ++n;
  return n;
}

class BundleWebRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bytes = BundleBytes("v2-");
    version = *engine::BundleFile::VersionOf(bytes);
    // This path must match the URL built in Get, and the version above comes from the same bytes,
    // so an undisturbed download verifies.
    storage_test::WriteFile(root.path() / "AssetBundles" / "iOS" / "pack_4", std::string(bytes.begin(), bytes.end()));
  }
  std::unique_ptr<net_test::ContentServerProcess> Serve(std::vector<std::string> faults = {}, int trickle = 0) {
    auto s = std::make_unique<net_test::ContentServerProcess>(
        net_test::ContentServerProcess::Options{root.path(), std::move(faults), trickle, false});
    // EXPECT and not ASSERT, because the ASSERT macros return without a value and this function
    // has to return the server.
    EXPECT_TRUE(s->Running());
    return s;
  }
  HttpRequest Get(const net_test::ContentServerProcess& s) const {
    HttpRequest r = HttpRequest::Get(s.Url() + "/AssetBundles/iOS/pack_4");
    r.lowSpeedTime = 1s;
    return r;
  }

  // Served files and cached files live in separate folders, so a count under cacheDir never
  // includes the bundle being served. cacheDir has to precede cache, which is built from its path.
  storage_test::TempDir root;
  storage_test::TempDir cacheDir;
  BundleCache cache{cacheDir.path()};
  engine::HttpClient client;
  std::vector<uint8_t> bytes;
  Hash128 version;
};

TEST_F(BundleWebRequestTest, DownloadIsVerifiedCachedAndThenServedFromTheCache) {
  auto server = Serve();
  auto first = BundleWebRequest::Get(client, Get(*server), "pack_4", version, cache);
  ASSERT_TRUE(WaitDone(*first));
  ASSERT_TRUE(first->Bundle()) << first->Error();
  EXPECT_FALSE(first->FromCache());
  EXPECT_EQ(first->Bundle()->Version(), version);
  EXPECT_EQ(cache.GetCachedVersions("pack_4"), std::vector<Hash128>{version});

  auto second = BundleWebRequest::Get(client, Get(*server), "pack_4", version, cache);
  ASSERT_TRUE(WaitDone(*second));
  ASSERT_TRUE(second->Bundle());
  EXPECT_TRUE(second->FromCache());
  // FromCache is the request's own claim; the server's count of one GET for two requests confirms
  // it from outside.
  EXPECT_EQ(server->CountRequests("GET", "/pack_4"), 1u) << "the cached version is not fetched again";
}

TEST_F(BundleWebRequestTest, WithoutAVersionItIsVerifiedButNotCached) {
  auto server = Serve();
  // With no version given there is nothing to file the bundle under, so it is delivered but the
  // cache folder stays empty.
  auto req = BundleWebRequest::Get(client, Get(*server), "pack_4", std::nullopt, cache);
  ASSERT_TRUE(WaitDone(*req));
  EXPECT_TRUE(req->Bundle()) << req->Error();
  EXPECT_EQ(FilesUnder(cacheDir.path()), 0u);
}

// Exactly one of the three flags is true in each case. A body that breaks off or takes too long is
// a network error, a 404 or 500 is an HTTP error, and a body that arrives but fails verification
// is rejected, which is neither of the other two.
struct FaultCase {
  const char* name;
  std::string fault;
  bool networkError;
  bool httpError;
  bool rejected;
};

// The base fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class BundleWebRequestFaultTest : public BundleWebRequestTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(BundleWebRequestFaultTest, NothingIsKeptAndTheReasonIsGiven) {
  const FaultCase& c = GetParam();
  auto server = Serve({c.fault}, 20000);
  HttpRequest r = Get(*server);
  // Well below the 20 s that WaitDone allows, so a transfer that would drag on ends as a failed
  // request and not as a test that ran out of patience.
  r.totalTimeout = 3s;
  auto req = BundleWebRequest::Get(client, r, "pack_4", version, cache);
  ASSERT_TRUE(WaitDone(*req));
  EXPECT_FALSE(req->Bundle());
  EXPECT_EQ(req->IsNetworkError(), c.networkError) << req->Error();
  EXPECT_EQ(req->IsHttpError(), c.httpError) << req->Error();
  EXPECT_EQ(req->Rejected(), c.rejected) << req->Error();
  EXPECT_FALSE(req->Error().empty());
  EXPECT_EQ(FilesUnder(cacheDir.path()), 0u) << "nothing half-written";
}

INSTANTIATE_TEST_SUITE_P(Cases, BundleWebRequestFaultTest,
                         ::testing::Values(FaultCase{"NotFound", "404:pack_4", false, true, false},
                                           FaultCase{"ServerError", "500:pack_4", false, true, false},
                                           FaultCase{"Stall", "stall:pack_4", true, false, false},
                                           FaultCase{"Truncated", "truncate:pack_4", true, false, false},
                                           FaultCase{"FlippedBytes", "flip:pack_4", false, false, true},
                                           FaultCase{"TooSlow", "trickle:pack_4", true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BundleWebRequestTest, AnotherVersionThanTheManifestNamesIsRejected) {
  auto server = Serve();
  // The version of a different valid bundle. The server still sends the "v2-" bytes, so the
  // download itself is intact and the mismatch with the requested version is the sole reason to
  // reject it.
  const Hash128 named = *engine::BundleFile::VersionOf(BundleBytes("v3-"));
  auto req = BundleWebRequest::Get(client, Get(*server), "pack_4", named, cache);
  ASSERT_TRUE(WaitDone(*req));
  EXPECT_FALSE(req->Bundle());
  EXPECT_TRUE(req->Rejected());
  EXPECT_NE(req->Error().find(named.ToHex()), std::string::npos) << req->Error();
  EXPECT_EQ(FilesUnder(cacheDir.path()), 0u);
}

TEST_F(BundleWebRequestTest, ACachedCopyThatNoLongerReadsIsFetchedAgain) {
  std::string damaged(bytes.begin(), bytes.end());
  // Flipping one bit in the middle leaves the size unchanged, so the damage shows only when the
  // content is read.
  damaged[damaged.size() / 2] ^= 0x01;
  storage_test::WriteFile(cache.PathOf("pack_4", version), damaged);
  auto server = Serve();
  // Set up before the request starts, so a warning logged as early as Get is captured too.
  engine::ScopedLogCapture log;
  auto req = BundleWebRequest::Get(client, Get(*server), "pack_4", version, cache);
  ASSERT_TRUE(WaitDone(*req));
  ASSERT_TRUE(req->Bundle()) << req->Error();
  EXPECT_FALSE(req->FromCache());
  EXPECT_TRUE(log->Contains("does not read", engine::LogLevel::Warning));
  // The fresh download has to replace the damaged file at the same path, or the next request would
  // meet the damage again.
  EXPECT_EQ(storage_test::ReadFile(cache.PathOf("pack_4", version)), std::string(bytes.begin(), bytes.end()));
}

TEST_F(BundleWebRequestTest, AbortDuringTheBodyKeepsNothing) {
  auto server = Serve({"trickle:pack_4"}, 50000);
  auto req = BundleWebRequest::Get(client, Get(*server), "pack_4", version, cache);
  // Waits for the first bytes so that the abort lands in the middle of the body. The two checks
  // after the loop confirm that state: some progress made, but not done.
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (req->DownloadedBytes() == 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(2ms);
  EXPECT_GT(req->Progress(), 0.f);
  EXPECT_FALSE(req->IsDone());
  req->Abort();
  ASSERT_TRUE(WaitDone(*req, 5s));
  EXPECT_FALSE(req->Bundle());
  EXPECT_TRUE(req->IsNetworkError());
  EXPECT_EQ(FilesUnder(cacheDir.path()), 0u);
}

}  // namespace
