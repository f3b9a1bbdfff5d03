#pragma once
// A bundle fetched over HTTP, checked before anyone sees it. With a cache and the version the server's manifest
// names, the version is served from the cache when it is there; otherwise it is downloaded, verified (every
// entry's checksum, and the whole-file hash against that version) and stored in the cache, and only then handed
// over. Without a version it is verified on its own checksums and not cached. A bundle that fails is never
// kept: the request ends with Rejected() and an error naming the fault.
//
// A content check, when given, runs on the main thread once the bytes are verified and before they are cached:
// it builds what the caller needs from the bundle (its assets may refer to other registered bundles) and
// answers the fault, or nothing. A bundle whose contents fail is rejected like one whose bytes fail, so a
// version that hashes right but does not build never replaces a good one in the cache.
//
//   auto req = BundleWebRequest::Get(client, HttpRequest::Get(url), "pack_4", version, cache);
//   WaitAsync done{req};
//   co_await done;
//   std::shared_ptr<AssetBundle> bundle = req->Bundle();   // null on any failure
//
// Reading, verifying and storing run on a worker thread; the bundle object is made on the main thread.
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/BundleCache.h"
#include "engine/assets/BundleFile.h"
#include "engine/net/HttpClient.h"
#include "engine/net/NetOperation.h"

namespace engine {

class AssetBundle;

class BundleWebRequest final : public NetOperation {
 public:
  // The fault of a bundle whose contents do not build (naming the asset), or empty when it is usable.
  using ContentCheck = std::function<std::string(AssetBundle&)>;

  static std::shared_ptr<BundleWebRequest> Get(HttpClient& client, HttpRequest request, std::string name,
                                               std::optional<Hash128> version, std::optional<BundleCache> cache,
                                               ContentCheck check = {});
  ~BundleWebRequest() override;
  BundleWebRequest(const BundleWebRequest&) = delete;
  BundleWebRequest& operator=(const BundleWebRequest&) = delete;

  // Main thread: polling moves the request from download to verification.
  bool IsDone() const override;
  float Progress() const override;
  void Abort() override;
  uint64_t DownloadedBytes() const override;
  bool IsNetworkError() const override;
  bool IsHttpError() const override;
  std::string Error() const override;

  // The bundle came out of the cache, without a transfer.
  bool FromCache() const { return fromCache_; }
  // It arrived but failed verification or could not be stored; nothing was kept.
  bool Rejected() const { return IsDone() && rejected_; }
  const std::string& Name() const { return name_; }
  const std::string& Url() const { return request_.url; }
  // The HTTP transfer, or null when the cache served the bundle.
  const std::shared_ptr<HttpOperation>& Transfer() const { return transfer_; }

  // Once done: the bundle, or null on any failure. Made on the first call.
  std::shared_ptr<AssetBundle> Bundle();

 private:
  BundleWebRequest(HttpClient& client, HttpRequest request, std::string name, std::optional<Hash128> version,
                   std::optional<BundleCache> cache, ContentCheck check);
  enum class Stage { ReadingCache, Downloading, Verifying, Storing, Done };
  // Moves on when the current stage has finished; true once done.
  bool Advance();
  void StartCacheRead();
  void StartDownload();
  void StartVerify();
  void Verify(std::vector<uint8_t> bytes);
  // Main thread, verified bytes in hand: runs the content check, then stores them; false while storing.
  bool CheckAndStore();
  void Finish(bool networkError, std::string error);

  HttpClient::Sender client_;
  HttpRequest request_;
  std::string name_;
  std::optional<Hash128> version_;
  std::optional<BundleCache> cache_;
  ContentCheck check_;

  Stage stage_ = Stage::Downloading;
  std::shared_ptr<HttpOperation> transfer_;
  std::thread worker_;
  std::atomic<bool> workerDone_{false};
  bool aborted_ = false;
  // Written by the worker before workerDone_.
  std::optional<DecodedBundle> decoded_;
  std::string workerError_;
  std::string storeError_;
  // With a content check, the verified bytes wait here until the check passes.
  std::vector<uint8_t> unstored_;

  bool rejected_ = false;
  bool networkError_ = false;
  std::string error_;
  bool fromCache_ = false;
  std::shared_ptr<AssetBundle> bundle_;
  bool taken_ = false;
};

}  // namespace engine
