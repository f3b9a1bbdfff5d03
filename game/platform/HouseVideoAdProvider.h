#pragma once
// The desktop's rewarded video: a short clip of our own that the game draws itself. It "loads" after a set
// delay, can be made to find no ad or to fail when shown, rewards when the clip has played to its end and
// reports the close.
//
// Whatever draws the clip subscribes to OnClipStarted, draws a countdown from Remaining(), offers the close
// button once CanClose() and calls Close(). Until a viewer is attached the ad closes itself at its end, so a
// run without a screen still gets the reward and the close.
#include <string>

#include "engine/core/Event.h"
#include "game/platform/AdProvider.h"

namespace Vantora {

class HouseVideoAdProvider final : public AdProvider {
 public:
  enum class Fill { Always, FailToDisplay, Never };
  struct Options {
    float loadSeconds = 2.f;
    Fill fill = Fill::Always;
    float videoSeconds = 5.f;
  };
  struct Clip {
    int number = 0;  // 1 for the first clip of the run, so a viewer can vary what it shows
    float duration = 0;
  };

  HouseVideoAdProvider();
  explicit HouseVideoAdProvider(Options options);

  static Fill ParseFill(const std::string& text);  // "always", "fail", "never"; anything else: Always

  // ---- for the viewer ----
  engine::Event<const Clip&> OnClipStarted;
  engine::Event<bool /*rewarded*/> OnClipEnded;
  void AttachViewer(bool attached) { viewer_ = attached; }
  bool IsPlaying() const { return state_ == State::Playing || state_ == State::Ended; }
  float Remaining() const;
  bool CanClose() const { return state_ == State::Ended; }
  // The close button: after the end it closes the ad; before it, the ad closes without a reward.
  void Close();

  void SetListener(AdProviderListener* listener) override { listener_ = listener; }
  void Initialize(const std::string& sdkKey) override;
  void LoadRewardedAd(const std::string& unitId) override;
  bool IsRewardedAdReady(const std::string& unitId) const override;
  void ShowRewardedAd(const std::string& unitId) override;
  void Update(float seconds) override;

  const Options& GetOptions() const { return options_; }

 private:
  enum class State { Uninitialized, Initializing, Idle, Loading, Ready, Playing, Ended };
  void Dismiss(bool rewarded);

  Options options_;
  AdProviderListener* listener_ = nullptr;
  State state_ = State::Uninitialized;
  float timer_ = 0;
  int clips_ = 0;
  bool viewer_ = false;
};

}  // namespace Vantora
