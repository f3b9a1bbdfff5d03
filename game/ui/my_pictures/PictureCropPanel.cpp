/*
 * Builds the crop screen in code and lets the player choose a crop and a difficulty. Drags, the
 * wheel, keys and buttons end in MoveBy, ZoomBy or SetDifficulty, which change crop_ or
 * difficulty_ and call Layout to place the frame and its shades anew. Make sets baking_ and hands
 * both values to the callback from Init; from then on input is ignored until Finish closes the
 * panel. Create leaves both callbacks empty, so Init has to be called before the player can use
 * the panel.
 */
#include "game/ui/my_pictures/PictureCropPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/input/KeyInput.h"
#include "engine/input/PointerEventData.h"
#include "engine/log/Log.h"
#include "engine/ui/Canvas.h"
#include "game/bake/AreaShrink.h"
#include "game/ui/panels/BuiltPanelParts.h"

namespace Vantora {

using namespace BuiltPanelParts;

namespace {
const engine::Color kShade{0.f, 0.f, 0.f, 0.55f};
const engine::Color kTrack = engine::Color::FromBytes(0xE4, 0xE7, 0xEE, 0xFF);

void SetActive(engine::Component* c, bool active) {
  if (c && c->GetGameObject().ActiveSelf() != active) c->GetGameObject().SetActive(active);
}

// Takes x and y of the bottom left corner, then width and height, and positions the rect by its
// centre: {-320, -160, 640, 320} lands at (0, 0) with size 640 by 320.
void Place(engine::RectTransform* rect, const engine::Vec4& r) {
  if (!rect) return;
  rect->SetAnchoredPosition({r.x + r.z / 2, r.y + r.w / 2});
  // Rounding can make a shade's width or height slightly negative when the frame touches the
  // picture's edge; it then becomes 0.
  rect->SetSizeDelta({std::max(0.f, r.z), std::max(0.f, r.w)});
}
}  // namespace

std::shared_ptr<engine::Texture2D> PreviewTexture(const baker::Image& picture, int side) {
  if (picture.Empty()) return nullptr;
  const baker::Image small = baker::ShrinkToFit(picture, side);
  std::vector<engine::Color32> pixels(static_cast<size_t>(small.width) * small.height);
  for (int y = 0; y < small.height; ++y) {
    for (int x = 0; x < small.width; ++x) {
      const uint8_t* p = small.At(x, y);
      const uint32_t a = p[3];
      // Lays the colour on white in whole numbers, adding 127 to round to the nearest value: c = 0
      // at a = 128 gives (0 + 255 * 127 + 127) / 255 = 127. The result is therefore stored opaque.
      auto over = [a](uint8_t c) { return static_cast<uint8_t>((c * a + 255 * (255 - a) + 127) / 255); };
      // Texture rows run bottom up.
      pixels[static_cast<size_t>(small.height - 1 - y) * small.width + x] = {over(p[0]), over(p[1]), over(p[2]), 255};
    }
  }
  auto texture = std::make_shared<engine::Texture2D>();
  texture->SetPixels(small.width, small.height, std::move(pixels));
  return texture;
}

PictureCropPanel* PictureCropPanel::Create(engine::GameObject* parent, const baker::Image& picture, int difficulty) {
  // Without a parent the panel becomes a root object of the current world.
  engine::World* world = parent ? parent->GetWorld() : engine::World::Current();
  if (!world) return nullptr;
  engine::GameObject* root = world->CreateObject(OBJECT_NAME, parent ? &parent->GetTransform() : nullptr);
  root->AddComponent<engine::RectTransform>()->Stretch();
  auto* panel = root->AddComponent<PictureCropPanel>();
  panel->IsPopUp = true;
  panel->frame_ = std::make_unique<CropFrame>(picture.width, picture.height, PREVIEW_SIDE);
  // The value is matched against the buttons' indices in Layout; outside their range no button
  // would be shown as chosen.
  panel->difficulty_ = std::clamp(difficulty, 0, baker::kPhotoDifficulties - 1);
  engine::Transform& top = root->GetTransform();
  panel->BcgrImage = &DimBackground(top);

  auto& inner = Element("InnerPanel", top, {0.5f, 0.5f}, {0, 0}, {WIDTH, HEIGHT});
  Image(inner, "panel_rounded", engine::Color::White()).raycastTarget = true;
  panel->InnerPanel = &inner;
  engine::Transform& in = inner.GetTransform();

  auto& title = Element("Title", in, {0.5f, 0.5f}, {0, HEIGHT / 2 - 70}, {WIDTH - 96, 90});
  engine::Text& titleText = LocalisedLabel(title, 44, kInk, "SID_IMPORT_FRAME");
  titleText.bestFit = true;
  titleText.minSize = 30;
  titleText.maxSize = 44;

  auto& preview = Element("Preview", in, {0.5f, 0.5f}, {-70, 110}, {PREVIEW_SIDE, PREVIEW_SIDE});
  Image(preview, nullptr, kTrack).raycastTarget = true;  // takes the drag over the whole square
  preview.GetGameObject().AddComponent<CropDragArea>()->Panel = panel;
  panel->Preview = &preview;
  auto& pictureRect = Element("Picture", preview.GetTransform(), {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* raw = pictureRect.GetGameObject().AddComponent<engine::RawImage>();
  raw->SetTexture(PreviewTexture(picture, PREVIEW_PIXELS));
  // The picture lets the pointer through to Preview, which carries the CropDragArea.
  raw->raycastTarget = false;
  panel->Picture = raw;
  // Placed once, here: dragging and zooming change the frame, while the picture stays whole and
  // still.
  Place(&pictureRect, panel->frame_->PictureRect());
  // The shades and the frame start with no size; the Layout call at the end of Create gives them
  // their places.
  for (size_t i = 0; i < panel->shades_.size(); ++i) {
    auto& shade = Element("Shade" + std::to_string(i), preview.GetTransform(), {0.5f, 0.5f}, {0, 0}, {0, 0});
    Image(shade, nullptr, kShade);
    panel->shades_[i] = &shade;
  }
  auto& frame = Element("Frame", preview.GetTransform(), {0.5f, 0.5f}, {0, 0}, {0, 0});
  panel->Frame = &frame;
  // Bottom, top, left, right: each line just inside the frame, so none is drawn past the picture.
  const float l = FRAME_LINE;
  const struct {
    engine::Vec2 min, max, position, size;
  } edges[4] = {{{0, 0}, {1, 0}, {0, l / 2}, {0, l}},
                {{0, 1}, {1, 1}, {0, -l / 2}, {0, l}},
                {{0, 0}, {0, 1}, {l / 2, 0}, {l, 0}},
                {{1, 0}, {1, 1}, {-l / 2, 0}, {l, 0}}};
  for (int i = 0; i < 4; ++i) {
    auto& edge =
        Element("Edge" + std::to_string(i), frame.GetTransform(), {0.5f, 0.5f}, edges[i].position, edges[i].size);
    // The anchors stretch each line along one side of the frame, so the 0 in its size means full
    // length and the lines follow whenever Layout resizes the frame. The offset of half a line
    // keeps it inside: the top one, 8 thick and centred at -4, covers 0 to -8.
    edge.SetAnchors(edges[i].min, edges[i].max);
    Image(edge, nullptr, engine::Color::White());
  }

  engine::Ref<PictureCropPanel> self(panel);
  // Turns a lambda without captures into a listener that first checks that the panel still exists,
  // so a late click does nothing.
  auto call = [self](void (*action)(PictureCropPanel&)) {
    return [self, action] {
      if (PictureCropPanel* p = self.Get()) action(*p);
    };
  };
  // The preview is centred at x = -70 and so ends at 250. A gap of 40 and half of a 150 wide
  // button put the zoom buttons' centre at 365.
  const float zoomX = PREVIEW_SIDE / 2 - 70 + 40 + 75;
  panel->ZoomInButton = &TextButton("ZoomInButton", in, {zoomX, 110 + 85}, {150, 150}, kLight, kInk, "", "+");
  panel->ZoomOutButton = &TextButton("ZoomOutButton", in, {zoomX, 110 - 85}, {150, 150}, kLight, kInk, "", "−");
  for (engine::Button* zoom : {panel->ZoomInButton.Get(), panel->ZoomOutButton.Get()})
    for (engine::Text* t : zoom->GetGameObject().GetComponentsInChildren<engine::Text>(true)) t->SetFontSize(80);
  panel->ZoomInButton->onClick.Add(call([](PictureCropPanel& p) { p.ZoomBy(CropFrame::kZoomStep); }), panel);
  panel->ZoomOutButton->onClick.Add(call([](PictureCropPanel& p) { p.ZoomBy(1.f / CropFrame::kZoomStep); }), panel);

  for (int d = 0; d < baker::kPhotoDifficulties; ++d) {
    // The offset centres a row of three: d = 0, 1 and 2 give x = -290, 0 and 290, and a width of
    // 270 leaves gaps of 20.
    engine::Button& b = TextButton("Difficulty" + std::to_string(d), in, {(d - 1) * 290.f, -320}, {270, 110}, kLight,
                                   kInk, "SID_DIFF_" + std::to_string(d));
    b.onClick.Add(
        [self, d] {
          if (PictureCropPanel* p = self.Get()) p->SetDifficulty(d);
        },
        panel);
    // A button's position in this list is its difficulty, which Layout relies on to find the
    // chosen one.
    panel->DifficultyButtons.emplace_back(&b);
  }

  panel->CancelButton = &TextButton("CancelButton", in, {-230, -465}, {400, 120}, kLight, kInk, "SID_CANCEL");
  panel->MakeButton =
      &TextButton("MakeButton", in, {230, -465}, {400, 120}, kAccentButton, engine::Color::White(), "SID_IMPORT_MAKE");
  panel->CancelButton->onClick.Add(call([](PictureCropPanel& p) { p.Close(); }), panel);
  panel->MakeButton->onClick.Add(call([](PictureCropPanel& p) { p.Make(); }), panel);

  auto& bar = Element("ProgressBar", in, {0.5f, 0.5f}, {0, -440}, {800, 36});
  Image(bar, "button_rounded", kTrack);
  auto& fill = Element("Fill", bar.GetTransform(), {0.5f, 0.5f}, {0, 0}, {0, 0});
  fill.SetAnchors({0, 0}, {1, 1});
  fill.Stretch();
  engine::UIImage& fillImage = Image(fill, nullptr, kAccent);
  fillImage.SetType(engine::ImageType::Filled);
  fillImage.SetFillAmount(0.f);
  panel->ProgressFill = &fillImage;
  auto& progressLabel = Element("ProgressLabel", in, {0.5f, 0.5f}, {0, -500}, {800, 60});
  panel->ProgressLabel = &Label(progressLabel, 36, kInk);
  panel->ProgressLabel->bestFit = true;
  panel->ProgressLabel->minSize = 30;
  panel->ProgressLabel->maxSize = 36;
  panel->ProgressBar = &bar.GetGameObject();
  // The bar and its label take the same place as Cancel and Make, so they stay hidden until Make
  // has switched those buttons off.
  bar.GetGameObject().SetActive(false);
  progressLabel.GetGameObject().SetActive(false);

  // Even the default crop goes through Held, so the first Layout already has a frame that fits.
  // Layout also colours the difficulty buttons, so it has to follow their creation.
  panel->crop_ = panel->frame_->Held({});
  panel->Layout();
  return panel;
}

void PictureCropPanel::Init(MakeCallback onMake, CloseCallback OnCloseCallback) {
  onMake_ = std::move(onMake);
  onCloseCallback_ = std::move(OnCloseCallback);
}

void PictureCropPanel::Show() { PlayPopUpShow(BcgrImage.Get(), InnerPanel.Get()); }

void PictureCropPanel::Close() {
  if (baking_) return;
  PlayPopUpClose(BcgrImage.Get(), InnerPanel.Get(), onCloseCallback_);
}

void PictureCropPanel::Finish() {
  // Must be cleared first, since Close returns at once while it is set.
  baking_ = false;
  Close();
}

void PictureCropPanel::SetCrop(const baker::PhotoCrop& crop) {
  crop_ = frame_ ? frame_->Held(crop) : crop;
  Layout();
}

void PictureCropPanel::MoveBy(engine::Vec2 units) {
  if (baking_ || !frame_) return;
  crop_ = frame_->Moved(crop_, units.x, units.y);
  Layout();
}

void PictureCropPanel::ZoomBy(float factor) {
  if (baking_ || !frame_) return;
  crop_ = frame_->Zoomed(crop_, factor);
  Layout();
}

void PictureCropPanel::SetDifficulty(int difficulty) {
  if (baking_) return;
  difficulty_ = std::clamp(difficulty, 0, baker::kPhotoDifficulties - 1);
  Layout();
}

void PictureCropPanel::Make() {
  // The button and the Enter key both lead here. The check keeps the callback from running twice
  // for one panel, or at all once the panel is closing.
  if (baking_ || IsClosing) return;
  baking_ = true;
  for (engine::Component* c :
       {static_cast<engine::Component*>(MakeButton.Get()), static_cast<engine::Component*>(CancelButton.Get())})
    SetActive(c, false);
  if (ProgressBar) ProgressBar->SetActive(true);
  SetActive(ProgressLabel.Get(), true);
  SetProgress(0.f);
  engine::Log::Info("My pictures: baking at difficulty " + std::to_string(difficulty_));
  // Called last, when the progress view is already up and baking_ blocks changes, so the crop and
  // difficulty handed over stay the ones on show.
  if (onMake_) onMake_(crop_, difficulty_);
}

void PictureCropPanel::SetProgress(float progress) {
  const float p = std::clamp(progress, 0.f, 1.f);
  if (ProgressFill) ProgressFill->SetFillAmount(p);
  // The cast cuts off the fraction, so 0.999 shows as 99% and 100% appears only at a progress of
  // 1.
  if (ProgressLabel)
    ProgressLabel->SetText(Localised("SID_IMPORT_BAKING") + " " + std::to_string(static_cast<int>(p * 100)) + "%");
}

void PictureCropPanel::Layout() {
  if (!frame_) return;
  const engine::Vec4 picture = frame_->PictureRect();
  const engine::Vec4 f = frame_->FrameRect(crop_);
  if (Frame) Place(Frame.Get(), f);
  // Above, below, left and right of the frame, over the picture only.
  const float right = f.x + f.z, top = f.y + f.w;
  const float pRight = picture.x + picture.z, pTop = picture.y + picture.w;
  // The upper and lower shades span the whole picture and the side ones only the frame's height,
  // so no two overlap and dim a part twice. For a picture {-320, -160, 640, 320} and a frame {-80,
  // -80, 160, 160}, the first two are 80 high and the other two 240 wide.
  Place(shades_[0].Get(), {picture.x, top, picture.z, pTop - top});
  Place(shades_[1].Get(), {picture.x, picture.y, picture.z, f.y - picture.y});
  Place(shades_[2].Get(), {picture.x, f.y, f.x - picture.x, f.w});
  Place(shades_[3].Get(), {right, f.y, pRight - right, f.w});
  for (size_t d = 0; d < DifficultyButtons.size(); ++d) {
    engine::Button* b = DifficultyButtons[d].Get();
    if (!b) continue;
    const bool chosen = static_cast<int>(d) == difficulty_;
    if (auto* image = b->GetGameObject().GetComponent<engine::UIImage>()) image->SetColor(chosen ? kAccent : kLight);
    for (engine::Text* t : b->GetGameObject().GetComponentsInChildren<engine::Text>(true))
      t->SetColor(chosen ? engine::Color::White() : kInk);
  }
}

void PictureCropPanel::OnUpdate() {
  if (baking_ || IsClosing) return;
  engine::KeyInput* keys = GetWorld() ? engine::KeyInput::Of(*GetWorld()) : nullptr;
  if (!keys) return;
  using engine::Key;
  // A share of the frame's present size, so nudges get finer as the player zooms in: a frame 160
  // wide moves by 16 units.
  const float step = frame_ ? frame_->FrameRect(crop_).z * CropFrame::kKeyStep : 0.f;
  const struct {
    Key key;
    engine::Vec2 move;
  } moves[] = {{Key::Left, {-step, 0}}, {Key::Right, {step, 0}}, {Key::Up, {0, step}}, {Key::Down, {0, -step}}};
  for (const auto& m : moves)
    if (keys->WasPressed(m.key)) {
      keys->Claim(m.key);
      MoveBy(m.move);
    }
  if (keys->WasPressed(Key::PageUp)) ZoomBy(CropFrame::kZoomStep);
  if (keys->WasPressed(Key::PageDown)) ZoomBy(1.f / CropFrame::kZoomStep);
  if (keys->WasPressed(Key::Enter)) Make();
}

void CropDragArea::OnDrag(engine::PointerEventData& event) {
  PictureCropPanel* panel = Panel.Get();
  auto* rect = GetGameObject().GetComponent<engine::RectTransform>();
  const engine::Canvas* canvas = rect ? rect->RootCanvas() : nullptr;
  // Dividing screen pixels by the canvas scale gives preview units: at a scale of 2, a drag of 100
  // pixels moves the frame by 50. The fallback of 1 covers a missing canvas and avoids dividing by
  // zero.
  const float scale = canvas && canvas->ScaleFactor() > 0 ? canvas->ScaleFactor() : 1.f;
  if (panel) panel->MoveBy(event.delta / scale);
}

void CropDragArea::OnScroll(engine::PointerEventData& event) {
  PictureCropPanel* panel = Panel.Get();
  if (!panel || event.scrollDelta.y == 0) return;
  // As a power, the zoom depends on the total scrolled and not on how it is split into events: 2
  // gives 1.5625, the same as two steps of 1.25, and -1 gives 0.8, which undoes one step within
  // the zoom's limits.
  panel->ZoomBy(std::pow(CropFrame::kZoomStep, event.scrollDelta.y));
}

}  // namespace Vantora
