// The gallery screen of the built "general_ui" bundle drawn at 540x960: the accent play button, a solved
// tile with its small 3D picture (a red triangle) on white and its gold stars, an unsolved tile on white and a
// locked section as one paler card with faded previews of its pictures. The frame is written next to the build
// for a look.
#include <algorithm>
#include <cmath>

#include "engine/assets/ObjectTemplate.h"
#include "engine/ui/Text.h"
#include "game/ui/gallery/MenuUI.h"
#include "game/ui/gallery/NestedPack.h"
#include "game/ui/gallery/PackViewContainer.h"
#include "game/ui/gallery/PuzzleButtonView.h"
#include "tests/game/core/GameTestWorld.h"
#include "tests/game/ui/GeneralUiDrawTest.h"

namespace engine::testing {
namespace {

const Color32 kAccent{0xFF, 0x8A, 0x3D, 255}, kAccentButton{0xE0, 0x6A, 0x1B, 255}, kGold{0xFF, 0xC8, 0x3D, 255},
    kRed{230, 20, 20, 255};

class GalleryScreenDrawTest : public GeneralUiDrawTest {
 protected:
  void SetUp() override {
    if (!StartGeneralUi()) return;
    SetScreen(540, 960);
    AddCamera(true, 5.f, Color{0.498f, 0.702f, 0.961f, 1.f});
    AddUiSystems();
    safe = MakeCanvas(false);
  }
  static int Luma(const Color32& c) { return (c.r * 3 + c.g * 6 + c.b) / 10; }

  GameObject* safe = nullptr;
};

TEST_F(GalleryScreenDrawTest, SolvedTileShowsItsPictureAndStarsAndLockedTilesArePaler) {
  using vantora_test::MakePack;
  using vantora_test::Numbered;
  Vantora::PackInfoDictionary catalogue;
  catalogue.Add("first", MakePack("first", Numbered("f", 2)));
  catalogue.Add("second", MakePack("second", Numbered("s", 2), 5));
  auto progress = std::make_shared<ShardgramTypeDefs::UserProfile::UserProgress>();
  auto record = std::make_shared<ShardgramTypeDefs::UserProfile::PackProgress>();
  record->packUID = "first";
  auto solvedPuzzle = std::make_shared<ShardgramTypeDefs::UserProfile::PuzzleProgress>();
  solvedPuzzle->puzzleUID = "f0";
  solvedPuzzle->difficulty = 1;
  record->puzzles.push_back(solvedPuzzle);
  progress->packs.push_back(record);
  auto mesh = std::make_shared<Mesh>("red");
  mesh->SetVertices({{-0.5f, -0.5f, 0.f}, {0.5f, -0.5f, 0.f}, {0.5f, 0.5f, 0.f}, {-0.5f, 0.5f, 0.f}});
  mesh->SetTriangles({0, 1, 2, 0, 2, 3});
  mesh->SetColors32({kRed, kRed, kRed, kRed});
  mesh->RecalculateBounds();

  GameObject* screen =
      W().Instantiate(*bundle->LoadAsset<ObjectTemplate>("GalleryScreen")->Root(), &safe->GetTransform());
  auto* menu = screen->GetComponent<Vantora::MenuUI>();
  ASSERT_NE(menu, nullptr);
  Vantora::GallerySources s;
  s.Catalogue = [&catalogue] { return &catalogue; };
  s.Progress = [progress] { return progress; };
  s.NumSolvedPuzzles = [] { return int64_t{1}; };
  s.PuzzleMesh = [mesh](const std::string&, const std::string&) { return mesh; };
  s.Sprite = [this](const std::string& name) { return bundle->LoadAsset<Sprite>(name); };
  s.IsPackRegistered = [](const std::string&) { return true; };
  s.PackBundleUrl = [](const std::string&) { return std::string(); };
  menu->PuzzlesGaleryView->Sources = s;
  menu->ShowPlayInMenu = [] { return true; };
  menu->Init([](const ShardgramTypeDefs::Puzzles::PuzzleData&, Vantora::PuzzleButtonView*) {});
  const Image img = StepAndRead(30, "gallery_screen_test.png");

  Vantora::PackViewContainer* first = menu->PuzzlesGaleryView->Section("first");
  Vantora::PackViewContainer* second = menu->PuzzlesGaleryView->Section("second");
  ASSERT_TRUE(first && second);
  Vantora::PuzzleButtonView* solved = first->PuzzleViews().at("f0").Get();
  Vantora::PuzzleButtonView* open = first->PuzzleViews().at("f1").Get();
  Vantora::PuzzleButtonView* locked = second->PuzzleViews().at("s0").Get();
  ASSERT_NE(solved->PuzzleObjImage(), nullptr);

  // The picture sits 10 units above the tile's centre (5 pixels at this size).
  const Vec4 tile = RectOf(*solved);
  EXPECT_TRUE(Near(At(img, tile.x + tile.z / 2, tile.y + tile.w / 2 + 5), kRed, 12));
  // Its second star is lit, the third is not.
  const Vec4 star1 = RectOf(*solved->StarImages[1]);
  EXPECT_TRUE(Near(At(img, star1.x + star1.z / 2, star1.y + star1.w / 2), kGold, 14));
  const Vec4 star2 = RectOf(*solved->StarImages[2]);
  EXPECT_FALSE(Near(At(img, star2.x + star2.z / 2, star2.y + star2.w / 2), kGold, 40));
  // An unsolved open tile is a light tile. A locked pack is one card that lets the sky through, with a faded
  // preview of its pictures and a padlock in the middle, in place of its padlocked tiles.
  const Vec4 openTile = RectOf(*open);
  const Color32 openPixel = At(img, openTile.x + 20, openTile.y + openTile.w / 2);
  EXPECT_GT(Luma(openPixel), 230);
  ASSERT_TRUE(second->IsLockedCardShown());
  EXPECT_FALSE(second->PacksContainer->GetGameObject().ActiveSelf()) << "no rows of locked tiles";
  EXPECT_FALSE(locked->GetGameObject().ActiveInHierarchy());
  const Vec4 card = RectOf(*second->LockedCard->GetComponent<RectTransform>());
  const Color32 cardPixel = At(img, card.x + 12, card.y + card.w / 2);
  EXPECT_LT(Luma(cardPixel) + 8, Luma(openPixel)) << "the card lets the sky through";
  ASSERT_GE(second->LockedPreviews.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(second->LockedPreviews[i]->GetGameObject().ActiveInHierarchy()) << "one preview a puzzle";
    const Vec4 slot = RectOf(*second->LockedPreviews[i]);
    const Color32 picture = At(img, slot.x + slot.z * 0.3f, slot.y + slot.w / 2);
    EXPECT_GT(picture.r, picture.g + 40) << "the red picture shows, faded";
    EXPECT_GT(picture.g, 60) << "faded, not full red";
  }
  EXPECT_FALSE(second->LockedPreviews[2]->GetGameObject().ActiveSelf()) << "two puzzles, two previews";
  const Vec4 lockedCardMiddle =
      RectOf(*second->LockedCard->GetTransform().Find("Badge")->Owner().GetComponent<RectTransform>());
  EXPECT_GT(CountNear(img, lockedCardMiddle, Color32{0x8A, 0x94, 0xB0, 255}, 16), 50) << "the padlock";
  // The play button is the accent colour.
  const Vec4 play = RectOf(*menu->PlayButton);
  EXPECT_TRUE(Near(At(img, play.x + play.z - 24, play.y + play.w / 2), kAccentButton, 8));
}

// The bonus pack's banner over its own background picture: the white title reads (at least 3:1 against the
// veiled background around its letters) and the pack's picture sits on a white disc.
TEST_F(GalleryScreenDrawTest, BonusBannerTitleReadsAndItsPictureSitsOnWhite) {
  using vantora_test::MakePack;
  using vantora_test::Numbered;
  Vantora::PackInfoDictionary catalogue;
  catalogue.Add("first", MakePack("first", Numbered("f", 2), 0, "pack_sea"));
  auto bonus = MakePack("pack_sea", Numbered("n", 2), 1, "", true);
  bonus->background = "bg_sea";
  catalogue.Add("pack_sea", bonus);
  auto progress = std::make_shared<ShardgramTypeDefs::UserProfile::UserProgress>();
  GameObject* screen =
      W().Instantiate(*bundle->LoadAsset<ObjectTemplate>("GalleryScreen")->Root(), &safe->GetTransform());
  auto* menu = screen->GetComponent<Vantora::MenuUI>();
  ASSERT_NE(menu, nullptr);
  Vantora::GallerySources s;
  s.Catalogue = [&catalogue] { return &catalogue; };
  s.Progress = [progress] { return progress; };
  s.NumSolvedPuzzles = [] { return int64_t{0}; };
  s.PuzzleMesh = [](const std::string&, const std::string&) { return std::shared_ptr<Mesh>(); };
  s.Sprite = [this](const std::string& name) { return bundle->LoadAsset<Sprite>(name); };
  s.IsPackRegistered = [](const std::string&) { return true; };
  s.PackBundleUrl = [](const std::string&) { return std::string(); };
  menu->PuzzlesGaleryView->Sources = s;
  menu->ShowPlayInMenu = [] { return false; };
  menu->Init([](const ShardgramTypeDefs::Puzzles::PuzzleData&, Vantora::PuzzleButtonView*) {});
  const Image img = StepAndRead(30, "gallery_bonus_banner.png");
  Vantora::NestedPack* banner = menu->PuzzlesGaleryView->Section("first")->NestedPack();
  ASSERT_NE(banner, nullptr);
  ASSERT_TRUE(banner->backgroundImage && banner->label && banner->mainImage);
  ASSERT_NE(banner->backgroundImage->sprite, nullptr) << "its own background picture";

  auto linear = [](uint8_t c) {
    const double v = c / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  auto luminance = [&](const Color32& c) { return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b); };
  // The background around the title's letters: its pixels that are not the white text.
  const Vec4 title = RectOf(*banner->label);
  double sum = 0;
  int n = 0;
  for (int y = static_cast<int>(title.y); y < static_cast<int>(title.y + title.w); ++y)
    for (int x = static_cast<int>(title.x); x < static_cast<int>(title.x + title.z); ++x) {
      const Color32 c = img.AtScreen(x, y);
      if (std::min({c.r, c.g, c.b}) > 200) continue;
      sum += luminance(c);
      ++n;
    }
  ASSERT_GT(n, 200);
  const double contrast = 1.05 / (sum / n + 0.05);
  EXPECT_GE(contrast, 3.0) << "white title on the banner";
  // The disc: white just inside its left edge, where the picture does not reach.
  const Vec4 disc = RectOf(*banner->GetTransform().Find("PictureBack")->Owner().GetComponent<RectTransform>());
  EXPECT_GE(std::min({At(img, disc.x + 3, disc.y + disc.w / 2).r, At(img, disc.x + 3, disc.y + disc.w / 2).g,
                      At(img, disc.x + 3, disc.y + disc.w / 2).b}),
            235);

  // Opened, the bonus pack's rows come under a heading of its name: white letters on the backdrop, placed
  // right before the first of its rows.
  Vantora::PackViewContainer* section = menu->PuzzlesGaleryView->Section("first");
  banner->OnOpenClick();
  const Image opened = StepAndRead(30, "gallery_bonus_opened.png");
  Transform* found = section->PacksContainer->GetTransform().Find(Vantora::PackViewContainer::NESTED_HEADING_NAME);
  ASSERT_NE(found, nullptr);
  GameObject* heading = &found->Owner();
  auto* text = heading->GetComponent<Text>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetText(), "SID_pack_sea") << "the pack's own name text";
  const std::vector<Vantora::PuzzleButtonView*> rows = section->NestedPuzzleViews();
  ASSERT_FALSE(rows.empty());
  const Transform* firstRow = rows.front()->GetTransform().Parent();
  ASSERT_NE(firstRow, nullptr);
  EXPECT_EQ(heading->GetTransform().SiblingIndex() + 1, firstRow->SiblingIndex());
  const Vec4 head = RectOf(*text);
  const Vec4 row = RectOf(*firstRow->Owner().GetComponent<RectTransform>());
  EXPECT_GE(head.y, row.y + row.w - 2) << "above the rows";
  EXPECT_GT(CountNear(opened, head, Color32{255, 255, 255, 255}, 12), 150) << "the heading's letters";
  EXPECT_GT(CountNear(opened, head, Color32{0x7F, 0xB3, 0xF5, 255}, 12), 500) << "on the backdrop";
}

}  // namespace
}  // namespace engine::testing
