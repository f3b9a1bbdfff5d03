// The gallery screen of the built "general_ui" bundle over a catalogue made in code: section titles, locks,
// level numbers, the nested pack's rows and slot, stars, the play button, the pictures built only for sections
// on screen and one per frame, the next-puzzle highlight, the new-solve effect and the download section.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/FontAsset.h"
#include "engine/log/Log.h"
#include "engine/ui/MeshGraphic.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UISystem.h"
#include "game/locale/LocaleManager.h"
#include "game/ui/GameUIComponents.h"
#include "game/ui/IMainSceneController.h"
#include "game/ui/gallery/HighlightPulse.h"
#include "game/ui/gallery/MenuUI.h"
#include "game/ui/gallery/NestedPack.h"
#include "game/ui/gallery/NextPuzzleAnimator.h"
#include "game/ui/gallery/PackViewContainer.h"
#include "game/ui/gallery/PuzzleButtonView.h"
#include "tests/game/core/GameTestWorld.h"
#include "tests/game/ui/PanelWorld.h"

namespace {

using namespace vantora_ui_test;
using ShardgramTypeDefs::Puzzles::PuzzleData;
using ShardgramTypeDefs::UserProfile::PackProgress;
using ShardgramTypeDefs::UserProfile::PuzzleProgress;
using ShardgramTypeDefs::UserProfile::UserProgress;
using vantora_test::MakePack;
using vantora_test::Numbered;

// Stands in for the main scene and records what the gallery asks of it. Loads are kept as
// "pack/puzzle", for example "first/f1", with the button passed alongside at the same index. The
// recorded button and transform pointers are raw, so compare them while the screen they came from
// still exists.
class FakeMainScene : public engine::Component, public IMainSceneController {
 public:
  // Does nothing and records nothing, so a test here cannot tell whether the menu was asked for.
  void GoToMenu() override {}
  void LoadPuzzle(const PuzzleData& puzzle, PuzzleButtonView* button) override {
    loaded.push_back(puzzle.packUID + "/" + puzzle.puzzleUID);
    buttons.push_back(button);
  }
  void PlayNewSolvedVFX(engine::Transform& t) override { celebrated.push_back(&t); }
  std::vector<std::string> loaded;
  std::vector<PuzzleButtonView*> buttons;
  std::vector<engine::Transform*> celebrated;
  REFLECT(FakeMainScene)
};

// A test fills the catalogue and progress with Add, Record and Stored, then calls Build, which
// hands them to a fresh gallery screen. The sources capture `this` and read these fields each time
// they are called, so a test may change `solved`, `next`, `unregistered` or `arriving` after Build
// and step the world to see the gallery react.
class GalleryWidgetsTest : public PanelWorld {
 protected:
  void SetUp() override {
    PanelWorld::SetUp();
    const std::filesystem::path path = std::string(VANTORA_BINARY_DIR) + "/app/PackagedAssets/general_ui";
    // Skipping in SetUp keeps the test body from running, so tests may use `bundle` and
    // `controller` without checking them.
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "general_ui is not built at " << path;
    RegisterGameUIComponents();
    bundle = engine::AssetBundle::LoadFromFile(path.string());
    ASSERT_NE(bundle, nullptr);
    engine::UISystem::Of(world).Fonts().SetDefaultFont(bundle->LoadAsset<engine::FontAsset>("font_main"));
    locale = world.CreateObject("LocaleManager")->AddComponent<LocaleManager>();
    // The dictionary holds a single text. Other SIDs come out as their own key, which is why tests
    // expect labels such as "SID_remote" or "SID_DOWNLOAD_QUESTION".
    locale->CurrentLocaleDictionary =
        Lumakit::LocaleDictionary{{"SID_COMPLETE_TO_PROGRESS", "Solve {0} more to unlock this pack"}};
    controller = world.CreateObject("MainScene")->AddComponent<FakeMainScene>();
    // The play button and the new-solve effect reach the recorder through this pointer, so it is
    // set before a test builds the gallery.
    ui->MainScene = controller;
    // One triangle serves as the picture of every puzzle. Tests compare the mesh pointer itself,
    // so a picture or a copy of it must share this object and not hold an equal one.
    mesh = std::make_shared<engine::Mesh>("tri");
    mesh->SetVertices({{-0.5f, -0.5f, 0.f}, {0.5f, -0.5f, 0.f}, {0.f, 0.5f, 0.f}});
    mesh->SetTriangles({0, 1, 2});
    mesh->RecalculateBounds();
  }

  void Add(std::shared_ptr<ShardgramTypeDefs::Puzzles::PackInfo> pack) {
    // The uid is copied out first because `pack` is moved from in the next statement. Sections and
    // level numbers follow the order of these calls.
    const std::string uid = pack->packUID;
    catalogue.Add(uid, std::move(pack));
  }
  // Finds the pack's progress record or creates an empty one. The reference points into an object
  // owned by a shared_ptr, so it stays valid when `packs` grows later.
  PackProgress& Record(const std::string& pack) {
    auto record = progress->GetPackProgress(pack);
    if (!record) {
      record = std::make_shared<PackProgress>();
      record->packUID = pack;
      progress->packs.push_back(record);
    }
    return *record;
  }
  // Plays the part of a solve from an earlier session, so call it before Build. It raises `solved`
  // to keep the total in step with the records, and it does not look for duplicates: storing the
  // same puzzle twice adds two entries and counts two solves.
  void Stored(const std::string& pack, const std::string& puzzle, uint8_t difficulty) {
    auto p = std::make_shared<PuzzleProgress>();
    p->puzzleUID = puzzle;
    p->difficulty = difficulty;
    Record(pack).puzzles.push_back(p);
    ++solved;
  }

  // Puts up the gallery and runs `frames` frames. Pass 0 to look at it, or hide it, before its
  // first frame. A second call replaces `screen` and `gallery` without destroying the old objects,
  // so tests that rebuild destroy `screen` first.
  void Build(int frames = 3) {
    screen = world.Instantiate(*bundle->LoadAsset<engine::ObjectTemplate>("GalleryScreen")->Root(),
                               &safeArea->GetTransform());
    gallery = screen->GetComponent<MenuUI>();
    // A fatal assertion in a helper returns from the helper alone; the test that called Build
    // carries on after it.
    ASSERT_NE(gallery, nullptr);
    GallerySources s;
    s.Catalogue = [this] { return &catalogue; };
    s.Progress = [this] { return progress; };
    s.NumSolvedPuzzles = [this] { return solved; };
    s.PuzzleMesh = [this](const std::string& puzzle, const std::string&) {
      // Counting requests by puzzle lets a test show that a picture was built once, or not asked
      // for at all.
      ++meshRequests[puzzle];
      return mesh;
    };
    s.Sprite = [](const std::string&) { return std::shared_ptr<engine::Sprite>(); };
    // Packs are registered unless a test lists them, so most tests need not mention downloads.
    s.IsPackRegistered = [this](const std::string& pack) { return !unregistered.count(pack); };
    s.IsPackArriving = [this](const std::string& pack) { return arriving.count(pack) != 0; };
    s.PackBundleUrl = [](const std::string&) { return std::string(); };
    // The sources and the two play callbacks are in place before Init, so whatever Init asks for
    // while building the sections gets the test's answers.
    gallery->PuzzlesGaleryView->Sources = s;
    gallery->ShowPlayInMenu = [this] { return showPlay; };
    gallery->NextNotSolved = [this](bool, bool, bool) { return next; };
    gallery->Init([this](const PuzzleData& p, PuzzleButtonView* b) {
      clicks.push_back(p.puzzleUID);
      clickedButtons.push_back(b);
    });
    Step(frames);
  }

  PackViewContainer* Section(const std::string& pack) { return gallery->PuzzlesGaleryView->Section(pack); }
  // Looks a button up by the section that shows it, not by the puzzle's own pack: nested puzzle
  // "n0" of "bonus" is found with Button("big", "n0"). PuzzleViews makes the buttons of a section
  // that has not built them yet, so the lookup itself changes a section far from the view.
  PuzzleButtonView* Button(const std::string& pack, const std::string& puzzle) {
    PackViewContainer* s = Section(pack);
    if (!s) return nullptr;
    auto it = s->PuzzleViews().find(puzzle);
    return it == s->PuzzleViews().end() ? nullptr : it->second.Get();
  }
  // Pictures built so far among a section's buttons.
  int Pictures(const std::string& pack) {
    // Like Button, this goes through PuzzleViews and so makes the section's buttons. It expects
    // the section to exist.
    int n = 0;
    for (const auto& [uid, view] : Section(pack)->PuzzleViews()) n += view && view->PuzzleObjImage() != nullptr;
    return n;
  }
  void ScrollTo(const std::string& pack) {
    engine::RectTransform* content = gallery->PuzzlesGaleryView->PacksContainer.Get();
    // Movement left over in the scroll view would carry the content on from the position set next.
    // That position is the section's local y negated: a section at -5000 puts the content at 5000.
    content->GetGameObject().GetComponentInParent<engine::ScrollView>()->StopMovement();
    content->SetAnchoredPosition({0.f, -Section(pack)->GetTransform().LocalPosition().y});
  }
  // The object's own switch (buttons of sections far from the view are switched off as a whole).
  static bool Active(const engine::Ref<engine::GameObject>& o) { return o && o->ActiveSelf(); }
  // A null component counts as inactive, so EXPECT_FALSE(Active(...)) also holds for a widget that
  // is not there. Assert the pointer first where that difference matters.
  static bool Active(engine::Component* c) { return c && c->GetGameObject().ActiveSelf(); }
  // A star is lit when its component is enabled; whether its object is active plays no part.
  static int StarsLit(PuzzleButtonView& b) {
    int lit = 0;
    for (const auto& star : b.StarImages) lit += star && star->IsEnabled();
    return lit;
  }

  // Kept for the fixture's whole life because each Build loads the screen template from it again.
  std::shared_ptr<engine::AssetBundle> bundle;
  LocaleManager* locale = nullptr;
  FakeMainScene* controller = nullptr;
  std::shared_ptr<engine::Mesh> mesh;
  PackInfoDictionary catalogue;
  std::shared_ptr<UserProgress> progress = std::make_shared<UserProgress>();
  // The solve total the gallery is given. It is separate from `progress`, so a test that reports a
  // solve and depends on the total raises it by hand.
  int64_t solved = 0;
  std::set<std::string> unregistered;
  // Asked about packs on their way. A pack listed here and in `unregistered` shows as coming; one
  // listed in `unregistered` alone is offered for download.
  std::set<std::string> arriving;
  std::map<std::string, int> meshRequests;
  bool showPlay = true;
  // The answer to NextNotSolved; null means there is no puzzle left to play.
  std::shared_ptr<PuzzleData> next;
  std::vector<std::string> clicks;
  std::vector<PuzzleButtonView*> clickedButtons;
  engine::GameObject* screen = nullptr;
  MenuUI* gallery = nullptr;
};

// The second pack needs 10 solves and the first has 12 puzzles, so the need can be met from the
// first pack alone. The same locked button is kept from start to end, which shows that unlocking
// changes it in place.
TEST_F(GalleryWidgetsTest, LockedSectionTitleCountsUpAndUnlocksAtTheNeed) {
  Add(MakePack("first", Numbered("f", 12)));
  Add(MakePack("second", Numbered("s", 4), 10));
  Build();
  PackViewContainer* second = Section("second");
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(Active(second->TitleContainer));
  EXPECT_FALSE(Active(second->TitleContainerEmpty));
  EXPECT_EQ(second->ProgressLabel->GetText(), "0/10");
  EXPECT_FLOAT_EQ(second->ProgressSlider->maxValue, 10.f);
  EXPECT_FLOAT_EQ(second->ProgressSlider->Value(), 0.f);
  EXPECT_TRUE(Active(second->ProgressExplainLabel.Get()));
  EXPECT_EQ(second->ProgressExplainLabel->GetText(), "Solve 10 more to unlock this pack");
  PuzzleButtonView* locked = Button("second", "s0");
  ASSERT_NE(locked, nullptr);
  EXPECT_FALSE(locked->button->IsInteractable());
  EXPECT_TRUE(Active(locked->LockStateView));
  EXPECT_FALSE(Active(locked->OpenStateView));

  // Asserted before use because Active is false for null, and the later check that the padlock is
  // gone would then hold for a padlock that had not existed.
  ASSERT_TRUE(second->TitlePadlock);
  EXPECT_TRUE(Active(second->TitlePadlock)) << "locked: the title shows its padlock";
  for (int i = 0; i < 10; ++i) {
    // The total goes up before the gallery is told, so anything it asks during the call already
    // counts this solve. With i at 8 the ninth solve is in, which gives "9/10" and "Solve 1 more".
    ++solved;
    gallery->PuzzlesGaleryView->SetPuzzleSolved("first", "f" + std::to_string(i), 0);
    if (i == 8) {
      EXPECT_EQ(second->ProgressLabel->GetText(), "9/10");
      EXPECT_EQ(second->ProgressExplainLabel->GetText(), "Solve 1 more to unlock this pack");
    }
  }
  EXPECT_EQ(second->ProgressLabel->GetText(), "10/10");
  const engine::Color c = second->ProgressLabel->color;
  // Red, green and blue are compared one by one; the alpha of the label is left out of the check.
  EXPECT_FLOAT_EQ(c.r, second->openedColor.r);
  EXPECT_FLOAT_EQ(c.g, second->openedColor.g);
  EXPECT_FLOAT_EQ(c.b, second->openedColor.b);
  EXPECT_FALSE(Active(second->ProgressExplainLabel.Get()));
  EXPECT_FALSE(Active(second->TitlePadlock)) << "open: no padlock";
  EXPECT_TRUE(locked->button->IsInteractable());
  EXPECT_TRUE(Active(locked->OpenStateView));
  EXPECT_FALSE(Active(locked->LockStateView));
}

// The first section shows the empty spacer in place of its title even when it needs 5 solves, yet
// with `solved` at 0 its buttons must still be locked.
TEST_F(GalleryWidgetsTest, FirstSectionShowsTheSpacerWhateverItsNeedButStillLocks) {
  struct Case {
    uint32_t need;
    bool locked;
  };
  for (const Case& c : {Case{0, false}, Case{5, true}}) {
    SCOPED_TRACE(c.need);
    // Replaced in place, so the address the Catalogue source returns stays the same from one case
    // to the next.
    catalogue = PackInfoDictionary();
    Add(MakePack("first", Numbered("f", 4), c.need));
    Build(1);
    PackViewContainer* first = Section("first");
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(Active(first->TitleContainer));
    EXPECT_TRUE(Active(first->TitleContainerEmpty));
    EXPECT_EQ(Button("first", "f0")->button->IsInteractable(), !c.locked);
    // The old screen goes before the next case builds its own, or two galleries would read the
    // same catalogue.
    world.DestroyImmediate(screen);
  }
}

// The 20 own puzzles fill 10 rows of two and the 6 nested ones fill 3, which makes 14 children
// with the heading. The heading comes after half of the own rows, at index 5, so the nested rows
// take 6 to 8.
TEST_F(GalleryWidgetsTest, OpenNestedPackRowsSitUnderTheirHeadingAtHolderPositionsSixToEightWithoutNumbers) {
  Add(MakePack("big", Numbered("b", 20), 0, "bonus"));
  Add(MakePack("bonus", Numbered("n", 6), 1, "", true));
  Add(MakePack("after", Numbered("a", 12)));
  // One watched ad meets the bonus pack's need of 1, so its rows are there from the start and no
  // slot is shown.
  Record("bonus").adsWatched = 1;
  Build();
  PackViewContainer* big = Section("big");
  ASSERT_NE(big, nullptr);
  engine::Transform& holder = big->PacksContainer->GetTransform();
  ASSERT_EQ(holder.ChildCount(), 14u);
  EXPECT_EQ(holder.ChildObject(5)->Name(), PackViewContainer::NESTED_HEADING_NAME);
  for (size_t row = 0; row < holder.ChildCount(); ++row) {
    SCOPED_TRACE(row);
    // The heading at index 5 has no buttons, so the inner loop passes over it and it needs no case
    // of its own.
    const bool nested = row >= 6 && row <= 8;
    for (PuzzleButtonView* b : holder.ChildObject(row)->GetComponentsInChildren<PuzzleButtonView>(true)) {
      EXPECT_EQ(b->Index() < 0, nested);
      EXPECT_EQ(Active(b->NumberLabel.Get()), !nested);
      EXPECT_EQ(Active(b->forBonusSticker), nested);
    }
  }
  // Level numbers run on across packs; nested puzzles have none.
  EXPECT_EQ(Button("after", "a0")->NumberLabel->GetText(), "21");
  // The index counts from 0 and the label from 1. The 20 own puzzles of "big" come before a0, and
  // the 6 nested ones are not counted, hence 20 and "21".
  EXPECT_EQ(Button("after", "a0")->Index(), 20);
  EXPECT_EQ(Button("big", "n0")->Index(), -1);
  EXPECT_EQ(gallery->GetPuzzleLevelNum("bonus", "n0"), -1);
  EXPECT_EQ(gallery->GetPuzzleLevelNum("after", "a0"), 20);
}

// The nested puzzle is named by its own pack, "bonus", while its button sits in the section of
// "big". The call must find it there.
TEST_F(GalleryWidgetsTest, SetPuzzleCanPlayReachesOwnAndNestedButtonsThroughTheirPack) {
  Add(MakePack("big", Numbered("b", 20), 0, "bonus"));
  Add(MakePack("bonus", Numbered("n", 6), 1, "", true));
  Record("bonus").adsWatched = 1;
  Build();
  struct Case {
    const char* pack;
    const char* puzzle;
  };
  for (const Case& c : {Case{"big", "b3"}, Case{"bonus", "n2"}}) {
    SCOPED_TRACE(c.puzzle);
    PuzzleButtonView* b = Button("big", c.puzzle);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->forAdsSticker);
    // Switched on by hand so that the check below sees the call turn it off, whatever state the
    // badge was built in.
    b->forAdsSticker->SetActive(true);
    PuzzleData data;
    data.packUID = c.pack;
    data.puzzleUID = c.puzzle;
    gallery->PuzzlesGaleryView->SetPuzzleCanPlay(data);
    EXPECT_FALSE(b->forAdsSticker->ActiveSelf()) << "every play condition plays without the ad badge";
  }
  // For a puzzle the section does not hold, the call returns false, which tells the caller that
  // nothing was changed.
  PuzzleData unknown;
  unknown.packUID = "big";
  unknown.puzzleUID = "nope";
  EXPECT_FALSE(Section("big")->SetPuzzleCanPlay(unknown));
}

// With no ad watched the slot stands after the 10 own rows, as child 10 of 11. Opening it takes
// the slot away and adds a heading and 3 rows, 10 + 1 + 3 = 14.
TEST_F(GalleryWidgetsTest, NestedSlotOpensOnceAndIsGone) {
  Add(MakePack("big", Numbered("b", 20), 0, "bonus"));
  Add(MakePack("bonus", Numbered("n", 6), 1, "", true));
  Build();
  PackViewContainer* big = Section("big");
  NestedPack* slot = big->NestedPack();
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(big->PacksContainer->GetTransform().ChildCount(), 11u);
  EXPECT_EQ(slot->GetTransform().SiblingIndex(), 10u);
  // Becomes null when the slot is destroyed. After the Step below, ask this reference and not the
  // raw `slot` pointer.
  engine::Ref<NestedPack> slotRef(slot);
  slot->adButton->onClick.Raise();
  // The second press comes before a frame has passed, as a double tap would. It must not add the
  // nested rows again: the count of 14 and the six nested views below would show it.
  slot->adButton->onClick.Raise();
  Step();
  EXPECT_FALSE(slotRef);
  EXPECT_EQ(big->NestedPack(), nullptr);
  engine::Transform& holder = big->PacksContainer->GetTransform();
  ASSERT_EQ(holder.ChildCount(), 14u) << "the heading and three rows in place of the slot";
  EXPECT_EQ(holder.ChildObject(5)->Name(), PackViewContainer::NESTED_HEADING_NAME);
  EXPECT_EQ(big->NestedPuzzleViews().size(), 6u);
  for (size_t row : {6u, 7u, 8u})
    for (PuzzleButtonView* b : holder.ChildObject(row)->GetComponentsInChildren<PuzzleButtonView>(true)) {
      EXPECT_TRUE(b->IsBonusLevel()) << row;
      EXPECT_TRUE(Active(b->BonusMark)) << "an unsolved bonus tile shows the bonus mark, not a blank";
    }
  EXPECT_FALSE(Active(Button("big", "b0")->BonusMark)) << "own tiles show their number";
  Button("big", "n0")->SetSolved(true, 0, false);
  EXPECT_FALSE(Active(Button("big", "n0")->BonusMark)) << "a solved one shows its picture and stars";
  // The nested puzzles are findable under their own pack.
  auto n0 = std::make_shared<PuzzleData>();
  n0->packUID = "bonus";
  n0->puzzleUID = "n0";
  EXPECT_EQ(gallery->GetNextPuzzleButtonView(*n0), Button("big", "n0"));
}

// A landscape screen is wider than two tiles need: its rows take three, centred, and turning back to portrait
// regroups the same buttons (pictures and all) into rows of two, the nested rows still half-way down.
TEST_F(GalleryWidgetsTest, ALandscapeScreenTakesThreeTilesARowAndTurningBackRegroupsTheSameButtons) {
  // In portrait the 12 own puzzles make 6 rows and the nested 4 make 2. The heading goes after the
  // first 3 own rows, so a 0 stands at index 3 of the row sizes.
  Add(MakePack("big", Numbered("b", 12), 0, "bonus"));
  Add(MakePack("bonus", Numbered("n", 4), 1, "", true));
  Record("bonus").adsWatched = 1;
  // A solved puzzle is needed here because only then does the button have a picture that
  // regrouping could lose.
  Stored("big", "b4", 1);
  Build();
  PackViewContainer* big = Section("big");
  ASSERT_NE(big, nullptr);
  engine::Transform& holder = big->PacksContainer->GetTransform();
  // Tiles in each child of the holder, top to bottom. It reads the live hierarchy, so the same
  // lambda serves before and after each turn of the screen.
  auto rowsOf = [&] {
    std::vector<size_t> sizes;
    for (size_t r = 0; r < holder.ChildCount(); ++r)
      sizes.push_back(holder.ChildObject(r)->GetTransform().ChildCount());
    return sizes;
  };
  // The heading over the nested rows has no tiles.
  EXPECT_EQ(rowsOf(), (std::vector<size_t>{2, 2, 2, 0, 2, 2, 2, 2, 2}));
  // Pictures are built over several frames, so b4 is given half a second to get its own before the
  // screen turns.
  StepSeconds(0.5f);
  PuzzleButtonView* b4 = Button("big", "b4");
  ASSERT_NE(b4, nullptr);
  ASSERT_NE(b4->PuzzleObjImage(), nullptr);

  display->screen = engine::ScreenInfo{1920, 1080, 1.f};
  Step(3);
  // 12 own in rows of three, the nested four after the first 12 / 6 rows.
  EXPECT_EQ(rowsOf(), (std::vector<size_t>{3, 3, 0, 3, 1, 3, 3}));
  EXPECT_TRUE(holder.ChildObject(3)->GetComponentsInChildren<PuzzleButtonView>(true).front()->IsBonusLevel());
  EXPECT_EQ(Button("big", "b4"), b4) << "the same button, moved";
  EXPECT_NE(b4->PuzzleObjImage(), nullptr) << "its picture kept";
  // b4 is the fifth own tile. In rows of three 4 / 3 = 1 puts it in the second row; in rows of two
  // 4 / 2 = 2 puts it in the third. Both rows lie above the heading, so the child index equals the
  // row number.
  EXPECT_EQ(b4->GetTransform().Parent(), &holder.ChildObject(1)->GetTransform());
  const engine::Vec4 left = Button("big", "b0")->GetComponent<engine::RectTransform>()->ScreenRect();
  const engine::Vec4 mid = Button("big", "b1")->GetComponent<engine::RectTransform>()->ScreenRect();
  const engine::Vec4 right = Button("big", "b2")->GetComponent<engine::RectTransform>()->ScreenRect();
  EXPECT_NEAR(mid.x - left.x, mid.z + PackViewContainer::ROW_SPACING, 1.f) << "side by side";
  EXPECT_NEAR(right.x - mid.x, mid.z + PackViewContainer::ROW_SPACING, 1.f);
  // Centred means equal space on both sides. Three tiles of 460 with two gaps of 52 take 1484,
  // which leaves 218 on each side of 1920.
  EXPECT_NEAR(left.x, 1920.f - (right.x + right.z), 2.f) << "centred";
  EXPECT_GE(left.x, PuzzlesGaleryView::SIDE_MARGIN);

  display->screen = engine::ScreenInfo{1080, 1920, 1.f};
  Step(3);
  EXPECT_EQ(rowsOf(), (std::vector<size_t>{2, 2, 2, 0, 2, 2, 2, 2, 2}));
  EXPECT_TRUE(holder.ChildObject(4)->GetComponentsInChildren<PuzzleButtonView>(true).front()->IsBonusLevel());
  EXPECT_EQ(Button("big", "b4"), b4);
  EXPECT_EQ(b4->GetTransform().Parent(), &holder.ChildObject(2)->GetTransform());
}

// Tiles per row from the content's width: two at least, then as many as fit with the side margins.
TEST(GalleryColumnsTest, AsManyTilesAsFitBetweenTheMargins) {
  // The widths sit on the edges of the formula. Three tiles need 3 * 512 - 52 + 128 = 1612, so
  // 1611 still gives two; four need 2124 and five 2636. Two tiles need 1100, yet 1080 and 900 give
  // two as well, because two is the least.
  struct Case {
    float width;
    int columns;
  };
  // A row of n tiles of 460, 52 apart, needs n * 512 - 52 + 2 * 64.
  for (const Case& c : {Case{1080, 2}, Case{900, 2}, Case{1611, 2}, Case{1612, 3}, Case{1920, 3}, Case{2124, 4},
                        Case{2560, 4}, Case{2636, 5}})
    EXPECT_EQ(PuzzlesGaleryView::ColumnsFor(c.width, 460.f), c.columns) << c.width;
  EXPECT_EQ(PuzzlesGaleryView::ColumnsFor(1920.f, 0.f), 2) << "without a tile size the portrait row";
}

// A solve at difficulty d lights d + 1 stars, and -1 stands for unsolved. The third case solves at
// 1 after a solve at 2, and both the 3 stars and the best of 2 must stay.
TEST_F(GalleryWidgetsTest, StarsRiseToTheBestDifficultyAndNeverFall) {
  Add(MakePack("first", Numbered("f", 2)));
  Build();
  PuzzleButtonView* b = Button("first", "f0");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Difficulty(), -1);
  EXPECT_FALSE(Active(b->DifficultyImage));
  struct Solve {
    uint8_t difficulty;
    int stars;
    int best;
  };
  for (const Solve& s : {Solve{0, 1, 0}, Solve{2, 3, 2}, Solve{1, 3, 2}}) {
    SCOPED_TRACE(static_cast<int>(s.difficulty));
    gallery->PuzzlesGaleryView->SetPuzzleSolved("first", "f0", s.difficulty);
    EXPECT_EQ(StarsLit(*b), s.stars);
    EXPECT_EQ(b->Difficulty(), s.best);
    EXPECT_TRUE(Active(b->DifficultyImage));
    EXPECT_FALSE(b->BackgroundImage->IsEnabled());
    EXPECT_FALSE(Active(b->NumberLabel.Get()));
  }
}

TEST_F(GalleryWidgetsTest, PlayButtonStartsTheNextPuzzleOrLogsThatThereIsNone) {
  Add(MakePack("first", Numbered("f", 2)));
  Build();
  ASSERT_TRUE(Active(gallery->PlayButton.Get()));
  {
    engine::ScopedLogCapture log;
    gallery->PlayButton->onClick.Raise();
    EXPECT_TRUE(log->Contains("There is no next not solved puzzle (we don't include for ads and for premium)",
                              engine::LogLevel::Warning));
    EXPECT_TRUE(controller->loaded.empty());
  }
  next = std::make_shared<PuzzleData>();
  next->packUID = "first";
  next->puzzleUID = "f1";
  gallery->PlayButton->onClick.Raise();
  ASSERT_EQ(controller->loaded, std::vector<std::string>{"first/f1"});
  // The play button starts a puzzle without a gallery button, so the scene must accept null here;
  // a click on a tile hands over its button.
  EXPECT_EQ(controller->buttons[0], nullptr);

  world.DestroyImmediate(screen);
  showPlay = false;
  Build(1);
  EXPECT_FALSE(Active(gallery->PlayButton.Get()));
}

// Both packs have 20 puzzles, so the first fills more than the view and the second starts far
// below it. Six stored solves in each give enough pictures to watch them arrive one by one.
TEST_F(GalleryWidgetsTest, PicturesOnlyForSectionsOnScreenAndOnePerFrame) {
  Add(MakePack("top", Numbered("t", 20)));
  Add(MakePack("below", Numbered("b", 20)));
  for (int i = 0; i < 6; ++i) Stored("top", "t" + std::to_string(i), 0);
  for (int i = 0; i < 6; ++i) Stored("below", "b" + std::to_string(i), 1);
  Build(0);
  // No section reports itself on screen before a frame has passed: the solves are marked without pictures.
  EXPECT_EQ(Pictures("top"), 0);
  EXPECT_TRUE(Button("top", "t0")->IsSolved());
  // Sections()[1] is "below", in catalogue order, and Buttons()[5] is b5, the last solve stored
  // for it. The model knows of the solve although the section has made no buttons.
  EXPECT_TRUE(gallery->PuzzlesGaleryView->Model()->Sections()[1].Buttons()[5].IsSolved);
  int last = 0;
  for (int frame = 0; frame < 12; ++frame) {
    Step();
    const int now = Pictures("top");
    // Checked after each single frame, because a total after twelve frames would not show two
    // pictures built in one of them.
    EXPECT_LE(now - last, 1) << "frame " << frame;
    last = now;
  }
  EXPECT_EQ(Pictures("top"), 6);
  // A section far from the view has not made its buttons yet; asking for them makes them.
  EXPECT_FALSE(Section("below")->ButtonsBuilt());
  EXPECT_FALSE(Section("below")->IsVisible());
  // Pictures makes the section's buttons on its way, so it has to come after the ButtonsBuilt
  // check. Making them must not build pictures or ask for meshes.
  EXPECT_EQ(Pictures("below"), 0);
  EXPECT_EQ(meshRequests.count("b0"), 0u);
  // Far from the view its buttons are switched off, and its rows keep their size.
  EXPECT_FALSE(Section("below")->ButtonsLive());
  EXPECT_FALSE(Button("below", "b0")->GetGameObject().ActiveSelf());
  const float farHeight = Section("below")->GetGameObject().GetComponent<engine::RectTransform>()->Size().y;
  // Twenty puzzles make 10 rows of 460 and more with the spacing. The height has to hold while the
  // buttons are off, or the scroll position would jump when they come on.
  EXPECT_GT(farHeight, 10 * 460.f);

  ScrollTo("below");
  Step(10);
  EXPECT_TRUE(Section("below")->ButtonsLive());
  EXPECT_TRUE(Button("below", "b0")->GetGameObject().ActiveInHierarchy());
  EXPECT_FLOAT_EQ(Section("below")->GetGameObject().GetComponent<engine::RectTransform>()->Size().y, farHeight);
  EXPECT_TRUE(Section("below")->IsVisible());
  EXPECT_FALSE(Section("top")->IsVisible());
  EXPECT_EQ(Pictures("below"), 6);
  // Back into view: the walk runs again but builds nothing twice.
  ScrollTo("top");
  Step(10);
  // Still one request after leaving the view and coming back: the picture made the first time is
  // used again.
  EXPECT_EQ(meshRequests["t0"], 1);

  PuzzleButtonView* b = Button("below", "b0");
  engine::GameObject* picture = b->PuzzleObjImage();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->GetTransform().LocalScale(), engine::Vec3(41.f, 41.f, 41.f));
  EXPECT_FLOAT_EQ(picture->GetTransform().LocalPosition().z, -0.1f);
  EXPECT_FLOAT_EQ(picture->GetComponent<engine::RectTransform>()->anchoredPosition.y, 10.f);
  EXPECT_EQ(picture->GetComponent<engine::MeshGraphic>()->mesh, mesh);
}

TEST_F(GalleryWidgetsTest, GalleryHiddenRightAfterBuildingStillBuildsPicturesWhenShown) {
  Add(MakePack("top", Numbered("t", 4)));
  Stored("top", "t0", 0);
  Stored("top", "t3", 2);
  // With no frame run, the sections have not yet reported whether they are on screen when Hide
  // comes.
  Build(0);
  // As the tutorial does: hidden before the sections' checkers had their first frame.
  gallery->Hide();
  Step(5);
  EXPECT_EQ(Pictures("top"), 0);
  gallery->Show();
  Step(5);
  // Both solves get their pictures although neither was built while hidden. At one picture a
  // frame, five frames leave room for the two.
  EXPECT_EQ(Pictures("top"), 2);
}

TEST_F(GalleryWidgetsTest, SectionOnScreenIsSeenAgainWhenTheGalleryShowsWithNothingMoved) {
  Add(MakePack("top", Numbered("t", 20)));
  Add(MakePack("below", Numbered("b", 20)));
  Build(10);
  ScrollTo("below");
  Step(10);
  ASSERT_TRUE(Section("below")->IsVisible());
  // Hidden, a section is not on screen; shown again where it was, it is (its checker skips only frames in
  // which nothing that places it changed, and a hidden one counts as changed).
  gallery->Hide();
  Step(3);
  EXPECT_FALSE(Section("below")->IsVisible());
  gallery->Show();
  Step(3);
  EXPECT_TRUE(Section("below")->IsVisible());
  EXPECT_FALSE(Section("top")->IsVisible());
}

TEST_F(GalleryWidgetsTest, SettingsButtonOpensTheSettingsPageAndHidesWithTheGallery) {
  Add(MakePack("top", Numbered("t", 2)));
  Build();
  gallery->SettingsButton->onClick.Raise();
  StepSeconds(1.5f);
  EXPECT_EQ(OpenPanels(), 1u);
  gallery->Hide();
  // Active reads an object's own switch, so Hide has to switch off the button and the gallery view
  // themselves; switching off a common parent would not pass.
  EXPECT_FALSE(Active(gallery->SettingsButton.Get()));
  EXPECT_FALSE(Active(gallery->PuzzlesGaleryView.Get()));
  gallery->Show();
  EXPECT_TRUE(Active(gallery->SettingsButton.Get()));
  EXPECT_TRUE(Active(gallery->PuzzlesGaleryView.Get()));
}

TEST_F(GalleryWidgetsTest, FreshSolveCelebratesOnceWhenTheGalleryShowsAgain) {
  Add(MakePack("first", Numbered("f", 4)));
  Build();
  gallery->Hide();
  // Solved while the gallery is hidden, so the effect has to wait: nothing is celebrated until
  // Show and a frame after it.
  gallery->PuzzlesGaleryView->SetPuzzleSolved("first", "f1", 0);
  EXPECT_TRUE(controller->celebrated.empty());
  gallery->Show();
  Step();
  ASSERT_EQ(controller->celebrated.size(), 1u);
  // The effect is given the transform of the solved button itself, so it plays on that tile.
  EXPECT_EQ(controller->celebrated[0], &Button("first", "f1")->GetTransform());
  gallery->Hide();
  gallery->Show();
  EXPECT_EQ(controller->celebrated.size(), 1u);
  // Stored solutions marked at start-up are not new.
  EXPECT_EQ(Button("first", "f1")->IsNew(), false);
}

TEST_F(GalleryWidgetsTest, HighlightMovesAndNoButtonLeavesNoneAnimated) {
  Add(MakePack("first", Numbered("f", 4)));
  Build();
  auto* animator = world.CreateObject("Marker")->AddComponent<NextPuzzleAnimator>();
  PuzzleButtonView* a = Button("first", "f0");
  PuzzleButtonView* b = Button("first", "f1");
  // Taken before the pulse starts, since it is what the button must return to when the highlight
  // moves on.
  const engine::Vec3 rest = a->GetTransform().LocalScale();
  animator->SetNewActive(a);
  Step(20);
  ASSERT_NE(a->GetGameObject().GetComponent<HighlightPulse>(), nullptr);
  EXPECT_NE(a->GetTransform().LocalScale(), rest) << "the pulse breathes";
  // Marking the button that is already marked must leave it with one pulse; two would both drive
  // its scale.
  animator->SetNewActive(a);
  EXPECT_EQ(a->GetGameObject().GetComponents<HighlightPulse>().size(), 1u);
  animator->SetNewActive(b);
  EXPECT_EQ(a->GetGameObject().GetComponent<HighlightPulse>(), nullptr);
  EXPECT_EQ(a->GetTransform().LocalScale(), rest);
  EXPECT_NE(b->GetGameObject().GetComponent<HighlightPulse>(), nullptr);
  animator->SetNewActive(nullptr);
  Step();
  for (const auto& [uid, view] : Section("first")->PuzzleViews())
    EXPECT_EQ(view->GetGameObject().GetComponent<HighlightPulse>(), nullptr) << uid;
  // Passing null stops the animation but does not forget the button: the animator still names b as
  // the last one marked.
  EXPECT_EQ(animator->NextActiveButtonView.Get(), b);
  EXPECT_EQ(b->GetTransform().Find(HighlightPulse::RING_NAME), nullptr);
}

// Where frames are drawn on demand the breath is an idle animation: a few new poses a second, and the
// world is asked for the frame of the next one; elsewhere it moves every frame.
TEST_F(GalleryWidgetsTest, HighlightBreathesAtALowRateWhereFramesAreOnDemand) {
  Add(MakePack("first", Numbered("f", 4)));
  Build();
  auto* animator = world.CreateObject("Marker")->AddComponent<NextPuzzleAnimator>();
  PuzzleButtonView* a = Button("first", "f0");
  for (const bool onDemand : {true, false}) {
    SCOPED_TRACE(onDemand ? "on demand" : "every frame");
    world.SetFramesOnDemand(onDemand);
    // Cleared and set again so that the pulse starts anew under the mode just chosen; the second
    // pass would otherwise go on with the pulse of the first.
    animator->SetNewActive(nullptr);
    animator->SetNewActive(a);
    // The frames in one second, with 0.5 added so that the cast rounds to the nearest: a step of
    // 1/60 gives 60 and not 59.
    const int frames = static_cast<int>(1.f / kDt + 0.5f);
    int poses = 0;
    engine::Vec3 last = a->GetTransform().LocalScale();
    for (int i = 0; i < frames; ++i) {
      Step();
      const engine::Vec3 now = a->GetTransform().LocalScale();
      poses += now != last;
      last = now;
      if (onDemand) {
        // How far off the next requested frame is. It may be no further than one pose interval, or
        // the world would sleep through a pose.
        const double ahead = world.NextFrameWanted() - world.GetTime().time;
        EXPECT_LE(ahead, 1.0 / HighlightPulse::kIdlePosesPerSecond + 1e-6) << "frame " << i;
      }
    }
    if (onDemand) {
      // One pose either way is allowed, because the second may begin anywhere between two poses.
      EXPECT_NEAR(poses, HighlightPulse::kIdlePosesPerSecond, 1.0);
    } else {
      // One frame is allowed in which the scale happens to stay the same.
      EXPECT_GE(poses, frames - 1);
    }
  }
}

// The section keeps its place in the numbering while it is not downloaded: the first pack has 4
// puzzles, so r0 has index 4 before its button exists and shows "5" once it does.
TEST_F(GalleryWidgetsTest, DownloadSectionFillsInOnceThePackIsRegistered) {
  Add(MakePack("first", Numbered("f", 4)));
  Add(MakePack("remote", Numbered("r", 4)));
  unregistered.insert("remote");
  Stored("remote", "r1", 2);
  Build();
  PackViewContainer* remote = Section("remote");
  ASSERT_NE(remote, nullptr);
  EXPECT_TRUE(remote->IsDownloadShown());
  EXPECT_TRUE(Active(remote->DownloadContainer));
  EXPECT_TRUE(Active(remote->DownloadButton.Get()));
  EXPECT_FALSE(Active(remote->PacksContainer.Get()));
  EXPECT_TRUE(remote->PuzzleViews().empty());
  EXPECT_EQ(remote->PackNameLabel->GetText(), "SID_remote");
  EXPECT_EQ(remote->DownloadTitleLabel->GetText(), "SID_DOWNLOAD_QUESTION");
  // Its level numbers still count.
  EXPECT_EQ(gallery->GetPuzzleLevelNum("remote", "r0"), 4);

  // Nothing tells the gallery about the change; it has to ask IsPackRegistered again by itself
  // within the half second.
  unregistered.clear();
  StepSeconds(0.5f);
  EXPECT_FALSE(remote->IsDownloadShown());
  EXPECT_FALSE(Active(remote->DownloadContainer));
  EXPECT_TRUE(Active(remote->PacksContainer.Get()));
  ASSERT_EQ(remote->PuzzleViews().size(), 4u);
  EXPECT_EQ(remote->PacksContainer->GetTransform().ChildCount(), 2u);
  EXPECT_EQ(Button("remote", "r0")->NumberLabel->GetText(), "5");
  // The solve at difficulty 2 was stored while the pack was not registered, and its 3 stars must
  // appear when the rows are made.
  EXPECT_EQ(StarsLit(*Button("remote", "r1")), 3);
  StepSeconds(0.5f);
  EXPECT_NE(Button("remote", "r1")->PuzzleObjImage(), nullptr);
}

// Packaged packs whose files the page still fetches: their cards say they are coming and offer no download; then
// the one whose file lands fills in with its rows, and the one whose file never came offers the download as for a
// pack on the server.
TEST_F(GalleryWidgetsTest, APackOnItsWaySaysSoThenFillsInOrOffersTheDownload) {
  Add(MakePack("first", Numbered("f", 4)));
  Add(MakePack("landing", Numbered("l", 4)));
  Add(MakePack("lost", Numbered("x", 4)));
  unregistered = {"landing", "lost"};
  arriving = {"landing", "lost"};
  Build();
  for (const char* pack : {"landing", "lost"}) {
    SCOPED_TRACE(pack);
    PackViewContainer* section = Section(pack);
    ASSERT_NE(section, nullptr);
    EXPECT_TRUE(section->IsDownloadShown());
    EXPECT_EQ(section->DownloadTitleLabel->GetText(), "SID_DOWNLOADING");
    EXPECT_FALSE(Active(section->DownloadButton.Get()));
  }
  StepSeconds(0.5f);
  EXPECT_TRUE(Section("landing")->IsDownloadShown()) << "still on its way";

  // "landing" is now in neither set, so it counts as registered and gets its rows. "lost" has
  // stopped arriving but is still unregistered, which is the case that offers the download.
  arriving.clear();
  unregistered = {"lost"};
  StepSeconds(0.5f);
  EXPECT_FALSE(Section("landing")->IsDownloadShown());
  EXPECT_EQ(Section("landing")->PuzzleViews().size(), 4u);
  PackViewContainer* lost = Section("lost");
  EXPECT_TRUE(lost->IsDownloadShown());
  EXPECT_EQ(lost->DownloadTitleLabel->GetText(), "SID_DOWNLOAD_QUESTION");
  EXPECT_TRUE(Active(lost->DownloadButton.Get()));
}

// The copy has no model behind it, so its label and picture can come only from what was cloned.
// Hiding the number on the copy must leave the original's number showing.
TEST_F(GalleryWidgetsTest, FlyingCopyKeepsItsLookAndIsOnlyAPicture) {
  Add(MakePack("first", Numbered("f", 2)));
  Stored("first", "f0", 1);
  // Eight frames give f0 time to get its picture, which the second half of the test copies.
  Build(8);
  PuzzleButtonView* b = Button("first", "f1");
  ASSERT_NE(b, nullptr);
  engine::GameObject* copy = world.Instantiate(b->GetGameObject(), &safeArea->GetTransform());
  auto* view = copy->GetComponent<PuzzleButtonView>();
  ASSERT_NE(view, nullptr);
  Step();
  EXPECT_EQ(view->NumberLabel->GetText(), "2");
  EXPECT_TRUE(Active(view->NumberLabel.Get()));
  EXPECT_EQ(view->Model(), nullptr);
  view->HideNumberLabel();
  EXPECT_FALSE(Active(view->NumberLabel.Get()));
  EXPECT_TRUE(Active(b->NumberLabel.Get()));

  PuzzleButtonView* solvedButton = Button("first", "f0");
  ASSERT_NE(solvedButton->PuzzleObjImage(), nullptr);
  engine::GameObject* solvedCopy = world.Instantiate(solvedButton->GetGameObject(), &safeArea->GetTransform());
  auto* copiedPicture = solvedCopy->GetComponent<PuzzleButtonView>()->PuzzleObjImage();
  ASSERT_NE(copiedPicture, nullptr);
  EXPECT_EQ(copiedPicture->GetComponent<engine::MeshGraphic>()->mesh, mesh);
}

TEST_F(GalleryWidgetsTest, ClickHandsThePuzzleAndItsButtonOverButACopyClicksNothing) {
  Add(MakePack("first", Numbered("f", 4)));
  Build();
  PuzzleButtonView* b = Button("first", "f2");
  b->button->onClick.Raise();
  ASSERT_EQ(clicks, std::vector<std::string>{"f2"});
  EXPECT_EQ(clickedButtons[0], b);
  engine::GameObject* copy = world.Instantiate(b->GetGameObject(), &safeArea->GetTransform());
  // The original's click is already in `clicks`, so a size still at 1 means the press on the copy
  // reached no one.
  copy->GetComponent<PuzzleButtonView>()->button->onClick.Raise();
  EXPECT_EQ(clicks.size(), 1u);
}

// Kilobytes round up, so 1 byte shows as "1 KB" and 99999 as "100 KB". Megabytes round to the
// nearest tenth: 2249999 gives 2.2 and 2250001 gives 2.3, and the exact half between them is left
// untested.
TEST(PackSizeTextTest, ShowsKilobytesBelowATenthOfAMegabyte) {
  struct Case {
    uint64_t bytes;
    const char* text;
  };
  for (const Case& c : {Case{0, "0 KB"}, Case{1, "1 KB"}, Case{99999, "100 KB"}, Case{100000, "0.1 MB"},
                        Case{2249999, "2.2 MB"}, Case{2250001, "2.3 MB"}})
    EXPECT_EQ(PackViewContainer::PackSizeText(c.bytes), c.text) << c.bytes;
}

}  // namespace

namespace {

// A language change from the settings relabels the gallery's texts that code builds, at once: the packs' names,
// the locked pack's "solve N more" in the new language's plural form, the nested pack's name and the download
// card's question.
TEST_F(GalleryWidgetsTest, GalleryTextsFollowALanguageChange) {
  // English has the plural forms "one" and "other", Russian "one", "few" and "many", and the text
  // for each form differs. The label therefore shows which form was picked as well as which
  // language is loaded.
  const std::map<std::string, std::string> files{
      {"Locale_en", R"({"LanguageCode":"en","Data":[{"SID":"SID_big","LString":"Big"},
        {"SID":"SID_bonus","LString":"Bonus"},{"SID":"SID_locked","LString":"Locked one"},
        {"SID":"SID_remote","LString":"Far away"},{"SID":"SID_DOWNLOAD_QUESTION","LString":"Download it?"},
        {"SID":"SID_COMPLETE_TO_PROGRESS","LString":"Solve {0} more"},
        {"SID":"SID_COMPLETE_TO_PROGRESS#one","LString":"Solve {0} more puzzle"},
        {"SID":"SID_COMPLETE_TO_PROGRESS#other","LString":"Solve {0} more puzzles"}]})"},
      {"Locale_ru", R"({"LanguageCode":"ru","Data":[{"SID":"SID_big","LString":"Большой"},
        {"SID":"SID_bonus","LString":"Бонус"},{"SID":"SID_locked","LString":"Закрытый"},
        {"SID":"SID_remote","LString":"Далёкий"},{"SID":"SID_DOWNLOAD_QUESTION","LString":"Скачать?"},
        {"SID":"SID_COMPLETE_TO_PROGRESS","LString":"Осталось: {0}"},
        {"SID":"SID_COMPLETE_TO_PROGRESS#one","LString":"Соберите ещё {0} пазл"},
        {"SID":"SID_COMPLETE_TO_PROGRESS#few","LString":"Соберите ещё {0} пазла"},
        {"SID":"SID_COMPLETE_TO_PROGRESS#many","LString":"Соберите ещё {0} пазлов"}]})"}};
  // The loader keeps its own copy of the map, so it does not depend on the local variable. A name
  // that is not in the map gives an empty optional.
  locale->SetResourceLoader([files](std::string_view name) -> std::optional<std::string> {
    auto it = files.find(std::string(name));
    return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
  });
  locale->SetSystemLanguage("en");
  // Runs after the loader and the system language are set, and before Build, so the gallery's
  // first texts are already the English ones from the map.
  locale->Initialize();
  Add(MakePack("big", Numbered("b", 20), 0, "bonus"));
  Add(MakePack("bonus", Numbered("n", 6), 1, "", true));
  Add(MakePack("locked", Numbered("l", 4), 22));
  Add(MakePack("remote", Numbered("r", 4)));
  unregistered.insert("remote");
  Build();
  PackViewContainer* big = Section("big");
  PackViewContainer* locked = Section("locked");
  PackViewContainer* remote = Section("remote");
  ASSERT_TRUE(big && locked && remote && big->NestedPack());
  NestedPack* slot = big->NestedPack();
  ASSERT_EQ(big->PackNameLabel->GetText(), "Big");
  ASSERT_EQ(locked->ProgressExplainLabel->GetText(), "Solve 22 more puzzles");
  ASSERT_EQ(slot->label->GetText(), "Bonus");
  ASSERT_EQ(remote->DownloadTitleLabel->GetText(), "Download it?");

  // No frame is stepped before the checks, so the labels have to be rewritten within this call.
  ASSERT_TRUE(locale->ChangeLanguage("ru"));
  EXPECT_EQ(big->PackNameLabel->GetText(), "Большой");
  EXPECT_EQ(locked->PackNameLabel->GetText(), "Закрытый");
  // The need of 22 is chosen for its form: Russian counts 22 as "few", while English takes
  // "other".
  EXPECT_EQ(locked->ProgressExplainLabel->GetText(), "Соберите ещё 22 пазла");
  EXPECT_EQ(slot->label->GetText(), "Бонус");
  EXPECT_EQ(remote->PackNameLabel->GetText(), "Далёкий");
  EXPECT_EQ(remote->DownloadTitleLabel->GetText(), "Скачать?");

  // A count that changes later is built in the language now loaded.
  ++solved;
  gallery->PuzzlesGaleryView->SetPuzzleSolved("big", "b0", 0);
  // One solve takes 22 down to 21, which Russian counts as "one" although the number is not 1.
  EXPECT_EQ(locked->ProgressExplainLabel->GetText(), "Соберите ещё 21 пазл");
}

}  // namespace
