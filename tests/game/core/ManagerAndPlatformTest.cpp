/*
 * Covers the manager singletons, the filter for addresses the game may open, and the game's store,
 * privacy and review actions. Managers register when their component is added and are reached
 * through static calls, so each test builds its own world and nothing may carry over between
 * worlds. The review flow is a routine: the world's steps advance it through a wait, a request and
 * a launch, while the fake review service records each stage and can hold or fail it.
 */
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "game/content/AManager.h"
#include "game/content/lumakit/LumakitAManager.h"
#include "game/core/Game.h"
#include "game/platform/DesktopReviewService.h"
#include "game/platform/UrlPolicy.h"
#include "tests/game/core/GameTestWorld.h"

namespace {

using vantora_test::GameTestWorld;

// Counts its Init calls, so a test can tell one initialization from several. The override calls
// the base Init first, so the base's own part is not lost.
class SampleManager : public Vantora::AManager<SampleManager> {
 public:
  int inits = 0;
  REFLECT(SampleManager, inits)

 protected:
  void Init() override {
    AManager::Init();
    ++inits;
  }
};

// Returning true from DontDOnLoad is what carries this manager through a scene load; SampleManager
// keeps the default and goes with its scene.
class KeptManager : public Vantora::AManager<KeptManager> {
 public:
  REFLECT(KeptManager)

 protected:
  bool DontDOnLoad() const override { return true; }
};

class FrameworkManager : public Lumakit::AManager<FrameworkManager> {
 public:
  REFLECT(FrameworkManager)
};

// The object is named after the type unless a name is given; a second manager gets its own name so
// that it can be looked up apart from the first.
template <class T>
T* Make(GameTestWorld& w, const char* name = T::kTypeName) {
  return w.world.CreateObject(name)->template AddComponent<T>();
}

TEST(AManager, ReadingWithoutOneIsAnErrorAndCreatesNothing) {
  GameTestWorld w;
  EXPECT_FALSE(SampleManager::Exist());
  engine::ScopedLogCapture cap;
  EXPECT_THROW(SampleManager::Instance(), Vantora::MissingManager);
  EXPECT_TRUE(cap->Contains("AManager: no SampleManager exists", engine::LogLevel::Error));
  // Asked again after the throw, because a failed read must leave no registration behind either.
  EXPECT_FALSE(SampleManager::Exist());
  EXPECT_EQ(w.world.FindByPath("SampleManager"), nullptr) << "a read never makes a bare object";
  EXPECT_THROW(FrameworkManager::I(), Vantora::MissingManager);
  EXPECT_FALSE(FrameworkManager::Exist());
}

TEST(AManager, TheCreatedObjectRegistersAtItsCreationAndInitsOnce) {
  GameTestWorld w;
  SampleManager* m = Make<SampleManager>(w);
  EXPECT_TRUE(SampleManager::Exist());
  // No step has run yet: registration and Init are both finished when AddComponent returns.
  EXPECT_EQ(SampleManager::Instance(), m);
  EXPECT_EQ(m->inits, 1);
}

TEST(AManager, DuplicateIsDestroyedAndTheFirstStays) {
  GameTestWorld w;
  SampleManager* first = Make<SampleManager>(w);
  auto* second = Make<SampleManager>(w, "Another");
  // Lets the world carry out the removal of the duplicate. After this the pointer second may
  // dangle, so the check goes by object path.
  w.Steps(1);
  EXPECT_EQ(w.world.FindByPath("Another"), nullptr);
  EXPECT_EQ(SampleManager::Instance(), first);
  (void)second;
}

TEST(AManager, DestroyClearsAndSceneLoadsKeepOnlyPersistentOnes) {
  GameTestWorld w;
  Make<SampleManager>(w);
  Make<KeptManager>(w);
  // The scene builds nothing, so whatever exists after the load was carried over from before it.
  w.world.RegisterScene("Main", [](engine::World&) {});
  w.world.LoadSceneNow("Main");
  EXPECT_FALSE(SampleManager::Exist());
  EXPECT_TRUE(KeptManager::Exist());
  KeptManager::Destroy(true);
  EXPECT_FALSE(KeptManager::Exist());
}

// The inner braces end the first world before the second begins. A registration that outlived its
// world would show up here as a manager pointing at freed memory.
TEST(AManager, OneFromAnEndedWorldIsGoneWithIt) {
  {
    GameTestWorld w;
    Make<SampleManager>(w);
    Make<FrameworkManager>(w);
  }
  GameTestWorld w;
  EXPECT_FALSE(SampleManager::Exist());
  EXPECT_FALSE(FrameworkManager::Exist());
  EXPECT_THROW(SampleManager::Instance(), Vantora::MissingManager);
}

TEST(LumakitAManager, SecondObjectLogsAndInitEventFires) {
  GameTestWorld w;
  int raised = 0;
  // Added before the manager is made, because the event fires during creation. The event is static
  // and the handler holds a reference to the local raised, so it must be removed before the test
  // returns.
  auto id = FrameworkManager::EventInitComplete.Add([&] { ++raised; });
  FrameworkManager* first = Make<FrameworkManager>(w);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(FrameworkManager::I(), first);
  engine::ScopedLogCapture cap;
  Make<FrameworkManager>(w, "Dup");
  EXPECT_TRUE(cap->Contains("Two singletons at a time!", engine::LogLevel::Error));
  w.Steps(1);
  EXPECT_EQ(FrameworkManager::I(), first);
  EXPECT_EQ(raised, 1);
  FrameworkManager::EventInitComplete.Remove(id);
}

TEST(UrlPolicy, OnlyWebAndStoreLinks) {
  struct Case {
    const char* url;
    bool ok;
  };
  // The scheme is matched without regard to case, but it must start the text, so the leading dash
  // fails. A scheme with no host, and a space or line break anywhere in the address, are refused
  // too.
  for (const Case c : {Case{"https://a.example/privpolicy/", true}, Case{"http://a.example", true},
                       Case{"market://details?id=com.x", true}, Case{"HTTPS://A.EXAMPLE", true},
                       Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false}, Case{"https://", false},
                       Case{"-https://x", false}, Case{"https://a.example/ x", false},
                       Case{"https://a.example/\n--x", false}, Case{"", false}, Case{"ftp://x", false}}) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(Vantora::UrlPolicy::IsOpenable(c.url), c.ok);
  }
}

// Addresses that read as another one: hidden, reordering or blank characters anywhere, and hosts whose letters
// only look Latin. Text beyond the host may be in any script.
TEST(UrlPolicy, LookAlikeAddressesAreRefused) {
  struct Case {
    const char* name;
    std::string url;
    bool ok;
  };
  // Some rules depend on the place: Cyrillic letters and percent escapes are refused before the
  // path and accepted within it. Hidden and blank characters are refused in both. The Punycode
  // host passes because it is plain ASCII and reads as what it is.
  const Case cases[] = {
      {"NoBreakSpaceInPath", "https://a.example/\u00a0x", false},
      {"NoBreakSpaceInHost", "https://a.example\u00a0.evil.example/", false},
      {"RightToLeftOverride", "https://a.example/\u202egnp.exe", false},
      {"LeftToRightMark", "https://a.example/\u200e", false},
      {"ZeroWidthSpace", "https://pay\u200bpal.example/", false},
      {"ZeroWidthJoiner", "https://a.example/x\u200dy", false},
      {"SoftHyphen", "https://a.exa\u00admple/", false},
      {"ByteOrderMark", "\ufeffhttps://a.example/", false},
      {"IdeographicSpace", "https://a.example/\u3000", false},
      {"LineSeparator", "https://a.example/\u2028", false},
      {"IsolateMark", "https://a.example/\u2066x", false},
      {"TagCharacter", "https://a.example/\U000E0041", false},
      {"C1Control", "https://a.example/\u0085", false},
      {"CyrillicHost", "https://\u0430pple.example/", false},
      {"CyrillicUserPart", "https://\u0430@a.example/", false},
      {"EscapedHost", "https://%61pple.example/", false},
      {"BadUtf8", "https://a.example/\xff", false},
      {"PunycodeHost", "https://xn--pple-43d.example/", true},
      {"CyrillicPath", "https://a.example/\u043f\u0440\u0438\u0432\u0435\u0442", true},
      {"EscapedPath", "https://a.example/a%20b", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Vantora::UrlPolicy::IsOpenable(c.url), c.ok);
  }
}

class GamePlatformTest : public ::testing::Test {
 protected:
  // In the start-up's order: the configuration (the review's date goes through it), then Game.
  void SetUp() override {
    w.world.CreateObject("ConfigManager")->AddComponent<Vantora::ConfigManager>();
    game = w.world.CreateObject("Game")->AddComponent<Vantora::Game>();
  }
  GameTestWorld w;
  Vantora::Game* game = nullptr;
};

TEST_F(GamePlatformTest, OpensPrivacyAndStorePages) {
  // The store link is built from this id when it is opened, so the id can still be set after Game
  // exists.
  w.application.applicationId = "com.tallowbrook.vantora";
  game->OpenTermsAndPrivacyUrl();
  game->OpenGameStoreUrl();
  EXPECT_EQ(w.application.opened, (std::vector<std::string>{"https://publisher.example/privpolicy/",
                                                            "market://details?id=com.tallowbrook.vantora"}));
}

TEST_F(GamePlatformTest, OffTheStoreApplicationTheStorePageIsTheWebPage) {
  w.application.platform = "Desktop";
  game->OpenGameStoreUrl();
  EXPECT_EQ(w.application.opened, (std::vector<std::string>{"https://tallowbrook.example/vantora/"}));
}

TEST(DesktopReviewService, TheLaunchOpensTheStorePageAndReportsWhenItCannot) {
  struct Case {
    const char* page;
    int error;
  };
  // Asking for a review succeeds for each page, as nothing is opened yet. The page matters only at
  // the launch, where one that may not be opened gives error 1 and leaves opened empty.
  for (const Case c : {Case{"https://store.example/vantora", 0}, Case{"file:///etc/passwd", 1}, Case{"", 1}}) {
    SCOPED_TRACE(c.page);
    Vantora::FakeApplicationServices application;
    Vantora::DesktopReviewService review(application, c.page);
    auto request = review.RequestReviewFlow();
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->errorCode, 0);
    auto launch = review.LaunchReviewFlow(request->info);
    ASSERT_TRUE(launch->IsDone());
    EXPECT_EQ(launch->errorCode, c.error);
    EXPECT_EQ(application.opened.size(), c.error ? 0u : 1u);
  }
}

TEST_F(GamePlatformTest, ReviewWaitsThenRequestsAndLaunches) {
  game->RateUs();
  // The date is stored by the RateUs call itself, before any step and whatever the review service
  // answers later.
  EXPECT_TRUE(w.Prefs().HasKey("RateGameTime"));
  w.Steps(60, 0.02f);  // 1.2 s
  EXPECT_EQ(w.review.requests, 0);
  // 30 more steps bring the total to 1.8 s, so the wait must end between 1.2 s and 1.8 s. Request
  // and launch both finish within these steps.
  w.Steps(30, 0.02f);
  EXPECT_EQ(w.review.requests, 1);
  EXPECT_EQ(w.review.launches, 1);
  EXPECT_EQ(w.review.launchedWith.token, "fake");
}

TEST_F(GamePlatformTest, ReviewErrorsAreLogged) {
  struct Case {
    int requestError, launchError;
    int launches;
    const char* logged;
  };
  for (const Case c : {Case{7, 0, 0, "Review request failed with error code 7"},
                       Case{0, 9, 1, "Review launch failed with error code 9"}}) {
    SCOPED_TRACE(c.logged);
    // Clears the launch counter and the errors of the previous case; without it the second case
    // would start from old values.
    w.review = {};
    w.review.requestError = c.requestError;
    w.review.launchError = c.launchError;
    engine::ScopedLogCapture cap;
    game->StartRoutine(game->AskUserForReview());
    w.Steps(100, 0.02f);
    EXPECT_EQ(w.review.launches, c.launches);
    EXPECT_TRUE(cap->Contains(c.logged, engine::LogLevel::Error));
  }
}

TEST_F(GamePlatformTest, PendingReviewRequestIsAwaited) {
  w.review.holdRequest = true;
  game->StartRoutine(game->AskUserForReview());
  // 100 steps of 0.02 s make 2 s, well past the wait, so only the unfinished request can be
  // holding back the launch.
  w.Steps(100, 0.02f);
  EXPECT_EQ(w.review.launches, 0);
  ASSERT_EQ(w.review.pending.size(), 1u);
  // The token "late" must reach the launch, which shows that the launch uses the finished
  // request's own result.
  w.review.pending[0]->Complete(0, {"late"});
  w.Steps(2);
  EXPECT_EQ(w.review.launches, 1);
  EXPECT_EQ(w.review.launchedWith.token, "late");
}

TEST_F(GamePlatformTest, LevelStartReportsBaseDifficultyOnly) {
  std::vector<int> levels;
  // Records just the level; of the three starts below, only the one whose second argument is 0 may
  // arrive here.
  game->Hooks.analyticsLevelStart = [&](int level, const std::string&) { levels.push_back(level); };
  game->OnLevelStart(4, 1, "x");
  game->OnLevelStart(5, 2, "x");
  game->OnLevelStart(6, 0, "x");
  EXPECT_EQ(levels, std::vector<int>{6});
}

}  // namespace
