/*
 * Drives start-up as a coroutine, then picks the next puzzle, records solves, opens web pages and
 * reacts to pauses. Start-up has two halves that meet at the terms: StartupRoutine loads the
 * profile and configuration and runs the module hooks, and InitAfterAcceptTermsPolicy, called
 * directly or by the terms panel, loads the progress and moves to the main scene. Progress is
 * looked up pack by pack from the catalogue, so the configuration has to be loaded before it.
 * userProgress_ and numSolvedPuzzles are shared by the solve and search methods.
 */
#include "game/core/Game.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "game/content/Constants.h"
#include "game/core/GameNotificationsManager.h"

namespace Vantora {

using ShardgramTypeDefs::Puzzles::PackInfo;
using ShardgramTypeDefs::Puzzles::PuzzlePlayConditions;
using ShardgramTypeDefs::Puzzles::ShardgramInfo;
using ShardgramTypeDefs::UserProfile::UserProfileData;

namespace {
// Lets PackInfoDict return a reference even when there is no configuration manager.
const PackInfoDictionary kNoPacks;
}

// The order is part of the contract: GameNotificationsManager picks titles and bodies by index and
// schedules nothing with fewer than eight texts.
const std::vector<std::string>& Game::NotificationTexts() {
  static const std::vector<std::string> texts = {"Look what we have!", "Brand new art puzzles for a brand new day!",
                                                 "Take a break",       "Click to rest from a busy day",
                                                 "Need a challenge?",  "Only 5% of players can solve hard puzzles!",
                                                 "We miss you!",       "Come back and relax with new puzzles!"};
  return texts;
}

// A manager set by the scene wins; otherwise the singleton is looked up once and remembered in the
// field.
Vantora::ConfigManager& Game::Config() {
  if (Vantora::ConfigManager* scene = ConfigManager.Get()) return *scene;
  Vantora::ConfigManager* config = Vantora::ConfigManager::Instance();
  ConfigManager = config;
  return *config;
}

GameContext& Game::Context() { return GameContext::Of(*GetWorld()); }

const PackInfoDictionary& Game::PackInfoDict() const {
  // Asked first because reading the singleton with none registered throws.
  if (!Vantora::ConfigManager::Exist()) return kNoPacks;
  return Vantora::ConfigManager::Instance()->GetPPackInfoDict();
}

// A negative value means not counted yet. The count is taken on the first call that finds progress
// and is then kept up to date by SaveSolvedPuzzle; before that the result stays negative and a
// later call tries again.
int Game::NumSolvedPuzzles() {
  if (numSolvedPuzzles < 0 && userProgress_) numSolvedPuzzles = userProgress_->GetSolvedAmount();
  return numSolvedPuzzles;
}

void Game::OnStart() { StartRoutine(StartupRoutine()); }

engine::Routine Game::StartupRoutine() {
  CurrentState = GameState::LOADING;
  userProgress_ = std::make_shared<ShardgramTypeDefs::UserProfile::UserProgress>();
  SaveController = std::make_unique<Vantora::SaveController>(Context().Prefs());

  profileData_ = SaveController->LoadUserProfileData();
  const bool firstRun = !profileData_;
  if (profileData_)
    engine::Log::Info("You have locally user with id = " + std::to_string(profileData_->id));
  else
    engine::Log::Info("You DON'T have user locally");

  engine::Log::Info("Start-up: loading the configuration");
  // Awaited to the end because the catalogue size is logged next and LoadAllPackData later walks
  // the same catalogue.
  co_await Config().InitializeCoroutine();
  engine::Log::Info("Start-up: configuration loaded, " + std::to_string(PackInfoDict().size()) +
                    " packs in the catalogue");

  if (Hooks.initializeAssets) {
    engine::Log::Info("Start-up: loading the asset bundles");
    co_await Hooks.initializeAssets();
  } else {
    engine::Log::Info("Start-up: no asset manager, skipping the bundles");
  }

  auto step = [](const engine::Action& hook, const char* what) {
    if (hook) {
      engine::Log::Info(std::string("Start-up: starting ") + what);
      hook();
    } else {
      engine::Log::Info(std::string("Start-up: no ") + what + ", skipped");
    }
  };
  step(Hooks.startInterface, "interface manager");
  step(Hooks.initializeLocale, "localiser");
  step(Hooks.initAnalytics, "analytics");
  step(Hooks.initAds, "ads");

  if (firstRun) {
    if (Hooks.showTermsPolicyPanel) {
      engine::Log::Info("Start-up: waiting for the terms to be accepted");
      // The panel may call back long after this routine has ended, so the callback holds a Ref and
      // does nothing if the game object is gone by then.
      engine::Ref<Game> self(this);
      Hooks.showTermsPolicyPanel([self] {
        if (Game* game = self.Get()) game->InitAfterAcceptTermsPolicy();
      });
      // Ends the routine rather than suspending it: the second half of start-up now depends
      // entirely on the panel's callback.
      co_return;
    }
    engine::Log::Info("Start-up: no terms panel, the terms count as accepted");
  }
  InitAfterAcceptTermsPolicy();
}

void Game::InitAfterAcceptTermsPolicy() {
  // The profile is stored only once the terms are accepted. A player who quits at the panel
  // therefore has no profile, and the next start is a first run that asks again.
  if (!profileData_) {
    profileData_ = std::make_shared<UserProfileData>(0, "");
    SaveController->SaveUserProfileData(*profileData_);
    engine::Log::Info("Start-up: new user profile stored");
  }
  LoadAllPackData();
  engine::Log::Info("Start-up: progress loaded, " + std::to_string(userProgress_->packs.size()) +
                    " packs with progress");

  if (GameNotificationsManager* notifications = NotificationsManager.Get()) {
    engine::Log::Info("Start-up: initialising the notifications");
    notifications->Initialize(NOTIFICATION_CHANNEL, NotificationTexts());
  } else {
    engine::Log::Info("Start-up: no notifications manager, skipped");
  }
  if (Hooks.resetCanvasAndSafeArea) Hooks.resetCanvasAndSafeArea();
  StartRoutine(LoadMainScene());
}

engine::Routine Game::LoadMainScene() {
  if (Hooks.showLoaderBetween) co_await Hooks.showLoaderBetween();
  // Fetched after the fade, since the object may have left its world while the routine was
  // waiting.
  engine::World* world = GetWorld();
  if (!world) co_return;
  if (!world->HasScene(Constants::MAIN_SCENE)) {
    engine::Log::Warning(std::string("Start-up: no scene \"") + Constants::MAIN_SCENE +
                         "\" registered, staying in the start-up scene");
    co_return;
  }
  engine::Log::Info(std::string("Start-up: loading the scene \"") + Constants::MAIN_SCENE + "\"");
  world->LoadScene(Constants::MAIN_SCENE);
}

// Creates the progress and the save controller if start-up has not done so. Loaded packs are
// appended without clearing the list, so a second call on the same progress would list them twice;
// packs with nothing stored add no entry.
void Game::LoadAllPackData() {
  if (!userProgress_) userProgress_ = std::make_shared<ShardgramTypeDefs::UserProfile::UserProgress>();
  if (!SaveController) SaveController = std::make_unique<Vantora::SaveController>(Context().Prefs());
  for (const auto& [uid, pack] : PackInfoDict()) {
    if (!pack) continue;
    if (auto progress = SaveController->LoadPackProgress(pack->packUID))
      userProgress_->packs.push_back(std::move(progress));
  }
}

void Game::SaveSolvedPuzzle(const PuzzleData& puzzle, uint8_t difficulty) {
  if (!userProgress_) userProgress_ = std::make_shared<ShardgramTypeDefs::UserProfile::UserProgress>();
  if (!SaveController) SaveController = std::make_unique<Vantora::SaveController>(Context().Prefs());
  const bool firstSolve = SaveController->SaveSolvedPuzzle(*userProgress_, puzzle, difficulty);
  // Checked before the early return, so that a failed write is reported for a repeated solve too.
  CheckSaving();
  // A repeated solve changes neither the count nor the analytics. For a first solve a known count
  // of 7 becomes 8, while an unknown one is recounted after the save and needs no increment.
  if (!firstSolve) return;
  // The count was taken when the puzzle was created; take it now if it was not.
  if (numSolvedPuzzles < 0)
    numSolvedPuzzles = userProgress_->GetSolvedAmount();
  else
    ++numSolvedPuzzles;
  // Limited to difficulty 0, as in OnLevelStart, so start and end events cover the same levels.
  // Without an index hook the level is reported as 0.
  if (difficulty == 0 && Hooks.analyticsEndLevel)
    Hooks.analyticsEndLevel(Hooks.currentPuzzleIndex ? Hooks.currentPuzzleIndex() : 0, puzzle.puzzleUID);
}

// Accepts a null pack, which is how a pack without progress arrives here. Null entries in the list
// are skipped.
std::shared_ptr<Game::PuzzleProgress> Game::GetPuzzleProgressFromPack(const PackProgress* packProgress,
                                                                      const std::string& puzzleUID) {
  if (!packProgress) return nullptr;
  for (const auto& p : packProgress->puzzles)
    if (p && p->puzzleUID == puzzleUID) return p;
  return nullptr;
}

std::shared_ptr<Game::PuzzleProgress> Game::GetPuzzleProgress(const PuzzleData& puzzle) const {
  if (!userProgress_) return nullptr;
  return GetPuzzleProgressFromPack(userProgress_->GetPackProgress(puzzle.packUID).get(), puzzle.puzzleUID);
}

// Walks the catalogue in two phases: first up to the current puzzle, then on to the first
// candidate that passes the play conditions and has no progress entry. With no current puzzle both
// flags start as reached and the walk begins at the first pack.
std::shared_ptr<Game::PuzzleData> Game::GetNextNotSolvedPuzzle(const ShardgramInfo* currentPuzzle, bool isUseForAds,
                                                               bool isUseForPremium, bool isUseForBonus) {
  const int64_t solved = NumSolvedPuzzles();
  bool packReached = currentPuzzle == nullptr;
  bool puzzleReached = currentPuzzle == nullptr;
  const PackInfoDictionary& packs = PackInfoDict();

  // Progress lookups repeat for every candidate of a pack; remember the last pack asked for.
  const std::string* cachedUID = nullptr;
  // A null result is remembered as well, so a pack without progress is looked up once and not
  // again for each of its puzzles.
  const PackProgress* cachedProgress = nullptr;
  auto isSolved = [&](const PuzzleData& p) {
    if (!userProgress_) return false;
    if (!cachedUID || *cachedUID != p.packUID) {
      cachedUID = &p.packUID;
      cachedProgress = userProgress_->GetPackProgress(p.packUID).get();
    }
    // Any progress entry counts as solved here, whatever its difficulty.
    return GetPuzzleProgressFromPack(cachedProgress, p.puzzleUID) != nullptr;
  };

  for (const auto& [key, packPtr] : packs) {
    if (!packPtr) continue;
    const PackInfo& pack = *packPtr;
    // Nested packs are not visited on their own; their puzzles come in through the parent pack
    // below.
    if (pack.isNested) continue;
    if (!packReached) {
      // The current puzzle may belong to a nested pack, which the line above skips, so its parent
      // is accepted as the place to resume.
      if (key != currentPuzzle->packUID && pack.nestedPack != currentPuzzle->packUID) continue;
      packReached = true;
    }
    if (pack.playCond == PuzzlePlayConditions::NOT_AVAILABLE || solved < static_cast<int64_t>(pack.needToUnlock))
      continue;

    // Candidates: the pack's puzzles with an opened nested pack's puzzles inserted after the first (n / 4) * 2.
    const std::vector<std::shared_ptr<PuzzleData>>* nested = nullptr;
    if (isUseForBonus && !pack.nestedPack.empty()) {
      const PackInfo* nestedPack = packs.Find(pack.nestedPack);
      if (nestedPack && userProgress_) {
        auto nestedProgress = userProgress_->GetPackProgress(nestedPack->packUID);
        // A nested pack opens by ads watched, not by puzzles solved: with needToUnlock 3, two ads
        // keep it closed and three open it. Negative counts are ruled out before the comparison.
        if (nestedProgress && nestedProgress->adsWatched >= 0 &&
            static_cast<int64_t>(nestedProgress->adsWatched) >= static_cast<int64_t>(nestedPack->needToUnlock))
          nested = &nestedPack->puzzles;
      }
    }
    const size_t own = pack.puzzles.size();
    const size_t extra = nested ? nested->size() : 0;
    // With 10 own and 3 nested puzzles insertAt is 4: positions 0-3 are own 0-3, 4-6 are nested
    // 0-2, and 7-12 are own 4-9. With fewer than 4 own puzzles it is 0, so the nested ones come
    // first.
    const size_t insertAt = (own / 4) * 2;
    for (size_t i = 0; i < own + extra; ++i) {
      const std::shared_ptr<PuzzleData>& candidate =
          i < insertAt ? pack.puzzles[i] : (i < insertAt + extra ? (*nested)[i - insertAt] : pack.puzzles[i - extra]);
      if (!candidate) continue;
      // Skips up to and including the current puzzle. The flag then stays set, so later packs are
      // searched from their first puzzle.
      if (!puzzleReached) {
        if (candidate->puzzleUID == currentPuzzle->puzzleUID) puzzleReached = true;
        continue;
      }
      const PuzzlePlayConditions cond = candidate->playCond;
      if (cond == PuzzlePlayConditions::NOT_AVAILABLE) continue;
      if (cond == PuzzlePlayConditions::ADS && !isUseForAds) continue;
      if (cond == PuzzlePlayConditions::PREMIUM && !isUseForPremium) continue;
      // Tested last because it may need a progress lookup, which the cheaper condition checks
      // above often spare.
      if (isSolved(*candidate)) continue;
      return candidate;
    }
  }
  return nullptr;
}

void Game::OnLevelStart(int LevelNum, int Diff, const std::string& PuzzleUID) {
  if (Diff == 0 && Hooks.analyticsLevelStart) Hooks.analyticsLevelStart(LevelNum, PuzzleUID);
}

void Game::RateUs() {
  // Recorded before the review is requested, so a request that fails still updates the time.
  Config().SetRateGameTime();
  StartRoutine(AskUserForReview());
}

// Two asynchronous steps after a short delay: the request yields the info that the launch needs,
// so a failed request ends the routine. A null result is logged as error -1.
engine::Routine Game::AskUserForReview() {
  co_await engine::WaitSeconds{1.5f};
  ReviewService& review = Context().Review();
  auto request = review.RequestReviewFlow();
  // Awaiters holding a shared_ptr are awaited by name: this compiler destroys a temporary one twice.
  engine::WaitAsync requestDone{request};
  co_await requestDone;
  if (!request || request->errorCode != 0) {
    engine::Log::Error("Review request failed with error code " + std::to_string(request ? request->errorCode : -1));
    co_return;
  }
  auto launch = review.LaunchReviewFlow(request->info);
  engine::WaitAsync launchDone{launch};
  co_await launchDone;
  if (!launch || launch->errorCode != 0)
    engine::Log::Error("Review launch failed with error code " + std::to_string(launch ? launch->errorCode : -1));
}

std::string Game::PrivacyPolicyUrl() const { return GameContext::Of(*GetWorld()).PrivacyPolicyPage(); }

std::string Game::TermsOfUseUrl() const { return GameContext::Of(*GetWorld()).TermsOfUsePage(); }

namespace {
// The pages are web pages: a configured address of any other scheme never reaches the opener.
void OpenWebPage(ApplicationServices& application, const std::string& url, const char* what) {
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
    engine::Log::Error(std::string("Game: the ") + what + " \"" + url +
                       "\" is not an http or https address; not opened");
    return;
  }
  application.OpenURL(url);
}
}  // namespace

void Game::OpenTermsAndPrivacyUrl() { OpenPrivacyPolicyUrl(); }

void Game::OpenPrivacyPolicyUrl() { OpenWebPage(Context().Application(), PrivacyPolicyUrl(), "privacy page"); }

void Game::OpenTermsOfUseUrl() { OpenWebPage(Context().Application(), TermsOfUseUrl(), "terms page"); }

void Game::OpenGameStoreUrl() {
  ApplicationServices& application = Context().Application();
  // The market: address needs the phone's store application; elsewhere the store page is a web page.
  if (application.Platform() == "Android")
    application.OpenURL("market://details?id=" + application.ApplicationIdentifier());
  else
    application.OpenURL(Context().StorePage());
}

// Acts on the change from working to failing. For the results fail, fail, work, fail the player is
// told at the first and the fourth.
void Game::CheckSaving() {
  const bool problem = Context().Prefs().SaveProblem();
  // Once while saving fails; again only after it worked in between.
  if (problem && !toldSaveProblem_) {
    engine::Log::Warning("Game: progress cannot be saved right now; it is kept and saving is retried");
    if (Hooks.showSaveProblem) Hooks.showSaveProblem();
  }
  toldSaveProblem_ = problem;
}

void Game::OnPause(bool paused) {
  const float secondsAfterPause = Hooks.adsSecondsAfterPause ? Hooks.adsSecondsAfterPause() : 0.f;
  const auto now = Context().UtcNow();
  if (paused) {
    pauseTime = now;
    // Leaving may be the last chance the game gets: what the disk refused so far is tried once more.
    Context().Prefs().Flush();
    // Has to follow the flush, so that it reports the state after this last attempt.
    CheckSaving();
    return;
  }
  // A resume with no pause before it has nothing to measure, and subtracting the minimum time
  // point would overflow.
  if (pauseTime == NO_PAUSE) return;
  const double away = std::chrono::duration<double>(now - pauseTime).count();
  // The comparison is strict: with a limit of 30 seconds, exactly 30 shows no ad and 30.5 does.
  // Without the hook the limit is 0.
  if (away > static_cast<double>(secondsAfterPause) && Hooks.adsTryShowAdOnPause) Hooks.adsTryShowAdOnPause();
}

}  // namespace Vantora
