// The interface drawn over a frame: colours, 9-slice corners, masks, canvas-group alpha, meshes in the
// interface, labels, and how few draw calls a screen of many elements takes.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/FontAsset.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/MeshGraphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UISystem.h"
#include "tests/engine/render/HeadlessGl.h"

namespace engine::testing {
namespace {

// Draws to a 540x960 screen and checks single pixels. The canvas is 1080x1920 units, so a unit is
// half a pixel, the canvas centre is pixel (270, 480) and y grows upwards: an element at {0, -600}
// has its centre at y 480 - 300 = 180.
class UiDrawTest : public HeadlessGlTest {
 protected:
  void SetUp() override {
    HeadlessGlTest::SetUp();
    // Without a host the setup ends here and canvas stays null, which Element would dereference
    // for a null parent.
    if (!host_) return;
    SetScreen(540, 960);
    AddCamera(true, 5.f, Color::Black());
    GameObject* c = W().CreateObject("Canvas");
    c->AddComponent<RectTransform>();
    canvas = c->AddComponent<Canvas>();
  }

  RectTransform& Element(const std::string& name, RectTransform* parent, Vec2 pos, Vec2 size,
                         Vec2 anchorMin = {0.5f, 0.5f}, Vec2 anchorMax = {0.5f, 0.5f}) {
    GameObject* o = W().CreateObject(name);
    o->GetTransform().SetParent(parent ? &parent->GetTransform() : &canvas->GetTransform(), false);
    auto* r = o->AddComponent<RectTransform>();
    r->SetAnchors(anchorMin, anchorMax);
    r->SetAnchoredPosition(pos);
    r->SetSizeDelta(size);
    return *r;
  }
  UIImage& ImageOn(RectTransform& r, const Color& c, std::shared_ptr<Sprite> sprite = nullptr) {
    auto* img = r.GetGameObject().AddComponent<UIImage>();
    img->SetColor(c);
    if (sprite) img->SetSprite(std::move(sprite));
    return *img;
  }
  // A frame has to pass before the read, or the picture would not have the changes made since the
  // last step.
  Image Frame() {
    W().Step(1.f / 60);
    return Renderer().ReadScreen();
  }
  // The count belongs to the frame drawn last, so Frame() comes first.
  int UiCalls() { return UISystem::Of(W()).Stats().drawCalls; }

  Canvas* canvas = nullptr;
};

const Color32 kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kGreen{0, 255, 0, 255};

TEST_F(UiDrawTest, ImagesGroupsAndMasksAtKnownPixels) {
  // Left half: a red square 200x200 px at (70..270, 380..580). Right: a mask 100x100 px with a wider child.
  RectTransform& red = Element("Red", nullptr, {-200, 0}, {400, 400});
  ImageOn(red, {1, 0, 0, 1});
  RectTransform& mask = Element("Mask", nullptr, {300, 0}, {200, 200});
  mask.GetGameObject().AddComponent<RectMask>();
  RectTransform& wide = Element("Wide", &mask, {0, 0}, {600, 100});
  ImageOn(wide, {0, 0, 1, 1});
  RectTransform& faded = Element("Faded", nullptr, {0, -600}, {200, 200});
  ImageOn(faded, {0, 1, 0, 1});
  auto* group = faded.GetGameObject().AddComponent<CanvasGroup>();
  group->alpha = 0.5f;
  // Nested groups multiply, so this square is drawn at 0.5 * 0.5 = 0.25. It spans x 245..295,
  // which leaves x 230 on the outer square alone.
  auto* inner = Element("Inner", &faded, {0, 0}, {100, 100}).GetGameObject().AddComponent<CanvasGroup>();
  inner->alpha = 0.5f;
  ImageOn(*inner->GetGameObject().GetComponent<RectTransform>(), {0, 1, 0, 1});

  const Image img = Frame();
  // Written before the pixel checks, so the picture is there to look at when one of them fails.
  ASSERT_TRUE(WritePng(img, std::string(VANTORA_BINARY_DIR) + "/ui_draw.png"));
  EXPECT_TRUE(Near(img.AtScreen(170, 480), kRed));
  EXPECT_TRUE(Near(img.AtScreen(60, 480), kBlack));
  EXPECT_TRUE(Near(img.AtScreen(280, 480), kBlack));
  // The mask spans x 370..470, its child 270..570: the child shows inside the mask only.
  EXPECT_TRUE(Near(img.AtScreen(420, 480), kBlue));
  EXPECT_TRUE(Near(img.AtScreen(470 - 2, 480), kBlue));
  EXPECT_TRUE(Near(img.AtScreen(360, 480), kBlack));
  EXPECT_TRUE(Near(img.AtScreen(480, 480), kBlack));
  // Inside the mask (y 430..530) but above the child, whose 100 units of height span y 455..505;
  // the mask itself draws nothing.
  EXPECT_TRUE(Near(img.AtScreen(420, 510), kBlack));
  // Group alpha 0.5 over black, and 0.5 * 0.5 over that for the inner square (green over green).
  // The faded square spans x 220..320, y 130..230.
  EXPECT_TRUE(Near(img.AtScreen(230, 180), {0, 128, 0, 255}, 2));
  EXPECT_TRUE(Near(img.AtScreen(270, 180), {0, 160, 0, 255}, 2));  // 128 + (255 - 128) * 0.25
}

// Drawn on demand, a change of the interface alone is drawn again only where it lies, and the frame is the
// one a whole redraw makes.
TEST_F(UiDrawTest, OnlyTheChangedAreaIsDrawnAgain) {
  Renderer().SetDrawOnDemand(true);
  RectTransform& left = Element("Left", nullptr, {-200, 0}, {400, 400});  // x 70..270, y 380..580
  UIImage& image = ImageOn(left, {1, 0, 0, 1});
  ImageOn(Element("Right", nullptr, {300, 600}, {200, 200}), {0, 0, 1, 1});
  // Half see-through: drawn twice over itself it would show.
  ImageOn(Element("Veil", nullptr, {300, -600}, {200, 200}), {1, 1, 1, 0.5f});
  Frame();
  Frame();
  Renderer().Redraw(W());  // the reference for the next comparison, with this frame's parts
  image.SetColor({0, 1, 0, 1});
  UISystem& ui = UISystem::Of(W());
  ui.Refresh(W());
  const auto area = ui.ChangedArea();
  ASSERT_TRUE(area);
  EXPECT_NEAR(area->x, 70, 3);
  EXPECT_NEAR(area->y, 380, 3);
  EXPECT_NEAR(area->x + area->z, 270, 3);
  EXPECT_NEAR(area->y + area->w, 580, 3);

  const Image partial = Frame();
  EXPECT_TRUE(Renderer().DrewLastFrame());
  EXPECT_TRUE(Near(partial.AtScreen(170, 480), kGreen));
  EXPECT_TRUE(Near(partial.AtScreen(420, 780), kBlue)) << "kept from the frame before";
  EXPECT_TRUE(Near(partial.AtScreen(420, 180), {128, 128, 128, 255}, 2)) << "the veil once over black";
  Renderer().Redraw(W());
  EXPECT_EQ(Renderer().ReadScreen().rgb, partial.rgb) << "the same as a whole frame";
  Frame();
  EXPECT_FALSE(Renderer().DrewLastFrame());
}

TEST_F(UiDrawTest, NineSliceKeepsCornersAndStretchesTheMiddle) {
  // A 32x32 texture: an 8-pixel blue frame around green.
  auto tex = std::make_shared<Texture2D>(32, 32, Color32{0, 255, 0, 255});
  std::vector<Color32> px(32 * 32, Color32{0, 255, 0, 255});
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if (x < 8 || y < 8 || x >= 24 || y >= 24) px[static_cast<size_t>(y * 32 + x)] = {0, 0, 255, 255};
  tex->SetPixels(32, 32, px);
  // Without filtering, texels on either side of the frame do not blend, so probes near its edge
  // read pure blue or green.
  tex->smooth = false;
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = tex;
  sprite->rect = {0, 0, 32, 32};
  sprite->border = {8, 8, 8, 8};
  RectTransform& panel = Element("Panel", nullptr, {0, 0}, {800, 400});  // 400x200 px: x 70..470, y 380..580
  UIImage& img = ImageOn(panel, Color::White(), sprite);
  img.type = ImageType::Sliced;
  img.pixelsPerUnitMultiplier = 0.25f;  // 8 texels = 32 units = 16 px on screen
  // The type and the multiplier are plain fields written without a setter, so the image is told by
  // hand that it has changed.
  img.MarkDirty();
  const Image frame = Frame();
  EXPECT_TRUE(Near(frame.AtScreen(70 + 8, 380 + 8), kBlue));
  EXPECT_TRUE(Near(frame.AtScreen(70 + 14, 480), kBlue));
  // The border is 16 px wide, and the probes at 14 and 18 px stand on either side of it. Stretched
  // as a whole, the sprite would have a left border of 8 * 400 / 32 = 100 px, and this pixel would
  // be blue.
  EXPECT_TRUE(Near(frame.AtScreen(70 + 18, 380 + 18), kGreen));
  EXPECT_TRUE(Near(frame.AtScreen(270, 580 - 14), kBlue));
  EXPECT_TRUE(Near(frame.AtScreen(470 - 18, 480), kGreen));
  // Filled halfway from the left: the right half shows the black behind.
  img.type = ImageType::Filled;
  // Half of x 70..470 ends at 270; the two probes sit 10 px to either side of that.
  img.SetFillAmount(0.5f);
  const Image half = Frame();
  EXPECT_TRUE(Near(half.AtScreen(260, 480), kGreen));
  EXPECT_TRUE(Near(half.AtScreen(280, 480), kBlack));
}

TEST_F(UiDrawTest, ManyButtonsWithMarksAreAHandfulOfDrawCalls) {
  auto tex = std::make_shared<Texture2D>(4, 4, Color32{255, 255, 255, 255});
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = tex;
  sprite->rect = {0, 0, 4, 4};
  RectTransform& grid = Element("Grid", nullptr, {0, 0}, {1000, 1800});
  for (int i = 0; i < 200; ++i) {
    // Ten columns and twenty rows, 100 by 90 units apart for buttons of 90 by 80, so no two
    // buttons overlap. Their outer edges, x -495..495 and y -900..890, stay within the grid, so
    // the mask added later cuts nothing off.
    const Vec2 pos{-450.f + static_cast<float>(i % 10) * 100.f, 850.f - static_cast<float>(i / 10) * 90.f};
    RectTransform& b = Element("Button" + std::to_string(i), &grid, pos, {90, 80});
    ImageOn(b, {0.2f, 0.4f, 0.9f, 1}, sprite);
    ImageOn(Element("Mark", &b, {0, 0}, {40, 40}), {1, 1, 1, 1});  // plain colour: another texture
  }
  Frame();
  // Hierarchy order alternates face and mark, which drawn one after another would switch texture
  // for each of the 400 images. Two calls mean that images of one texture were gathered across the
  // buttons.
  EXPECT_EQ(UiCalls(), 2);
  // Under a mask the rows share one clip: still one call per texture.
  grid.GetGameObject().AddComponent<RectMask>();
  Frame();
  EXPECT_EQ(UiCalls(), 2);
}

TEST_F(UiDrawTest, AMeshInTheInterfaceScrollsAndIsClipped) {
  auto mesh = std::make_shared<Mesh>("Quad");
  mesh->SetVertices({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
  mesh->SetTriangles({0, 1, 2, 0, 2, 3});
  mesh->SetColors({{1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}});
  RectTransform& view = Element("View", nullptr, {0, 0}, {400, 400});  // x 170..370, y 380..580
  view.GetGameObject().AddComponent<RectMask>();
  RectTransform& row = Element("Row", &view, {0, 0}, {200, 200});
  auto* mg = row.GetGameObject().AddComponent<MeshGraphic>();
  mg->SetMesh(mesh);
  mg->fill = 1.f;
  Image img = Frame();
  EXPECT_TRUE(Near(img.AtScreen(270, 480), kRed));
  EXPECT_TRUE(Near(img.AtScreen(270, 540), kBlack));
  // Half scrolled out through the top: the part above the view is clipped.
  row.SetAnchoredPosition({0, 200});
  img = Frame();
  // 200 units are 100 px, so the row now spans y 530..630 while the view ends at 580. 560 is in
  // both, 600 is in the row but clipped, and 500 is a place the row has left.
  EXPECT_TRUE(Near(img.AtScreen(270, 560), kRed));
  EXPECT_TRUE(Near(img.AtScreen(270, 600), kBlack));
  EXPECT_TRUE(Near(img.AtScreen(270, 500), kBlack));
}

// Returns null when the file can't be opened, and the caller skips its test on that. Binary mode
// keeps the font's bytes unchanged.
std::shared_ptr<FontAsset> ReadFont(const std::string& path, const std::string& name) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  auto f = std::make_shared<FontAsset>();
  f->name = name;
  f->bytes.assign(std::istreambuf_iterator<char>(in), {});
  return f;
}

// An element far outside a mask's view is measured once and then not walked; a change below it (a move, an
// object switched on, a size, a longer label, a new child) or a group's alpha shows in the very next frame.
TEST_F(UiDrawTest, AChangeUnderAnElementSkippedOutsideItsClipShowsInTheNextFrame) {
  auto font = ReadFont("/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf", "font_main");
  if (font) UISystem::Of(W()).Fonts().SetDefaultFont(font);
  struct Case {
    const char* name;
    bool skipped;  // the far element is skipped before the change
    std::function<void(RectTransform&far, RectTransform&child)> setUp, change;
  };
  const auto nothing = [](RectTransform&, RectTransform&) {};
  const std::vector<Case> cases = {
      {"moved into the view", true, nothing,
       [](RectTransform&, RectTransform& c) {
         c.SetAnchoredPosition({0, -2000});
       }},
      {"switched on", true,
       [](RectTransform&, RectTransform& c) {
         c.SetAnchoredPosition({0, -2000});
         c.GetGameObject().SetActive(false);
       },
       [](RectTransform&, RectTransform& c) { c.GetGameObject().SetActive(true); }},
      {"grown into the view", true,
       [](RectTransform&, RectTransform& c) {
         c.SetAnchoredPosition({0, -1000});
       },
       [](RectTransform&, RectTransform& c) {
         c.SetSizeDelta({200, 2400});
       }},
      {"moved under it from elsewhere", true,
       [](RectTransform&, RectTransform& c) {
         c.GetTransform().SetParent(c.GetTransform().Parent()->Parent()->Parent(), false);
         c.SetAnchoredPosition({0, -2000});
       },
       [](RectTransform& far, RectTransform& c) { c.GetTransform().SetParent(&far.GetTransform(), false); }},
      {"its label grew into the view", true,
       [](RectTransform&, RectTransform& c) {
         // The label's left edge far left of the view; its rect follows the text's width.
         c.SetPivot({0, 0.5f});
         c.SetAnchoredPosition({-3000, -2000});
         auto* label = c.GetGameObject().AddComponent<Text>();
         label->fontSize = 80;
         label->SetText("a");
         c.GetGameObject().AddComponent<ContentSizeFitter>()->horizontalFit = FitMode::PreferredSize;
       },
       [](RectTransform&, RectTransform& c) {
         c.GetGameObject().GetComponent<Text>()->SetText(std::string(120, 'm'));
       }},
      {"its group's alpha raised", false,
       [](RectTransform& far, RectTransform& c) {
         c.SetAnchoredPosition({0, -2000});
         far.GetGameObject().AddComponent<CanvasGroup>()->alpha = 0.f;
       },
       [](RectTransform& far, RectTransform&) { far.GetGameObject().GetComponent<CanvasGroup>()->alpha = 1.f; }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    if (std::string(k.name).find("label") != std::string::npos && !font) continue;  // no font of setup.sh
    RectTransform& view = Element("View", nullptr, {0, 0}, {400, 400});             // x 170..370, y 380..580
    view.GetGameObject().AddComponent<RectMask>();
    RectTransform& far = Element("Far", &view, {0, 2000}, {400, 400});  // 1000 px above the view
    ImageOn(far, {1, 0, 0, 1});
    RectTransform& child = Element("Child", &far, {0, 0}, {200, 200});
    // The green fill stretched over the child (a label's rect, when it has one).
    ImageOn(Element("Fill", &child, {0, 0}, {0, 0}, {0, 0}, {1, 1}), {0, 1, 0, 1});
    k.setUp(far, child);
    Frame();
    Image img = Frame();
    EXPECT_EQ(UISystem::Of(W()).Stats().subtreesSkipped > 0, k.skipped);
    EXPECT_TRUE(Near(img.AtScreen(270, 480), kBlack));
    k.change(far, child);
    img = Frame();
    EXPECT_TRUE(Near(img.AtScreen(270, 480), kGreen));
    EXPECT_TRUE(Near(img.AtScreen(160, 480), kBlack)) << "still clipped to the view";
    W().DestroyImmediate(&view.GetGameObject());
  }
}

// A long list standing still walks only the rows it walked the frame before; a row taken out or moved
// ahead of them shifts the others, and the rows in view are drawn all the same.
TEST_F(UiDrawTest, AStillListDrawsItsRowsInViewAfterARowIsRemovedOrMovedAheadOfThem) {
  struct Case {
    const char* name;
    std::function<void(RectTransform& list)> change;
  };
  const std::vector<Case> cases = {
      {"the first row destroyed",
       [this](RectTransform& list) { W().DestroyImmediate(list.GetTransform().ChildObject(0)); }},
      {"the last row moved first",
       [](RectTransform& list) {
         list.GetTransform().Child(list.GetTransform().ChildCount() - 1)->SetAsFirstSibling();
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    RectTransform& view = Element("View", nullptr, {0, 0}, {400, 400});  // x 170..370, y 380..580
    view.GetGameObject().AddComponent<RectMask>();
    RectTransform& list = Element("List", &view, {0, 0}, {400, 400});
    // Rows 100 units (50 px) high from far above the view down through it: rows 8 to 11 are in view, centred
    // at y 555, 505, 455 and 405 px.
    for (int i = 0; i < 20; ++i)
      ImageOn(Element("Row", &list, {0, 950.f - 100.f * static_cast<float>(i)}, {300, 90}), {0, 1, 0, 1});
    Frame();
    Frame();
    Image img = Frame();
    EXPECT_GT(UISystem::Of(W()).Stats().subtreesSkipped, 0);
    for (int y : {555, 505, 455, 405}) EXPECT_TRUE(Near(img.AtScreen(270, y), kGreen)) << "before, y " << y;
    const Vec3 at = list.GetTransform().Child(10)->Position();
    k.change(list);
    img = Frame();
    // Each row keeps its own place: the rows in view are the same four (the moved one is far below).
    EXPECT_EQ(list.GetTransform().ChildCount() == 20 ? list.GetTransform().Child(11)->Position()
                                                     : list.GetTransform().Child(9)->Position(),
              at);
    for (int y : {555, 505, 455, 405}) EXPECT_TRUE(Near(img.AtScreen(270, y), kGreen)) << "after, y " << y;
    W().DestroyImmediate(&view.GetGameObject());
  }
}

TEST_F(UiDrawTest, LabelDrawsTintedGlyphsInsideItsRectAndEmojiInColour) {
  auto main = ReadFont("/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf", "font_main");
  auto emoji = ReadFont("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf", "font_emoji");
  if (!main || !emoji) GTEST_SKIP() << "the fonts of setup.sh are not installed";
  UISystem::Of(W()).Fonts().SetDefaultFont(main);
  // The fallback supplies the emoji, whose own colours are counted apart from the tinted text
  // below.
  UISystem::Of(W()).Fonts().AddFallback(emoji);
  RectTransform& r = Element("Label", nullptr, {0, 0}, {800, 200});  // x 70..470, y 430..530
  auto* label = r.GetGameObject().AddComponent<Text>();
  label->SetColor({1, 1, 0, 1});
  label->fontSize = 80;
  label->alignment = TextAnchor::MiddleCenter;
  label->SetText("Привет \U0001F600");
  const Image img = Frame();
  ASSERT_TRUE(WritePng(img, std::string(VANTORA_BINARY_DIR) + "/ui_label.png"));
  int yellow = 0, coloured = 0, outside = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const Color32 p = img.AtScreen(x, y);
      const bool ink = p.r > 40 || p.g > 40 || p.b > 40;
      if (!ink) continue;
      if (x < 70 || x >= 470 || y < 430 || y >= 530) ++outside;
      if (p.r > 200 && p.g > 200 && p.b < 60) ++yellow;
      // A partly covered edge of the yellow text has equal red and green and no blue, such as
      // (128, 128, 0), and falls into neither count.
      if (p.b > 60 || (p.r > 150 && p.g < 150)) ++coloured;  // the emoji's own colours, not the tint
    }
  EXPECT_GT(yellow, 200);
  EXPECT_GT(coloured, 50);
  EXPECT_EQ(outside, 0);
  EXPECT_EQ(label->LastLayout().lineCount, 1);
}

}  // namespace
}  // namespace engine::testing
