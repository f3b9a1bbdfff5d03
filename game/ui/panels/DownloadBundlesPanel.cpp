/*
 * Asks whether to download a pack, then follows the download to its end. Both a tap on yes and
 * StartDownload lead to a connection check, and its answer either starts loading or puts the
 * question back with the reason. While loading, the panel listens to the downloader's progress
 * event; completion, failure, stop and destruction each drop that subscription. Two flags carry
 * the state: downloading_ blocks a second start, and subscribed_ makes unsubscribing repeatable.
 * Callbacks hold a reference to the panel and do nothing once it is gone.
 */
#include "game/ui/panels/DownloadBundlesPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/log/Log.h"
#include "game/ads/ServerConnection.h"
#include "game/assets/AssetsManager.h"
#include "game/locale/LocaleManager.h"
#include "game/platform/GameContext.h"
#include "game/ui/UIManager.h"

namespace Vantora {

namespace {
std::string Localised(const char* sid) { return LocaleManager::Exist() ? LocaleManager::Instance()->Get(sid) : sid; }

AssetBundlesDownloadHandler* Downloader() {
  return AssetsManager::Exist() ? AssetsManager::Instance()->AssetBundlesDownloadHandler() : nullptr;
}

void SetActive(engine::Component* c, bool active) {
  if (c) c->GetGameObject().SetActive(active);
}
}  // namespace

void DownloadBundlesPanel::Init(const std::string& packUID, CloseCallback callback) {
  IsPopUp = true;
  PackUID = packUID;
  OnCloseCallback = std::move(callback);
  if (packNameLabel) packNameLabel->SetText(Localised("SID_DOWNLOAD"));
  // The parts shown only while downloading start hidden, where no label localises itself: their texts are set here.
  if (percentageLabel) percentageLabel->SetText(Localised("SID_DOWNLOADING"));
  // The argument includes inactive children, which matters because the button may be hidden at
  // this point.
  if (stopDownloadButton)
    for (engine::Text* label : stopDownloadButton->GetGameObject().GetComponentsInChildren<engine::Text>(true))
      label->SetText(Localised("SID_STOP"));
  engine::Ref<DownloadBundlesPanel> self(this);
  // Wires one button to one method and skips a button the template lacks. Close is virtual, so the
  // call through the method pointer still reaches an override.
  auto wire = [&](engine::Button* button, void (DownloadBundlesPanel::*method)()) {
    if (!button) return;
    button->onClick.Add(
        [self, method] {
          if (auto* p = self.Get()) (p->*method)();
        },
        this);
  };
  wire(yesButton.Get(), &DownloadBundlesPanel::OnYesClick);
  wire(noButton.Get(), &DownloadBundlesPanel::Close);
  wire(stopDownloadButton.Get(), &DownloadBundlesPanel::OnStopDownloadClick);
}

void DownloadBundlesPanel::Show() { PlayPopUpShow(BcgrImage.Get(), InnerPanel.Get()); }

void DownloadBundlesPanel::Close() { PlayPopUpClose(BcgrImage.Get(), InnerPanel.Get(), OnCloseCallback); }

// Starts without asking, for a caller that already has the user's consent. It shares the path of
// the yes button, so a failed check brings the question and both buttons back. Init must have run,
// since it sets the pack and the callbacks.
void DownloadBundlesPanel::StartDownload() {
  // The empty bar and the stop button show while the connection is checked, not the question.
  SetActive(questionLabel.Get(), false);
  SetActive(yesButton.Get(), false);
  SetActive(noButton.Get(), false);
  SetActive(stopDownloadButton.Get(), true);
  SetActive(downloadSlider.Get(), true);
  if (downloadSlider) downloadSlider->SetValue(0.f);
  if (percentageLabel) percentageLabel->SetText(PercentageText(Localised("SID_DOWNLOADING"), 0.f));
  OnYesClick();
}

void DownloadBundlesPanel::OnYesClick() {
  engine::Ref<DownloadBundlesPanel> self(this);
  // The check runs as a routine and answers later; by then the panel may be closing or gone, so
  // the answer is judged again in DownloadAfterPing.
  StartRoutine(ServerConnection::Ping([self](bool isHasInternet) {
    if (auto* p = self.Get()) p->DownloadAfterPing(isHasInternet);
  }));
}

void DownloadBundlesPanel::DownloadAfterPing(bool isHasInternet) {
  if (!isHasInternet) {
    // Said in the dialog itself: a second box stacked over it would hide the question. A check that went to
    // the content server itself only tells that the server is out of reach, not that the internet is.
    const bool separateCheck = GetWorld() && !GameContext::Of(*GetWorld()).PingIsContentServer();
    engine::Log::Warning(std::string("DownloadBundlesPanel: ") +
                         (separateCheck ? "no internet" : "the content server is out of reach") + "; " + PackUID +
                         " is not downloaded");
    // Without a world the kind of check is unknown, and the more general download message is used.
    AskAgain(separateCheck ? "SID_NO_INTERNET" : "SID_DOWNLOAD_FAILED");
    return;
  }
  // A second answer (yes tapped twice before the first check ended) starts nothing more.
  if (downloading_ || IsClosing) return;
  // StartDownload has already made this switch, but after a tap on yes the question is still
  // showing.
  SetActive(questionLabel.Get(), false);
  SetActive(yesButton.Get(), false);
  SetActive(noButton.Get(), false);
  SetActive(stopDownloadButton.Get(), true);
  SetActive(downloadSlider.Get(), true);
  // Set before loading begins, so a callback that fires inside LoadNewBundle can still clear it.
  downloading_ = true;
  if (AssetBundlesDownloadHandler* downloader = Downloader()) {
    // Subscribed before the load is requested, so early progress is not missed.
    downloader->downloadProgressEvent.Add(this, &DownloadBundlesPanel::OnDownloadProgress);
    subscribed_ = true;
  }
  if (!AssetsManager::Exist()) {
    engine::Log::Error("DownloadBundlesPanel: no asset manager; " + PackUID + " cannot be downloaded");
    return;
  }
  engine::Ref<DownloadBundlesPanel> self(this);
  AssetsManager::Instance()->LoadNewBundle(
      PackUID,
      [self] {
        if (auto* p = self.Get()) p->OnDownloadComplete();
      },
      [self] {
        if (auto* p = self.Get()) p->OnDownloadFailed();
      });
}

// Cuts the fraction off instead of rounding, so 0.996 reads 99% and 100% appears only once
// progress reaches 1.
std::string DownloadBundlesPanel::PercentageText(const std::string& downloading, float progress) {
  const double percent = std::trunc(static_cast<double>(progress) * 100.0);
  return downloading + " " + std::to_string(static_cast<long long>(percent)) + "%";
}

std::string DownloadBundlesPanel::SizeText(uint64_t downloaded, uint64_t total, const SizeUnits& units) {
  char text[64];
  if (total < 100000) {
    std::snprintf(text, sizeof text, "%llu / %llu ", static_cast<unsigned long long>(downloaded / 1000),
                  static_cast<unsigned long long>(total / 1000));
    return text + units.kilobytes;
  }
  std::snprintf(text, sizeof text, "%.1f / %.1f ", static_cast<double>(downloaded) / 1e6,
                static_cast<double>(total) / 1e6);
  return text + units.megabytes;
}

void DownloadBundlesPanel::OnDownloadProgress(float progress) {
  if (percentageLabel) percentageLabel->SetText(PercentageText(Localised("SID_DOWNLOADING"), progress));
  if (downloadSlider) downloadSlider->SetValue(progress);
  const AssetBundlesDownloadHandler* downloader = Downloader();
  // The size stays hidden until the downloader knows it, as a total of zero would say nothing.
  if (sizeLabel && downloader && downloader->DownloadSize() > 0) {
    const double total = downloader->DownloadSize();
    // The byte count is derived from the progress, clamped so that it stays between zero and the
    // total.
    const double done = std::clamp(static_cast<double>(progress), 0.0, 1.0) * total;
    sizeLabel->SetText(SizeText(static_cast<uint64_t>(done), static_cast<uint64_t>(total), SizeUnits::Localised()));
    SetActive(sizeLabel.Get(), true);
  }
}

void DownloadBundlesPanel::OnDownloadComplete() {
  Unsubscribe();
  downloading_ = false;
  // The completion call is not taken as proof: if the pack is not there, this counts as a failure.
  // OnDownloadFailed then unsubscribes a second time, which does nothing.
  if (!AssetsManager::Exist() || !AssetsManager::Instance()->HasAssetBundleDownloaded(PackUID)) {
    OnDownloadFailed();
    return;
  }
  engine::Log::Info("DownloadBundlesPanel: " + PackUID + " is ready");
  SetActive(stopDownloadButton.Get(), false);
  SetActive(downloadSlider.Get(), false);
  SetActive(sizeLabel.Get(), false);
  if (questionLabel) {
    questionLabel->SetText(Localised("SID_PACK_READY"));
    SetActive(questionLabel.Get(), true);
  }
  engine::Ref<DownloadBundlesPanel> self(this);
  // Leaves the ready message up for READY_SECONDS; the reference covers a panel destroyed during
  // the wait.
  Invoke(READY_SECONDS, [self] {
    if (auto* p = self.Get()) p->Close();
  });
}

// Leaves the panel open with downloading_ cleared, so another tap on yes can try again.
void DownloadBundlesPanel::OnDownloadFailed() {
  Unsubscribe();
  downloading_ = false;
  engine::Log::Warning("DownloadBundlesPanel: " + PackUID + " cannot be downloaded right now");
  AskAgain("SID_DOWNLOAD_FAILED");
}

// Undoes the downloading view and shows the reason where the question stood. The buttons keep
// their wiring from Init, so yes runs the connection check again.
void DownloadBundlesPanel::AskAgain(const char* sid) {
  SetActive(stopDownloadButton.Get(), false);
  SetActive(downloadSlider.Get(), false);
  SetActive(sizeLabel.Get(), false);
  if (questionLabel) {
    questionLabel->SetText(Localised(sid));
    SetActive(questionLabel.Get(), true);
  }
  SetActive(yesButton.Get(), true);
  SetActive(noButton.Get(), true);
}

// Stops the loading through the asset manager, then drops the subscription before the exit starts,
// so no progress is written while the panel fades.
void DownloadBundlesPanel::OnStopDownloadClick() {
  if (AssetsManager::Exist()) AssetsManager::Instance()->StopLoadBundles();
  Unsubscribe();
  downloading_ = false;
  Close();
}

void DownloadBundlesPanel::Unsubscribe() {
  if (!subscribed_) return;
  // Cleared even if the downloader no longer exists, since there is then nothing left to remove.
  subscribed_ = false;
  if (AssetBundlesDownloadHandler* downloader = Downloader())
    downloader->downloadProgressEvent.Remove(this, &DownloadBundlesPanel::OnDownloadProgress);
}

// Covers a panel destroyed in the middle of a download, whose handler would otherwise stay
// registered with the downloader.
void DownloadBundlesPanel::OnDestroy() { Unsubscribe(); }

}  // namespace Vantora
