#pragma once
// The pack download dialog: asks whether to fetch one pack's bundle from the content server (or starts at
// once when the player already said so on the pack's card), checks the connection first (the no-internet box when it
// fails, the question stays), then shows the progress bar, the size and a stop button, and closes itself when the
// download ends. The pack is registered by the downloader.
#include <cstdint>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ui/panels/BasePanel.h"
#include "game/ui/panels/IDownloadPanel.h"
#include "game/ui/panels/SizeUnits.h"

namespace Vantora {

class DownloadBundlesPanel : public BasePanel, public IDownloadPanel {
 public:
  engine::Ref<engine::RectTransform> InnerPanel;
  engine::Ref<engine::UIImage> BcgrImage;
  engine::Ref<engine::Text> packNameLabel;
  engine::Ref<engine::Text> questionLabel;
  engine::Ref<engine::Text> percentageLabel;
  // Downloaded and whole size ("0.4 / 2.2 MB"); shown once the server told the size.
  engine::Ref<engine::Text> sizeLabel;
  // Display only: the bar the download fills.
  engine::Ref<engine::Slider> downloadSlider;
  engine::Ref<engine::Button> yesButton;
  engine::Ref<engine::Button> noButton;
  engine::Ref<engine::Button> stopDownloadButton;
  REFLECT_DERIVED(DownloadBundlesPanel, BasePanel, InnerPanel, BcgrImage, packNameLabel, questionLabel, percentageLabel,
                  sizeLabel, downloadSlider, yesButton, noButton, stopDownloadButton)

  std::string PackUID;

  void Init(const std::string& packUID, CloseCallback OnCloseCallback) override;
  // Answers the question at once (the check, then the bar); the question only comes back to try again.
  void StartDownload() override;
  void Show() override;
  void Close() override;

  void OnYesClick();
  void DownloadAfterPing(bool isHasInternet);
  void OnDownloadProgress(float progress);
  void OnDownloadComplete();
  // The download did not come (the content server is out of reach or answered with an error): the dialog says
  // the pack cannot be downloaded right now and offers to try again.
  void OnDownloadFailed();
  // Seconds the dialog says the pack is ready before it closes.
  static constexpr float READY_SECONDS = 1.2f;
  void OnStopDownloadClick();

  // "SID_DOWNLOADING" text, a blank and the whole percentage (cut toward zero) with its sign, e.g.
  // "Downloading 99%".
  static std::string PercentageText(const std::string& downloading, float progress);
  // "0.4 / 2.2 MB" (one decimal, 1 MB = 1 000 000 bytes); below 0.1 MB in KB; the units' names as given.
  static std::string SizeText(uint64_t downloaded, uint64_t total, const SizeUnits& units = {});

  bool Downloading() const { return downloading_; }

  void OnDestroy() override;

 private:
  void Unsubscribe();
  // Back to the question, with `sid` as its text (yes tries again).
  void AskAgain(const char* sid);

  CloseCallback OnCloseCallback;
  bool downloading_ = false;
  bool subscribed_ = false;
};

}  // namespace Vantora
