// The gallery screen of the built "general_ui" bundle drawn at 540x960: the accent play button, a solved
// tile with its small 3D picture (a red triangle) on white and its gold stars, an unsolved tile on white and a
// locked section's tiles paler than an open one. The frame is written next to the build for a look.
#include "engine/assets/ObjectTemplate.h"
#include "game/ui/gallery/MenuUI.h"
#include "game/ui/gallery/PackViewContainer.h"
#include "game/ui/gallery/PuzzleButtonView.h"
#include "tests/game/core/GameTestWorld.h"
#include "tests/game/ui/GeneralUiDrawTest.h"

namespace engine::testing {
namespace {

const Color32 kAccent{0xFF, 0x8A, 0x3D, 255}, kAccentButton{0xE0, 0x6A, 0x1B, 255}, kGold{0xFF, 0xC8, 0x3D, 255}, kRed{230, 20, 20, 255};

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
  // An unsolved open tile is a light tile; a locked one lets the sky through.
  const Vec4 openTile = RectOf(*open);
  const Color32 openPixel = At(img, openTile.x + 20, openTile.y + openTile.w / 2);
  const Vec4 lockedTile = RectOf(*locked);
  const Color32 lockedPixel = At(img, lockedTile.x + 20, lockedTile.y + lockedTile.w / 2);
  EXPECT_GT(Luma(openPixel), 230);
  EXPECT_LT(Luma(lockedPixel) + 8, Luma(openPixel));
  // The play button is the accent colour.
  const Vec4 play = RectOf(*menu->PlayButton);
  EXPECT_TRUE(Near(At(img, play.x + play.z - 24, play.y + play.w / 2), kAccentButton, 8));
}

}  // namespace
}  // namespace engine::testing
