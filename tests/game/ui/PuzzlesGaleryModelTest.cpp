/*
 * Checks the gallery's data model without any views. A catalogue of packs and a player's stored
 * progress go in through Init, and the tests read back sections, titles, rows of buttons, level
 * numbers and the pictures to build. Packs and records have to be in place before Build, and Init
 * may itself add records to the progress it is given. After that, solving a puzzle, opening a
 * nested pack, changing the columns or scrolling alters the model in place, so a section reference
 * taken earlier shows the new state. Rows are compared as short strings of letters, and errors are
 * read from a captured log.
 */
#include "game/ui/gallery/PuzzlesGaleryModel.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/log/Log.h"
#include "tests/game/core/GameTestWorld.h"

namespace {

using namespace vantora_test;
using ShardgramTypeDefs::UserProfile::PackProgress;
using ShardgramTypeDefs::UserProfile::PuzzleProgress;
using ShardgramTypeDefs::UserProfile::UserProgress;
using Vantora::PackInfoDictionary;
using Vantora::PackSectionModel;
using Vantora::PuzzlesGaleryModel;
using Child = PackSectionModel::Child;

class PuzzlesGaleryModelTest : public ::testing::Test {
 protected:
  void Add(std::shared_ptr<PackInfo> pack) {
    // Copied out first because the order in which arguments are evaluated is unspecified: the move
    // could empty the pointer before its UID was read.
    const std::string uid = pack->packUID;
    catalogue.Add(uid, std::move(pack));
  }
  // Calls for the same pack add puzzles to one record, but each call overwrites adsWatched, so a
  // later call with the default sets it back to 0. An empty puzzle UID stores the video count
  // alone.
  void Stored(const std::string& pack, const std::string& puzzle, uint8_t difficulty, int adsWatched = 0) {
    auto record = progress.GetPackProgress(pack);
    if (!record) {
      record = std::make_shared<PackProgress>();
      record->packUID = pack;
      progress.packs.push_back(record);
    }
    record->adsWatched = adsWatched;
    if (!puzzle.empty()) {
      auto p = std::make_shared<PuzzleProgress>();
      p->puzzleUID = puzzle;
      p->difficulty = difficulty;
      record->puzzles.push_back(p);
    }
  }
  // The total is passed by hand and not counted from the stored records. Records become marks on
  // buttons only when a test also calls UpdateAllSolvedPuzzles.
  void Build(int64_t solved) { gallery.Init(catalogue, progress, solved); }
  const PackSectionModel& Section(const std::string& uid) {
    for (const auto& s : gallery.Sections())
      if (s.PackUID() == uid) return s;
    // The failure is not fatal, and the first section is returned so that the caller can finish.
    // The gallery must therefore hold at least one section.
    ADD_FAILURE() << "no section " << uid;
    return gallery.Sections().front();
  }
  const Vantora::PuzzleButtonModel& Button(const std::string& pack, const std::string& puzzle) {
    // The pack named here is the one whose section is shown. A nested puzzle is found through its
    // parent, as n1 is through p20. The puzzle must be in that section, since the index is used
    // without a check.
    const PackSectionModel& s = Section(pack);
    return s.Buttons()[*s.FindButton(puzzle)];
  }
  // The holder's children as text: "R" own row, "N" nested row, "S" the slot.
  static std::string Layout(const PackSectionModel& s) {
    std::string out;
    // The slot is tested first, because isNestedRow only tells the two kinds of rows apart. Twenty
    // own puzzles with a closed nested pack give ten R and then an S.
    for (const Child& c : s.Children()) out += c.kind == Child::Kind::NESTED_SLOT ? 'S' : (c.isNestedRow ? 'N' : 'R');
    return out;
  }

  PackInfoDictionary catalogue;
  UserProgress progress;
  PuzzlesGaleryModel gallery;
};

TEST_F(PuzzlesGaleryModelTest, SectionsFollowTheCatalogueAndSkipWhatIsNotShown) {
  // MakePack takes the UID, the puzzles, the number needed to open the pack, the UID of its nested
  // pack, whether it is itself nested, and the play condition. The needed number counts solved
  // puzzles for an ordinary pack and watched videos for a nested one.
  Add(MakePack("pack_0", Numbered("a", 3)));
  Add(MakePack("gone", Numbered("g", 2), 0, "", false, PuzzlePlayConditions::NOT_AVAILABLE));
  Add(MakePack("bonus", Numbered("b", 2), 1, "", true));
  Add(MakePack("ads", Numbered("c", 2), 0, "", false, PuzzlePlayConditions::ADS));
  Add(MakePack("empty", {}, 5));
  // A key with no pack behind it must give no section, just like the unavailable pack and the
  // nested one. The pack played for ads does get one.
  catalogue.Add("missing", nullptr);
  Build(0);
  std::vector<std::string> shown;
  for (const auto& s : gallery.Sections()) shown.push_back(s.PackUID());
  EXPECT_EQ(shown, (std::vector<std::string>{"pack_0", "ads", "empty"}));
  // A pack without puzzles still gets its title.
  EXPECT_TRUE(Section("empty").Title().TitleContainerActive);
  EXPECT_EQ(Section("empty").Title().ProgressLabel, "0/5");
  EXPECT_TRUE(Section("empty").Children().empty());
}

TEST_F(PuzzlesGaleryModelTest, HolesInAPuzzleListGetNoButtonAndNoNumber) {
  auto pack = MakePack("pack_0", Numbered("a", 4));
  // The list becomes a0, a hole, a1, a2, a3. The hole takes up no number, so a1 is level 1 and not
  // 2, and the next pack starts at 4 and not 5.
  pack->puzzles.insert(pack->puzzles.begin() + 1, nullptr);
  Add(pack);
  Add(MakePack("pack_1", Numbered("b", 2)));
  Build(0);
  EXPECT_EQ(Section("pack_0").Buttons().size(), 4u);
  EXPECT_EQ(Layout(Section("pack_0")), "RR");
  EXPECT_EQ(gallery.GetPuzzleLevelNum("pack_0", "a1"), 1);
  EXPECT_EQ(gallery.GetPuzzleLevelNum("pack_1", "b0"), 4);
}

TEST_F(PuzzlesGaleryModelTest, LevelNumbersRunAcrossPacksAndNestedPuzzlesHaveNone) {
  Add(MakePack("p20", Numbered("a", 20), 0, "n6"));
  // Five solved puzzles are needed and none are, yet this locked pack is numbered like an open
  // one.
  Add(MakePack("p12", Numbered("b", 12), 5));
  Add(MakePack("n6", Numbered("n", 6), 2, "", true));
  Stored("n6", "", 0, 2);  // enough videos watched: the nested pack is open
  Build(0);
  struct Case {
    const char* pack;
    const char* puzzle;
    int level;
    const char* number;
  };
  // Levels count from 0 and labels from 1. The twenty puzzles of p20 take 0 to 19, so b0 is 20
  // with the label 21; the six nested ones in between shift nothing and have empty labels.
  const Case cases[] = {{"p20", "a0", 0, "1"},    {"p20", "a19", 19, "20"},       {"p12", "b0", 20, "21"},
                        {"p12", "b11", 31, "32"}, {"n6", "n0", -1, ""},           {"n6", "n5", -1, ""},
                        {"p20", "n3", -1, ""},    {"nowhere", "a0", -1, nullptr}, {"p12", "zz", -1, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.pack << "/" << c.puzzle);
    EXPECT_EQ(gallery.GetPuzzleLevelNum(c.pack, c.puzzle), c.level);
    // A null number marks the lookups with an unknown pack or puzzle, for which there is no button
    // to read.
    if (!c.number) continue;
    // An open nested pack has no section of its own; its buttons sit among those of p20.
    const PackSectionModel& s = Section(std::string(c.pack) == "n6" ? "p20" : c.pack);
    EXPECT_EQ(s.Buttons()[*s.FindButton(c.puzzle)].NumberText(), c.number);
  }
}

TEST_F(PuzzlesGaleryModelTest, OpenNestedPackOfSixGoesIntoRowsFiveSixAndSeven) {
  // Twenty puzzles at two a row make ten rows, and the nested ones go in after 20 / 4 = 5 of them.
  // Six nested puzzles fill three rows, hence 5, 6 and 7 counted from zero.
  Add(MakePack("p20", Numbered("a", 20), 0, "n6"));
  Add(MakePack("n6", Numbered("n", 6), 0, "", true));
  Build(0);
  const PackSectionModel& s = Section("p20");
  ASSERT_TRUE(s.HasNestedPuzzleViews());
  EXPECT_EQ(Layout(s), "RRRRRNNNRRRRR");
  for (size_t row : {5u, 6u, 7u}) {
    SCOPED_TRACE(row);
    const Child& c = s.Children()[row];
    ASSERT_EQ(c.buttons.size(), 2u);
    for (size_t b : c.buttons) {
      EXPECT_EQ(s.Buttons()[b].Index(), -1);
      EXPECT_FALSE(s.Buttons()[b].NumberLabelActive());
      EXPECT_TRUE(s.Buttons()[b].BonusStickerActive());
      EXPECT_EQ(s.Buttons()[b].PackUID(), "n6");
    }
  }
  // Own rows keep their order around the nested ones.
  EXPECT_EQ(s.Buttons()[s.Children()[4].buttons[1]].PuzzleUID(), "a9");
  // Rows 0 to 4 hold a0 to a9 and rows 5 to 7 the nested puzzles, so the own ones go on with a10
  // in row 8.
  EXPECT_EQ(s.Buttons()[s.Children()[8].buttons[0]].PuzzleUID(), "a10");
  EXPECT_EQ(s.Buttons()[s.Children()[7].buttons[1]].PuzzleUID(), "n5");
  // The nested pack is indexed under its own UID after its parent.
  ASSERT_EQ(gallery.PackViews().size(), 2u);
  EXPECT_EQ(gallery.PackViews()[1].key, "n6");
  EXPECT_TRUE(gallery.PackViews()[1].isNestedIndex);
}

TEST_F(PuzzlesGaleryModelTest, NestedLayoutsOfOtherSizes) {
  struct Case {
    int own, nested;
    const char* layout;
  };
  // Own rows before the nested ones are the own count divided by 4, rounded down, while row counts
  // round up. For 5 + 1 that is one own row, one nested row and the two remaining own rows; for 3
  // + 2 the nested row comes first.
  const Case cases[] = {{8, 4, "RRNNRR"}, {6, 3, "RNNRR"}, {3, 2, "NRR"}, {5, 1, "RNRR"}, {0, 2, "N"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.own << " + " << c.nested);
    // Progress is emptied along with the catalogue, because Init can add a record for a nested
    // pack and it would carry over into the next case.
    catalogue = {};
    progress = {};
    Add(MakePack("own", Numbered("a", c.own), 0, "nest"));
    Add(MakePack("nest", Numbered("n", c.nested), 0, "", true));
    Build(0);
    EXPECT_EQ(Layout(Section("own")), c.layout);
  }
}

// More tiles a row on a wide screen: every button once, own ones in order, the nested rows half-way down the pack
// (after own count / (2 * columns) rows), the slot still last; back to two gives the portrait rows again.
TEST_F(PuzzlesGaleryModelTest, RowsRegroupForAnotherNumberOfColumns) {
  struct Case {
    int own, nested, columns;
    bool slot;
    const char* layout;
    std::vector<size_t> sizes;
  };
  // With 12 + 4 in three columns, 12 / 6 = 2 own rows come first, then nested rows of 3 and 1,
  // then two own rows. In the fourth case the closed pack is a slot with no buttons, so twenty
  // puzzles make six rows of 3, one of 2 and a final size of 0.
  const Case cases[] = {{12, 4, 3, {}, "RRNNRR", {3, 3, 3, 1, 3, 3}},
                        {12, 4, 4, {}, "RNRR", {4, 4, 4, 4}},
                        {7, 0, 3, {}, "RRR", {3, 3, 1}},
                        {20, 6, 3, true, "RRRRRRRS", {3, 3, 3, 3, 3, 3, 2, 0}},
                        {5, 2, 3, {}, "NRR", {2, 3, 2}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.own << " + " << c.nested << " in " << c.columns);
    catalogue = {};
    progress = {};
    Add(MakePack("own", Numbered("a", c.own), 0, c.nested ? "nest" : ""));
    if (c.nested) Add(MakePack("nest", Numbered("n", c.nested), c.slot ? 1 : 0, "", true));
    Build(0);
    // Held across the SetColumns calls below, so the same section object has to be regrouped
    // rather than replaced.
    PackSectionModel& s = gallery.Section(0);
    const std::string portrait = Layout(s);
    std::vector<std::string> order;
    for (const Child& child : s.Children())
      for (size_t b : child.buttons) order.push_back(s.Buttons()[b].PuzzleUID());
    EXPECT_TRUE(gallery.SetColumns(c.columns));
    EXPECT_FALSE(gallery.SetColumns(c.columns)) << "no change the second time";
    EXPECT_EQ(Layout(s), c.layout);
    std::vector<size_t> sizes;
    std::vector<std::string> regrouped;
    for (const Child& child : s.Children()) {
      sizes.push_back(child.buttons.size());
      for (size_t b : child.buttons) regrouped.push_back(s.Buttons()[b].PuzzleUID());
    }
    EXPECT_EQ(sizes, c.sizes);
    // Sorted because the reading order may change: for 12 + 4 the nested rows follow six own
    // puzzles in two columns but only four in four columns. What is compared is that nothing is
    // lost or doubled.
    std::sort(order.begin(), order.end());
    std::sort(regrouped.begin(), regrouped.end());
    EXPECT_EQ(regrouped, order) << "every button once";
    EXPECT_TRUE(gallery.SetColumns(2));
    EXPECT_EQ(Layout(s), portrait);
  }
}

TEST_F(PuzzlesGaleryModelTest, ClosedNestedPackHoldsASlotUntilOpened) {
  Add(MakePack("p20", Numbered("a", 20), 0, "n6"));
  Add(MakePack("n6", Numbered("n", 6), 3, "", true));
  Stored("n6", "n1", 2, 2);  // two of three videos watched, one puzzle solved in an earlier run
  Build(0);
  const PackSectionModel& s = Section("p20");
  EXPECT_FALSE(s.HasNestedPuzzleViews());
  ASSERT_TRUE(s.NestedPack().has_value());
  EXPECT_EQ(s.NestedPack()->pack->packUID, "n6");
  EXPECT_EQ(Layout(s), "RRRRRRRRRRS");
  EXPECT_EQ(gallery.GetPuzzleLevelNum("n6", "n0"), -1);
  {
    engine::ScopedLogCapture log;
    // The stored solve of n1 belongs to a pack that is still closed. There is no view to mark, so
    // the record is reported in the log.
    gallery.UpdateAllSolvedPuzzles(progress);
    EXPECT_TRUE(log->Contains("OOPS! Cant find n6 container!", engine::LogLevel::Error));
  }

  // The argument is the section's index. The slot at the end disappears and three nested rows come
  // in after the fifth own row, the same layout as for a pack open from the start.
  ASSERT_TRUE(gallery.OpenNestedPack(0));
  EXPECT_EQ(Layout(s), "RRRRRNNNRRRRR");
  EXPECT_FALSE(s.NestedPack().has_value());
  EXPECT_FALSE(gallery.OpenNestedPack(0));  // the slot is gone after the first click
  EXPECT_EQ(gallery.PackViews().back().key, "n6");
  ASSERT_TRUE(gallery.GetNextPuzzleButtonView(*catalogue.Find("n6")->puzzles[4]).has_value());
  // Opened during play, its buttons start unsolved.
  EXPECT_FALSE(s.Buttons()[*s.FindButton("n1")].IsSolved);
}

TEST_F(PuzzlesGaleryModelTest, NestedPackWithoutProgressGetsAnEmptyRecordAndAMissingOneIsLogged) {
  Add(MakePack("p4", Numbered("a", 4), 0, "n2"));
  Add(MakePack("n2", Numbered("n", 2), 1, "", true));
  Add(MakePack("p2", Numbered("b", 2), 0, "nowhere"));
  // Capturing starts before Build, because the missing nested pack is reported while the model is
  // being initialised.
  engine::ScopedLogCapture log;
  Build(0);
  EXPECT_TRUE(log->Contains("The Nested prefab nowhere is null!", engine::LogLevel::Error));
  EXPECT_FALSE(Section("p2").NestedPack().has_value());
  EXPECT_EQ(Layout(Section("p2")), "R");
  // No test code stored this record: Init wrote it into the progress it was given. Its 0 videos
  // fall short of the 1 needed, which is why p4 ends in a slot.
  auto record = progress.GetPackProgress("n2");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->adsWatched, 0);
  EXPECT_TRUE(record->puzzles.empty());
  EXPECT_EQ(Layout(Section("p4")), "RRS");
}

TEST_F(PuzzlesGaleryModelTest, TenthSolveUnlocksTheSecondPackAtOnce) {
  Add(MakePack("pack_0", Numbered("a", 12)));
  Add(MakePack("pack_1", Numbered("b", 4), 10));
  Build(0);
  const PackSectionModel& second = Section("pack_1");
  EXPECT_EQ(second.Title().ProgressLabel, "0/10");
  EXPECT_EQ(second.Title().SliderValue, 0u);
  EXPECT_EQ(second.Title().PuzzlesToUnlock, 10u);
  EXPECT_TRUE(second.IsLocked());
  for (const auto& b : second.Buttons()) EXPECT_TRUE(b.LockStateActive());
  // The first section has no title and its buttons are open.
  EXPECT_TRUE(Section("pack_0").Title().TitleContainerEmptyActive);
  EXPECT_FALSE(Section("pack_0").Title().TitleContainerActive);

  for (int i = 0; i < 10; ++i) {
    // The last argument is the new total of solved puzzles. The pack stays locked through a total
    // of 9, at i = 8, and opens in the very call that brings 10, with no second Build.
    gallery.SetPuzzleSolved("pack_0", "a" + std::to_string(i), 0, i + 1);
    EXPECT_EQ(second.IsLocked(), i < 9) << i;
  }
  EXPECT_EQ(second.Title().ProgressLabel, "10/10");
  EXPECT_TRUE(second.Title().IsOpenedLook);
  EXPECT_FALSE(second.Title().ProgressExplainActive);
  EXPECT_TRUE(second.Title().TitleContainerActive);
  for (const auto& b : second.Buttons()) EXPECT_TRUE(b.ButtonEnabled());
  EXPECT_TRUE(Button("pack_0", "a3").IsNew);
  // Difficulty counts from 0, so 0 lights one star; the test of stored solutions has a 2 that
  // lights three.
  EXPECT_EQ(Button("pack_0", "a3").StarsLit(), 1);
}

TEST_F(PuzzlesGaleryModelTest, FirstSectionStillLocksWhileItsNeedIsNotMet) {
  Add(MakePack("pack_0", Numbered("a", 2), 3));
  // One solved of the three needed. Being first changes the look of the title but not the lock.
  Build(1);
  EXPECT_TRUE(Section("pack_0").Title().TitleContainerEmptyActive);
  EXPECT_TRUE(Section("pack_0").IsLocked());
  EXPECT_TRUE(Button("pack_0", "a0").LockStateActive());
}

TEST_F(PuzzlesGaleryModelTest, NestedButtonsAreNeverLocked) {
  Add(MakePack("p4", Numbered("a", 4), 10, "n2"));  // a locked pack holding an open nested pack
  Add(MakePack("n2", Numbered("n", 2), 0, "", true));
  Add(MakePack("p0", Numbered("z", 2)));
  Build(0);
  const PackSectionModel& s = Section("p4");
  // A solve in another pack refreshes the locks. The total of 1 is far from the 10 that p4 needs,
  // so its own buttons stay locked while the nested one in the same section must be left open.
  gallery.SetPuzzleSolved("p0", "z0", 0, 1);
  EXPECT_TRUE(s.Buttons()[*s.FindButton("a0")].IsLocked);
  EXPECT_FALSE(s.Buttons()[*s.FindButton("n0")].IsLocked);
}

TEST_F(PuzzlesGaleryModelTest, StoredSolutionsAreMarkedAndBrokenRecordsLogged) {
  Add(MakePack("pack_0", Numbered("a", 4)));
  Add(MakePack("p20", Numbered("b", 4), 0, "n2"));
  Add(MakePack("n2", Numbered("n", 2), 0, "", true));
  Stored("pack_0", "a1", 2);
  Stored("pack_0", "ghost", 0);
  // Stored under the nested pack's own UID, although its button is shown in the section of p20.
  Stored("n2", "n1", 1);
  Stored("old_pack", "x", 0);
  Build(5);
  // Capturing starts after Build, so the messages checked below come from applying the stored
  // records.
  engine::ScopedLogCapture log;
  const auto pictures = gallery.UpdateAllSolvedPuzzles(progress);
  EXPECT_TRUE(pictures.empty());  // nothing is on screen at start-up
  EXPECT_TRUE(log->Contains("LOADING SOLVED: ghost is null in pack_0 pack!", engine::LogLevel::Error));
  EXPECT_TRUE(log->Contains("OOPS! Cant find old_pack container!", engine::LogLevel::Error));
  EXPECT_EQ(Button("pack_0", "a1").StarsLit(), 3);
  EXPECT_FALSE(Button("pack_0", "a1").IsNew);
  EXPECT_TRUE(Button("p20", "n1").IsSolved);
  EXPECT_FALSE(Button("p20", "n1").BonusStickerActive());
  EXPECT_TRUE(Button("p20", "n0").BonusStickerActive());
}

TEST_F(PuzzlesGaleryModelTest, NextPuzzleButtonMatchesBothUIDs) {
  Add(MakePack("pack_0", Numbered("a", 4)));
  Add(MakePack("pack_1", Numbered("a", 4)));  // the same puzzle UIDs in another pack
  Build(10);
  auto ref = gallery.GetNextPuzzleButtonView(*catalogue.Find("pack_1")->puzzles[2]);
  ASSERT_TRUE(ref.has_value());
  EXPECT_EQ(ref->section, 1u);
  // Four puzzles of the first pack come before it, and it is the third of its own: 4 + 2 = 6.
  EXPECT_EQ(gallery.Button(*ref).Index(), 6);
  // Its puzzle UID exists in both packs and its pack UID in neither, so a search by puzzle alone
  // would wrongly find a button.
  PuzzleData stranger;
  stranger.puzzleUID = "a2";
  stranger.packUID = "pack_9";
  EXPECT_FALSE(gallery.GetNextPuzzleButtonView(stranger).has_value());
}

TEST_F(PuzzlesGaleryModelTest, OffScreenSectionsBuildNoPicturesUntilScrolledIntoView) {
  Add(MakePack("pack_0", Numbered("a", 4)));
  Add(MakePack("pack_1", Numbered("b", 4)));
  for (const char* p : {"a0", "a2", "a3"}) Stored("pack_0", p, 0);
  for (const char* p : {"b1", "b3"}) Stored("pack_1", p, 0);
  Build(5);
  EXPECT_TRUE(gallery.UpdateAllSolvedPuzzles(progress).empty());
  EXPECT_TRUE(gallery.BuildPicturesThisFrame().empty());

  // One flag for each section, in the order of the sections. Until this first call none counts as
  // visible, which is why both requests above came back empty.
  gallery.SetSectionsVisible({true, false});
  using Ref = PuzzlesGaleryModel::ButtonRef;
  // One picture per frame per section, unsolved buttons skipped without costing a frame.
  EXPECT_EQ(gallery.BuildPicturesThisFrame(), (std::vector<Ref>{{0, 0}}));
  EXPECT_EQ(gallery.BuildPicturesThisFrame(), (std::vector<Ref>{{0, 2}}));
  EXPECT_EQ(gallery.BuildPicturesThisFrame(), (std::vector<Ref>{{0, 3}}));
  EXPECT_TRUE(gallery.BuildPicturesThisFrame().empty());
  for (const char* p : {"b1", "b3"}) EXPECT_FALSE(Button("pack_1", p).IsPuzzleObjImageCreated);

  // Scrolled: the first leaves, the second comes in; coming back rebuilds nothing.
  gallery.SetSectionsVisible({false, true});
  EXPECT_EQ(gallery.BuildPicturesThisFrame(), (std::vector<Ref>{{1, 1}}));
  gallery.SetSectionsVisible({true, true});
  // Both sections are visible but only one has work left: pack_0 finished its three pictures
  // before it was scrolled away, and pack_1 goes on from b3 after the b1 it built alone.
  EXPECT_EQ(gallery.BuildPicturesThisFrame(), (std::vector<Ref>{{1, 3}}));
  EXPECT_TRUE(gallery.BuildPicturesThisFrame().empty());

  // A fresh solve in a visible section is built at once.
  auto built = gallery.SetPuzzleSolved("pack_0", "a1", 1, 6);
  ASSERT_TRUE(built.has_value());
  EXPECT_EQ(*built, (Ref{0, 1}));
  gallery.SetSectionsVisible({false, false});
  // The solve is accepted, but no picture is asked for, because its section is not on screen.
  EXPECT_FALSE(gallery.SetPuzzleSolved("pack_1", "b0", 0, 7).has_value());
}

}  // namespace
