/*
 * Plays the part of an ad network with a small state machine driven by Update. Initialize,
 * LoadRewardedAd and ShowRewardedAd each act from one state only and are otherwise ignored, so a
 * caller waits for the listener callback before the next step. Closing returns to Idle, from where
 * a new load is needed.
 */
#include "game/platform/HouseVideoAdProvider.h"

#include <algorithm>

#include "engine/log/Log.h"

namespace Vantora {

HouseVideoAdProvider::HouseVideoAdProvider() : HouseVideoAdProvider(Options{}) {}

HouseVideoAdProvider::HouseVideoAdProvider(Options options) : options_(options) {
  // A negative time counts as zero; even then the load finishes in an Update, not inside
  // LoadRewardedAd.
  options_.loadSeconds = std::max(0.f, options_.loadSeconds);
  options_.videoSeconds = std::max(0.f, options_.videoSeconds);
}

HouseVideoAdProvider::Fill HouseVideoAdProvider::ParseFill(const std::string& text) {
  if (text == "fail") return Fill::FailToDisplay;
  if (text == "never") return Fill::Never;
  return Fill::Always;
}

void HouseVideoAdProvider::Initialize(const std::string&) {
  if (state_ == State::Uninitialized) state_ = State::Initializing;
}

void HouseVideoAdProvider::LoadRewardedAd(const std::string&) {
  if (state_ != State::Idle) return;
  state_ = State::Loading;
  timer_ = options_.loadSeconds;
}

bool HouseVideoAdProvider::IsRewardedAdReady(const std::string&) const { return state_ == State::Ready; }

// timer_ also counts down the load, so outside Playing the answer is 0.
float HouseVideoAdProvider::Remaining() const { return state_ == State::Playing ? std::max(0.f, timer_) : 0.f; }

void HouseVideoAdProvider::ShowRewardedAd(const std::string&) {
  if (state_ != State::Ready) return;
  if (options_.fill == Fill::FailToDisplay) {
    state_ = State::Idle;
    if (listener_) listener_->OnRewardedAdFailedToDisplay();
    return;
  }
  state_ = State::Playing;
  timer_ = options_.videoSeconds;
  const Clip clip{++clips_, options_.videoSeconds};
  engine::Log::Info("House video: playing clip " + std::to_string(clip.number));
  if (listener_) listener_->OnRewardedAdDisplayed();
  OnClipStarted.Raise(clip);
}

void HouseVideoAdProvider::Close() {
  if (state_ == State::Playing)
    Dismiss(false);
  else if (state_ == State::Ended)
    Dismiss(true);
}

void HouseVideoAdProvider::Dismiss(bool rewarded) {
  // Idle is set before the events so that a handler can request the next load at once;
  // LoadRewardedAd ignores it in any other state.
  state_ = State::Idle;
  OnClipEnded.Raise(rewarded);
  if (listener_) listener_->OnRewardedAdDismissed();
}

void HouseVideoAdProvider::Update(float seconds) {
  switch (state_) {
    case State::Initializing:
      state_ = State::Idle;
      if (listener_) listener_->OnSdkInitialized();
      break;
    case State::Loading:
      timer_ -= seconds;
      // With a 2 second load and steps of 0.5, the fourth call reaches 0 and ends it; time beyond
      // the end is not carried over.
      if (timer_ > 0) break;
      if (options_.fill == Fill::Never) {
        state_ = State::Idle;
        if (listener_) listener_->OnRewardedAdFailed();
      } else {
        state_ = State::Ready;
        if (listener_) listener_->OnRewardedAdLoaded();
      }
      break;
    case State::Playing:
      timer_ -= seconds;
      if (timer_ > 0) break;
      state_ = State::Ended;
      if (listener_) listener_->OnRewardedAdReceivedReward();
      // With no viewer to call Close, the ad would stay in Ended, where loads are ignored.
      if (!viewer_) Dismiss(true);
      break;
    default:
      break;
  }
}

}  // namespace Vantora
