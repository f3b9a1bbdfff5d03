/*
 * Builds a single demonstration screen of the interface widgets: buttons, texts, sliders, a
 * scrolling list of a hundred rows and a fading icon grid. The theme is read first and overwrites
 * the file's shared colours, which are copied into each element as it is made. A small builder
 * struct then creates the elements under one canvas, and button callbacks report taps in a status
 * line. Without the asset bundle the screen is still laid out, only without its sprites and fonts.
 */
#include "app/UiShowcase.h"

#include <optional>
#include <string>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/FontAsset.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/TemplateReader.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderComponents.h"
#include "engine/storage/PackagedResources.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/MeshGraphic.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIComponents.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UiTweens.h"
#include "game/assets/PackagedAssetsFolder.h"

namespace vantora_app {
namespace {

using namespace engine;

// Each cast keeps the lowest eight bits, so 0xFF8A3D splits into 255, 138 and 61. Alpha must lie
// in 0 to 1; adding 0.5 rounds it, so 0.96 becomes 245 rather than 244.
Color Hex(uint32_t rgb, float a = 1.f) {
  return Color::FromBytes(static_cast<unsigned char>(rgb >> 16), static_cast<unsigned char>(rgb >> 8),
                          static_cast<unsigned char>(rgb), static_cast<unsigned char>(a * 255.f + 0.5f));
}

// The look's colours: the theme shipped in general_ui ("ui_theme", colours as "#RRGGBB" or "#RRGGBBAA"), each
// falling back to the value below when the theme lacks it or it does not read.
Color kBackdropTop = Hex(0x7FB3F5), kBackdropBottom = Hex(0xF3E7FF);
// These are variables in spite of their prefix: ReadTheme writes to them, so anything coloured
// before it runs keeps the built-in look.
Color kPanel = Hex(0xFFFFFF, 0.96f), kText = Hex(0x2E3A59), kSecondary = Hex(0x8A94B0);
Color kAccent = Hex(0xFF8A3D), kAccentPressed = Hex(0xE8742A), kStar = Hex(0xFFC83D);
// kTrack has no entry in the theme's key table and so keeps this value.
Color kShadow = Hex(0x1E2A4A, 0.2f), kTrack = Hex(0xE6E9F2), kSwitchOff = Hex(0xC9CFDD);

constexpr size_t kMaxThemeBytes = 64 * 1024;

// Eight digits fill the 32 bits exactly, with alpha in the lowest byte: "#1E2A4A33" becomes
// 0x1E2A4A after the shift, and 0x33 is 51/255, an alpha of 0.2. With six digits the value is
// already plain RGB and alpha stays 1.
std::optional<Color> ParseHexColor(const std::string& text) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
  uint32_t v = 0;
  for (size_t i = 1; i < text.size(); ++i) {
    const char c = text[i];
    const int d = c >= '0' && c <= '9'   ? c - '0'
                  : c >= 'a' && c <= 'f' ? c - 'a' + 10
                  : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                         : -1;
    if (d < 0) return std::nullopt;
    v = v * 16 + static_cast<uint32_t>(d);
  }
  if (text.size() == 7) return Hex(v);
  return Hex(v >> 8, static_cast<float>(v & 0xFF) / 255.f);
}

// Overwrites the shared colours entry by entry. A missing bundle, a missing theme or an oversized
// one leaves them all as they were.
void ReadTheme(AssetBundle* bundle) {
  auto theme = bundle ? bundle->LoadAsset<TextAsset>("ui_theme") : nullptr;
  if (!theme) {
    Log::Warning("ui-showcase: no ui_theme in general_ui; using the built-in colours");
    return;
  }
  if (theme->bytes.size() > kMaxThemeBytes) {
    Log::Warning("ui-showcase: ui_theme is larger than 64 KiB; using the built-in colours");
    return;
  }
  try {
    // Parsing and finding "colors" come before the first write, so a failure in either leaves the
    // built-in set whole.
    const Json doc = Json::parse(theme->bytes);
    const Json& colors = doc.at("colors");
    const std::pair<const char*, Color*> keys[] = {{"backdropTop", &kBackdropTop},
                                                   {"backdropBottom", &kBackdropBottom},
                                                   {"panel", &kPanel},
                                                   {"textOnPanel", &kText},
                                                   {"textSecondary", &kSecondary},
                                                   {"accent", &kAccent},
                                                   {"accentPressed", &kAccentPressed},
                                                   {"star", &kStar},
                                                   {"shadow", &kShadow},
                                                   {"switchOff", &kSwitchOff}};
    for (const auto& [key, target] : keys) {
      auto it = colors.find(key);
      // A colour that is absent or not a text is passed over silently; only a text that does not
      // parse is worth a warning.
      if (it == colors.end() || !it->is_string()) continue;
      if (auto c = ParseHexColor(it->get<std::string>())) {
        *target = *c;
      } else {
        Log::Warning(std::string("ui-showcase: ui_theme colour \"") + key +
                     "\" does not read; keeping the built-in one");
      }
    }
  } catch (const std::exception& e) {
    Log::Warning(std::string("ui-showcase: ui_theme does not read (") + e.what() + "); using the built-in colours");
  }
}

constexpr float kMargin = 48, kPadding = 48, kGap = 24;

// Turns a 3D picture slowly in its row.
class ShowcaseSpin : public Component {
 public:
  float degreesPerSecond = 40.f;
  REFLECT(ShowcaseSpin, degreesPerSecond)
  void OnUpdate() override {
    // Scaled by the frame time, so the speed does not depend on the frame rate: at 40 degrees per
    // second a frame of 0.02 s adds 0.8 degrees.
    angle_ += degreesPerSecond * GetWorld()->GetTime().deltaTime;
    // Sets all three angles each frame, so any other rotation given to the object is lost; the
    // fixed -20 tilts the picture to show its top or bottom faces as it turns.
    GetTransform().SetLocalEulerAngles({-20.f, angle_, 0.f});
  }

 private:
  float angle_ = 0;
};

// Helpers that create elements and return references to components owned by the world. `canvas`
// must be set before the first element without a parent is made, because Element then dereferences
// it.
struct Builder {
  World& world;
  std::shared_ptr<AssetBundle> bundle;
  Canvas* canvas = nullptr;

  // Gives null without a bundle; Image passes that on, so the element exists but has no sprite.
  std::shared_ptr<Sprite> SpriteNamed(const std::string& name) {
    return bundle ? bundle->LoadAsset<Sprite>(name) : nullptr;
  }

  RectTransform& Element(const std::string& name, RectTransform* parent) {
    GameObject* o = world.CreateObject(name, parent ? &parent->GetTransform() : &canvas->GetTransform());
    return *o->AddComponent<RectTransform>();
  }
  // A strip across the parent, `top` units below its top edge, `height` tall, `margin` in from each side.
  RectTransform& Strip(const std::string& name, RectTransform* parent, float top, float height, float margin) {
    RectTransform& r = Element(name, parent);
    r.SetAnchors({0, 1}, {1, 1});
    r.SetPivot({0.5f, 1});
    r.SetAnchoredPosition({0, -top});
    // With the anchors spread over the parent's width, the size is relative to it: a parent 1000
    // wide and a margin of 48 give a strip 904 wide. The height is absolute, since both anchors
    // share the top edge.
    r.SetSizeDelta({-2 * margin, height});
    return r;
  }
  UIImage& Image(RectTransform& r, const std::string& sprite, const Color& color, bool sliced = true) {
    auto* img = r.GetGameObject().AddComponent<UIImage>();
    img->SetSprite(SpriteNamed(sprite));
    img->SetColor(color);
    if (sliced) img->SetType(ImageType::Sliced);
    return *img;
  }
  Text& Label(RectTransform& r, const std::string& text, float size, const Color& color,
              TextAnchor align = TextAnchor::MiddleLeft) {
    auto* t = r.GetGameObject().AddComponent<Text>();
    t->fontSize = size;
    t->alignment = align;
    // Labels let the pointer through, so a tap on a button's text reaches the button's image.
    t->raycastTarget = false;
    t->SetColor(color);
    t->SetText(text);
    return *t;
  }
  // A white rounded panel with its soft shadow behind it.
  RectTransform& Panel(const std::string& name, float top, float height) {
    // The shadow reaches 36 units past the panel on each side and is shifted 8 down. For a panel
    // at 220 with height 880 it starts at 192 and is 952 tall, so it shows 28 units above and 44
    // below. It is made first so that the panel draws over it.
    RectTransform& shadow = Strip(name + "Shadow", nullptr, top - 36 + 8, height + 72, kMargin - 36);
    Image(shadow, "shadow_soft", kShadow).raycastTarget = false;
    RectTransform& panel = Strip(name, nullptr, top, height, kMargin);
    Image(panel, "panel_rounded", kPanel);
    return panel;
  }
  // A child of a vertical group, `height` tall.
  RectTransform& Row(const std::string& name, RectTransform& parent, float height) {
    RectTransform& r = Element(name, &parent);
    // The height is only a wish: it takes effect when the parent's layout group controls its
    // children's heights.
    r.GetGameObject().AddComponent<LayoutElement>()->preferredHeight = height;
    return r;
  }
  Button& MakeButton(const std::string& name, RectTransform& parent, const std::string& text, const Color& look) {
    RectTransform& r = Element(name, &parent);
    // The image itself is white and the button's state colours supply the look through
    // targetGraphic. Normal and highlighted share one colour, so hovering changes nothing.
    UIImage& img = Image(r, "button_rounded", Color::White());
    auto* b = r.GetGameObject().AddComponent<Button>();
    b->normalColor = look;
    b->highlightedColor = look;
    b->pressedColor = kAccentPressed;
    b->disabledColor = kSwitchOff;
    b->targetGraphic = &img;
    RectTransform& l = Element("Label", &r);
    l.Stretch();
    Text& t = Label(l, text, 48, Color::White(), TextAnchor::MiddleCenter);
    auto* shadow = l.GetGameObject().AddComponent<Shadow>();
    shadow->effectColor = Hex(0x1E2A4A, 0.25f);
    shadow->effectDistance = {0, -3};
    (void)t;
    return *b;
  }
};

// `seed` must not be negative, as its remainder picks one of four palettes; seeds 0 and 4 give the
// same gem.
std::shared_ptr<Mesh> MakeGem(int seed) {
  // An octahedron with a colour per face, drawn as a triangle soup.
  const Vec3 p[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1.3f, 0}, {0, -1.3f, 0}, {0, 0, 1}, {0, 0, -1}};
  const int faces[8][3] = {{0, 2, 4}, {4, 2, 1}, {1, 2, 5}, {5, 2, 0}, {0, 4, 3}, {4, 1, 3}, {1, 5, 3}, {5, 0, 3}};
  static const Color palettes[4][2] = {{Hex(0xFF8A3D), Hex(0xFFC83D)},
                                       {Hex(0x4CC38A), Hex(0x7FD8B0)},
                                       {Hex(0x7FB3F5), Hex(0x4D86D9)},
                                       {Hex(0xC58AF0), Hex(0x9B5FD6)}};
  const Color* pal = palettes[seed % 4];
  // No vertex is shared between faces, because a shared one would have a single colour and blend
  // it across the edge. Eight faces of three corners give 24 vertices.
  std::vector<Vec3> v;
  std::vector<Color> c;
  std::vector<uint32_t> idx;
  for (int f = 0; f < 8; ++f) {
    // The factor for faces 0 to 3 is 0.75, 1, about 0.92 and about 0.83, then repeats for the
    // lower half. Together with the alternating base colour this keeps neighbouring faces distinct
    // without any lighting.
    const float shade = 0.75f + 0.25f * static_cast<float>((f * 3) % 4) / 3.f;
    const Color base = pal[f % 2];
    const Color col{base.r * shade, base.g * shade, base.b * shade, 1};
    for (int k = 0; k < 3; ++k) {
      v.push_back(p[faces[f][k]]);
      c.push_back(col);
      // The index is the list's size before the push, which counts 0 to 23 in step with the
      // vertices.
      idx.push_back(static_cast<uint32_t>(idx.size()));
    }
  }
  auto mesh = std::make_shared<Mesh>("Gem");
  mesh->SetVertices(std::move(v));
  mesh->SetTriangles(std::move(idx));
  mesh->SetColors(c);
  return mesh;
}

// Must run after ReadTheme, since the pixels are computed from the backdrop colours at once. Row 0
// holds the bottom colour, and dividing by 63 makes row 63 exactly the top one.
std::shared_ptr<Texture2D> GradientTexture() {
  constexpr int kHeight = 64;
  std::vector<Color32> px;
  for (int y = 0; y < kHeight; ++y) {
    const Color c = Lerp(kBackdropBottom, kBackdropTop, static_cast<float>(y) / (kHeight - 1));
    // Pushed twice because the texture is two pixels wide; SetPixels is given 2 x 64 = 128 of
    // them.
    px.push_back(Color32::From(c));
    px.push_back(Color32::From(c));
  }
  auto tex = std::make_shared<Texture2D>();
  tex->name = "ShowcaseBackdrop";
  tex->SetPixels(2, kHeight, std::move(px));
  return tex;
}

}  // namespace

void BuildUiShowcase(World& world, const PackagedResources& resources) {
  RegisterRenderComponents();
  RegisterUIComponents();
  ComponentRegistry::Get().RegisterIfAbsent<ShowcaseSpin>();

  // The canvas starts as null and is filled in below, before any element is made.
  Builder b{world, AssetBundle::LoadFromFile(Vantora::PackagedAssetsFolder::PathOf("general_ui")), nullptr};
  if (!b.bundle) Log::Error("ui-showcase: the general_ui bundle is missing; drawing without sprites and fonts");
  // Has to come before the camera and the elements, which copy the colours when they are set up.
  ReadTheme(b.bundle.get());

  GameObject* cam = world.CreateObject("Main Camera");
  cam->SetTag("MainCamera");
  auto* camera = cam->AddComponent<Camera>();
  camera->orthographic = true;
  camera->backgroundColor = kBackdropBottom;

  GameObject* canvasObject = world.CreateObject("Canvas");
  canvasObject->SetTag("MainCanvas");
  canvasObject->AddComponent<RectTransform>();
  b.canvas = canvasObject->AddComponent<Canvas>();
  UISystem& ui = UISystem::Of(world);
  if (b.bundle) {
    // Fonts are set before the first label is created. The emoji font comes from a bundle of its
    // own and is simply skipped when that one is absent.
    ui.Fonts().SetDefaultFont(b.bundle->LoadAsset<FontAsset>("font_main"));
    if (auto emoji = AssetBundle::LoadFromFile(Vantora::PackagedAssetsFolder::PathOf("font_emoji")))
      ui.Fonts().AddFallback(emoji->LoadAsset<FontAsset>("font_emoji"));
  }

  // Made first, so everything added to the canvas later is drawn over it.
  RectTransform& backdrop = b.Element("Backdrop", nullptr);
  backdrop.Stretch();
  backdrop.GetGameObject().AddComponent<RawImage>()->SetTexture(GradientTexture());

  RectTransform& title = b.Strip("Title", nullptr, 50, 100, kMargin);
  Text& titleText = b.Label(title, "Interface showcase", 72, Color::White(), TextAnchor::MiddleCenter);
  auto* titleShadow = title.GetGameObject().AddComponent<Shadow>();
  titleShadow->effectColor = Hex(0x1E2A4A, 0.3f);
  titleShadow->effectDistance = {0, -4};
  (void)titleText;
  RectTransform& status = b.Strip("Status", nullptr, 150, 50, kMargin);
  Text& statusText = b.Label(status, "Tap a row or a button", 34, Color::White(), TextAnchor::MiddleCenter);

  // ---- the widgets panel ----
  RectTransform& panel = b.Panel("Widgets", 220, 880);
  auto* column = panel.GetGameObject().AddComponent<VerticalLayoutGroup>();
  column->padding = {kPadding, kPadding, kPadding, kPadding};
  column->spacing = kGap;
  column->childControlWidth = column->childControlHeight = true;
  column->childForceExpandWidth = true;

  RectTransform& buttons = b.Row("Buttons", panel, 150);
  auto* rowGroup = buttons.GetGameObject().AddComponent<HorizontalLayoutGroup>();
  rowGroup->spacing = kGap;
  rowGroup->childControlWidth = rowGroup->childControlHeight = true;
  rowGroup->childForceExpandWidth = rowGroup->childForceExpandHeight = true;
  Button& play = b.MakeButton("Normal", buttons, "Play", kAccent);
  // Its resting colour is the pressed one, which shows the pressed look without a finger on it. It
  // still reacts to taps.
  Button& pressed = b.MakeButton("Pressed", buttons, "Pressed", kAccentPressed);
  Button& off = b.MakeButton("Disabled", buttons, "Locked", kAccent);
  off.interactable = false;
  // Disabled: the label recedes with the button, and casts no shadow.
  if (Transform* l = off.GetTransform().Find("Label")) {
    l->Owner().GetComponent<Text>()->SetColor(kSecondary);
    l->Owner().GetComponent<Shadow>()->SetEnabled(false);
  }
  // The callbacks keep this plain pointer, so the status text has to live as long as the buttons
  // and rows that use it.
  Text* statusPtr = &statusText;
  play.onClick.Add([statusPtr] { statusPtr->SetText("Play tapped"); });
  pressed.onClick.Add([statusPtr] { statusPtr->SetText("Pressed tapped"); });

  b.Label(b.Row("English", panel, 60), "Hello! Ready for a puzzle? \U0001F9E9", 44, kText);
  b.Label(b.Row("Russian", panel, 60), "Привет! Соберём картинку? \U0001F3A8", 44, kText);
  b.Label(b.Row("Paragraph", panel, 130),
          "Turn the pieces until the picture comes together. Every solved puzzle joins your gallery, and "
          "new packs open as you go.",
          34, kSecondary);
  RectTransform& fitBox = b.Row("BestFit", panel, 90);
  b.Image(fitBox, "pill", kTrack);
  RectTransform& fitLabel = b.Element("Label", &fitBox);
  fitLabel.Stretch({32, 8, 32, 8});
  Text& fit =
      b.Label(fitLabel, "Best fit: this long line shrinks until it fits its box", 60, kText, TextAnchor::MiddleCenter);
  // The size may fall from 60 to 30 until the line fits; wrapping is off so that it shrinks
  // instead of breaking into two lines.
  fit.bestFit = true;
  fit.minSize = 30;
  fit.maxSize = 60;
  fit.wrap = false;

  // A slider the player can move, and a display-only progress pill.
  RectTransform& sliderRow = b.Row("Slider", panel, 60);
  RectTransform& track = b.Element("Track", &sliderRow);
  track.SetAnchors({0, 0.5f}, {1, 0.5f});
  // The track is 60 narrower than its row, 30 at each end. That is half the handle's width, so the
  // handle stays inside the row at both extremes.
  track.SetSizeDelta({-60, 24});
  b.Image(track, "slider_track", kTrack);
  RectTransform& fillArea = b.Element("FillArea", &track);
  fillArea.Stretch();
  RectTransform& fillRect = b.Element("Fill", &fillArea);
  fillRect.Stretch();
  b.Image(fillRect, "slider_fill", kAccent).raycastTarget = false;
  RectTransform& handleArea = b.Element("HandleArea", &track);
  handleArea.Stretch();
  RectTransform& handle = b.Element("Handle", &handleArea);
  handle.SetSizeDelta({60, 60});
  b.Image(handle, "slider_handle", Color::White(), false).raycastTarget = false;
  auto* slider = sliderRow.GetGameObject().AddComponent<Slider>();
  slider->fillRect = &fillRect;
  slider->handleRect = &handle;
  slider->value = 0.65f;
  // The row has no graphic and the fill and handle ignore the pointer, so the track is what a drag
  // can hit; the slider itself sits on the row above it.
  track.GetGameObject().GetComponent<UIImage>()->raycastTarget = true;

  RectTransform& progressRow = b.Row("Progress", panel, 70);
  b.Image(progressRow, "pill", kTrack);
  RectTransform& progressFill = b.Element("Fill", &progressRow);
  progressFill.Stretch();
  b.Image(progressFill, "pill", kAccent).raycastTarget = false;
  auto* progress = progressRow.GetGameObject().AddComponent<Slider>();
  // Used purely as a progress bar: 7 in a range of 0 to 10 fills 70 percent. The "7/10" label is
  // separate fixed text, so a changed value needs a changed label.
  progress->interactable = false;
  progress->minValue = 0;
  progress->maxValue = 10;
  progress->wholeNumbers = true;
  progress->fillRect = &progressFill;
  progress->value = 7;
  RectTransform& progressLabel = b.Element("Label", &progressRow);
  progressLabel.Stretch();
  b.Label(progressLabel, "7/10", 40, Color::White(), TextAnchor::MiddleCenter);
  auto* progressShadow = progressLabel.GetGameObject().AddComponent<Shadow>();
  progressShadow->effectColor = Hex(0x1E2A4A, 0.25f);
  progressShadow->effectDistance = {0, -3};

  // ---- the scrolling list ----
  RectTransform& listPanel = b.Panel("List", 1140, 560);
  // A lighter panel, so the white tiles on it read as tiles.
  listPanel.GetGameObject().GetComponent<UIImage>()->SetColor(Hex(0xFFFFFF, 0.45f));
  RectTransform& viewport = b.Element("Viewport", &listPanel);
  viewport.Stretch({24, 24, 24, 24});
  viewport.GetGameObject().AddComponent<RectMask>();
  viewport.GetGameObject().AddComponent<UIImage>()->SetColor(Color::Clear());  // takes drags between rows
  RectTransform& content = b.Element("Content", &viewport);
  // Pinned to the viewport's top edge with the pivot there too, so the list grows downwards. The
  // height starts at zero and comes from the size fitter, which follows the rows' total.
  content.SetAnchors({0, 1}, {1, 1});
  content.SetPivot({0.5f, 1});
  content.SetSizeDelta({0, 0});
  auto* listGroup = content.GetGameObject().AddComponent<VerticalLayoutGroup>();
  listGroup->spacing = 16;
  listGroup->childControlWidth = listGroup->childControlHeight = true;
  listGroup->childForceExpandWidth = true;
  content.GetGameObject().AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
  auto* scroll = viewport.GetGameObject().AddComponent<ScrollView>();
  scroll->content = &content;

  std::shared_ptr<ObjectTemplate> rowTemplate;
  if (auto text = resources.LoadText("ui/ShowcaseRow.template.json")) {
    // The resolver holds its own share of the bundle, so it stays usable wherever the reader keeps
    // it. Without a bundle each lookup gives null.
    AssetResolver resolve = [bundle = b.bundle](const std::type_info& type, const std::string& name) {
      return bundle ? bundle->LoadAsset(type, name) : std::shared_ptr<Asset>{};
    };
    rowTemplate = TemplateReader::ReadTemplateText(*text, "ui/ShowcaseRow.template.json", resolve);
  } else {
    Log::Error("ui-showcase: the row template ui/ShowcaseRow.template.json is missing");
  }
  // The template is read once and copied for every row. Its root must carry a Button; the "Label"
  // and "Picture" children may be absent, but when present they must have a Text and a
  // MeshGraphic.
  if (rowTemplate && rowTemplate->Root()) {
    for (int i = 0; i < 100; ++i) {
      GameObject* row = world.Instantiate(*rowTemplate->Root(), &content.GetTransform());
      row->SetName("Row" + std::to_string(i + 1));
      // Rows are numbered from 1 while `i` starts at 0, so the star falls on puzzles 4, 11, 18 and
      // so on.
      if (Transform* l = row->GetTransform().Find("Label"))
        l->Owner().GetComponent<Text>()->SetText("Puzzle " + std::to_string(i + 1) + (i % 7 == 3 ? "  \u2B50" : ""));
      if (Transform* p = row->GetTransform().Find("Picture")) {
        p->Owner().GetComponent<MeshGraphic>()->SetMesh(MakeGem(i));
        // Five speeds from 30 to 62 degrees per second, in steps of 8, keep neighbouring pictures
        // from turning in step.
        p->Owner().AddComponent<ShowcaseSpin>()->degreesPerSecond = 30.f + static_cast<float>(i % 5) * 8.f;
      }
      // Captured by value, so each callback reports its own row and not the loop's last number.
      const int n = i + 1;
      row->GetComponent<Button>()->onClick.Add(
          [statusPtr, n] { statusPtr->SetText("Row " + std::to_string(n) + " tapped"); });
    }
  }

  // ---- icons in a grid, fading in and out through a canvas group ----
  RectTransform& icons = b.Panel("Icons", 1740, 140);
  auto* grid = icons.GetGameObject().AddComponent<GridLayoutGroup>();
  grid->cellSize = {80, 80};
  grid->spacing = {14, 0};
  grid->childAlignment = TextAnchor::MiddleCenter;
  // Each name serves both as the object's name and as the sprite looked up in the bundle. Ten
  // cells of 80 with nine gaps of 14 take 926 units, so they need a panel at least that wide to
  // stay in one row.
  const char* names[] = {"star_filled", "padlock",       "gear",       "back_arrow",  "share",
                         "light_bulb",  "pointing_hand", "check_mark", "close_cross", "download_arrow"};
  for (const char* n : names) {
    RectTransform& icon = b.Element(n, &icons);
    UIImage& img = b.Image(icon, n, std::string(n) == "star_filled" ? kStar : kText, false);
    img.preserveAspect = true;
    img.raycastTarget = false;
  }
  auto* fade = icons.GetGameObject().AddComponent<CanvasGroup>();
  // One tween on the group fades all the icons together. A pass to 0.35 takes 1.2 s and the way
  // back as long, repeating without end.
  TweenAlpha(*fade, 0.35f, 1.2f).SetEase(EaseType::InOutSine).SetLoops(-1, LoopType::Yoyo);
  Log::Info("ui-showcase: ready");
}

}  // namespace vantora_app
