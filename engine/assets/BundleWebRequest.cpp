/*
 * Fetches a bundle from the cache or the network, verifies it and may store it. The work is a
 * chain of stages that moves on only when someone polls: IsDone calls Advance, which collects a
 * finished job or transfer and starts the next step. Background jobs read, verify and store; they
 * leave results in members and then set workerDone_, and Advance joins the job before using them.
 * An optional check builds the bundle on the polling thread and must pass before anything is
 * cached.
 */
#include "engine/assets/BundleWebRequest.h"

#include "engine/assets/AssetBundle.h"
#include "engine/log/Log.h"

namespace engine {

std::shared_ptr<BundleWebRequest> BundleWebRequest::Get(HttpClient& client, HttpRequest request, std::string name,
                                                        std::optional<Hash128> version,
                                                        std::optional<BundleCache> cache, ContentCheck check) {
  std::shared_ptr<BundleWebRequest> req(
      new BundleWebRequest(client, std::move(request), std::move(name), version, std::move(cache), std::move(check)));
  // The cache can answer only when the wanted version is known; otherwise the request goes
  // straight to the network.
  if (req->version_ && req->cache_ && req->cache_->IsVersionCached(req->name_, *req->version_)) {
    req->StartCacheRead();
  } else {
    req->StartDownload();
  }
  return req;
}

BundleWebRequest::BundleWebRequest(HttpClient& client, HttpRequest request, std::string name,
                                   std::optional<Hash128> version, std::optional<BundleCache> cache, ContentCheck check)
    : client_(client.GetSender()),
      request_(std::move(request)),
      name_(std::move(name)),
      version_(version),
      cache_(std::move(cache)),
      check_(std::move(check)) {
  // Without a version there is nothing to file it under.
  if (!version_) cache_.reset();
}

BundleWebRequest::~BundleWebRequest() {
  // Aborting first means the transfer need not run its course. The join is required because the
  // jobs capture this and write to its members.
  if (transfer_) transfer_->Abort();
  worker_.Join();
}

// Polling is what drives the request, hence the cast: a const query may change the stage. Advance
// takes no lock, so polls belong on one thread.
bool BundleWebRequest::IsDone() const { return const_cast<BundleWebRequest*>(this)->Advance(); }

// Only the download reports a fraction. Cache reading, verifying and storing show 0, and the value
// becomes 1 once the request is done, failed or not.
float BundleWebRequest::Progress() const {
  if (IsDone()) return 1.f;
  return stage_ == Stage::Downloading && transfer_ ? transfer_->Progress() : 0.f;
}

void BundleWebRequest::Abort() {
  if (stage_ == Stage::Done) return;
  // A running job is not interrupted. The flag is seen when Advance next collects a finished step,
  // so IsDone may stay false for a while after this call.
  aborted_ = true;
  if (transfer_) transfer_->Abort();
}

uint64_t BundleWebRequest::DownloadedBytes() const { return transfer_ ? transfer_->DownloadedBytes() : 0; }

bool BundleWebRequest::IsNetworkError() const { return IsDone() && networkError_; }

// A cache hit has no transfer, hence the null test. A bundle that fails verification is neither a
// network nor an HTTP error; only Error tells of it.
bool BundleWebRequest::IsHttpError() const {
  return IsDone() && !networkError_ && transfer_ && transfer_->IsHttpError();
}

std::string BundleWebRequest::Error() const { return IsDone() ? error_ : std::string(); }

void BundleWebRequest::Finish(bool networkError, std::string error) {
  networkError_ = networkError;
  error_ = std::move(error);
  stage_ = Stage::Done;
}

bool BundleWebRequest::Advance() {
  switch (stage_) {
    case Stage::ReadingCache:
      if (!workerDone_.load(std::memory_order_acquire)) return false;
      worker_.Join();
      if (aborted_) {
        decoded_.reset();
        Finish(true, "the request was aborted");
      } else if (decoded_) {
        fromCache_ = true;
        Finish(false, {});
      } else {
        // A cached copy that no longer reads is dropped and fetched again.
        Log::Warning("Bundle cache: " + workerError_ + "; removed, fetching it again");
        cache_->Remove(name_, *version_);
        // Cleared because the verify job reuses this flag. Left true from the cache read, it would
        // make the Verifying stage treat its job as finished at once.
        workerDone_.store(false, std::memory_order_relaxed);
        StartDownload();
        return false;
      }
      return true;
    case Stage::Downloading:
      if (!transfer_->IsDone()) return false;
      // Abort is tested first so that its own message wins over whatever the cancelled transfer
      // reports.
      if (aborted_ || transfer_->IsNetworkError() || transfer_->IsHttpError()) {
        Finish(aborted_ || transfer_->IsNetworkError(), aborted_ ? "the request was aborted" : transfer_->Error());
        return true;
      }
      StartVerify();
      return false;
    case Stage::Verifying:
      if (!workerDone_.load(std::memory_order_acquire)) return false;
      worker_.Join();
      if (aborted_) {
        decoded_.reset();
        Finish(true, "the request was aborted");
      } else if (!decoded_) {
        rejected_ = true;
        Finish(false, workerError_);
      } else if (check_) {
        return CheckAndStore();
      } else {
        // A bundle that could not be cached is still verified and usable, so this is a warning and
        // the request succeeds.
        if (!storeError_.empty()) Log::Warning("Bundle " + name_ + " not cached: " + storeError_);
        Finish(false, {});
      }
      return true;
    case Stage::Storing:
      if (!workerDone_.load(std::memory_order_acquire)) return false;
      worker_.Join();
      if (aborted_) {
        // Drops the bundle that the check already built. As taken_ is set by then, Bundle returns
        // null.
        bundle_.reset();
        Finish(true, "the request was aborted");
        return true;
      }
      if (!storeError_.empty()) Log::Warning("Bundle " + name_ + " not cached: " + storeError_);
      Finish(false, {});
      return true;
    case Stage::Done:
      return true;
  }
  return true;
}

void BundleWebRequest::StartCacheRead() {
  stage_ = Stage::ReadingCache;
  const std::string path = cache_->PathOf(name_, *version_).string();
  worker_ = BackgroundJob([this, path] {
    std::string error;
    if (auto file = BundleFile::ReadAll(path, error)) {
      decoded_ = BundleFile::Decode(std::move(file), error);
      // A file can be intact and still be the wrong bundle, so the version in its trailer must
      // also match the one it is filed under.
      if (decoded_ && !(decoded_->version == *version_)) {
        error = "holds version " + decoded_->version.ToHex();
        decoded_.reset();
      }
    }
    if (!decoded_) workerError_ = "cached " + name_ + " " + version_->ToHex() + " does not read: " + error;
    workerDone_.store(true, std::memory_order_release);
  });
}

void BundleWebRequest::StartDownload() {
  stage_ = Stage::Downloading;
  transfer_ = client_.Send(request_);
}

void BundleWebRequest::StartVerify() {
  stage_ = Stage::Verifying;
  std::vector<uint8_t> bytes = transfer_->TakeBytes();
  // The lambda is mutable so that the job can move the downloaded bytes on into Verify instead of
  // copying them.
  worker_ = BackgroundJob([this, bytes = std::move(bytes)]() mutable { Verify(std::move(bytes)); });
}

// Runs in the background job. The branches go from worst to best: undecodable, wrong version, good
// but awaiting the check, good and stored now. The first two leave decoded_ empty, which Advance
// reads as rejection.
void BundleWebRequest::Verify(std::vector<uint8_t> bytes) {
  std::string error;
  // The decoded bundle keeps its own copy: the download's buffer goes to the cache and is then dropped.
  auto file = BundleBytes::CopyOf(bytes);
  std::optional<DecodedBundle> decoded;
  if (!file)
    error = "no memory for " + std::to_string(bytes.size()) + " bytes";
  else
    decoded = BundleFile::Decode(std::move(file), error);
  const std::string subject = "bundle " + name_ + " from " + request_.url;
  if (!decoded) {
    workerError_ = subject + " failed verification: " + error;
  } else if (version_ && !(decoded->version == *version_)) {
    workerError_ =
        subject + " is version " + decoded->version.ToHex() + ", not the " + version_->ToHex() + " the manifest names";
    decoded.reset();
  } else if (check_) {
    // Storing waits until the check has passed, so a bundle that verifies but does not build never
    // enters the cache. CheckAndStore picks these bytes up.
    unstored_ = std::move(bytes);
  } else if (cache_ && !cache_->Store(name_, *version_, bytes, error)) {
    storeError_ = error;
  }
  decoded_ = std::move(decoded);
  // Last, with release order, so that the results written above are visible once Advance sees the
  // flag.
  workerDone_.store(true, std::memory_order_release);
}

// Called from Advance, so the bundle is built and checked on the polling thread. Returns true when
// the request is finished, and false when a store job has been started and must be waited for.
bool BundleWebRequest::CheckAndStore() {
  bundle_ = std::make_shared<AssetBundle>(std::move(*decoded_), request_.url);
  decoded_.reset();
  // Tells Bundle that bundle_ is already made, so it does not try to build one from the emptied
  // decoded_.
  taken_ = true;
  const std::string fault = check_(*bundle_);
  if (!fault.empty()) {
    bundle_.reset();
    unstored_ = {};
    rejected_ = true;
    Finish(false, "bundle " + name_ + " from " + request_.url + " does not build: " + fault);
    return true;
  }
  if (!cache_) {
    unstored_ = {};
    Finish(false, {});
    return true;
  }
  stage_ = Stage::Storing;
  // Still true from the verify job; it has to be cleared before the store job starts, or a poll
  // could take the store for finished.
  workerDone_.store(false, std::memory_order_relaxed);
  worker_ = BackgroundJob([this] {
    std::string error;
    // version_ is set whenever cache_ is, because the constructor drops the cache when there is no
    // version.
    if (!cache_->Store(name_, *version_, unstored_, error)) storeError_ = error;
    unstored_ = {};
    workerDone_.store(true, std::memory_order_release);
  });
  return false;
}

std::shared_ptr<AssetBundle> BundleWebRequest::Bundle() {
  if (!IsDone()) return nullptr;
  if (!taken_) {
    taken_ = true;
    if (decoded_) {
      // The origin given to the bundle is the place the bytes came from: the cache file's path on
      // a hit, the URL otherwise.
      const std::string origin = fromCache_ ? cache_->PathOf(name_, *version_).string() : request_.url;
      bundle_ = std::make_shared<AssetBundle>(std::move(*decoded_), origin);
    }
    decoded_.reset();
  }
  return bundle_;
}

}  // namespace engine
