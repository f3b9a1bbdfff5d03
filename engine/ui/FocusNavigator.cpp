/*
 * Turns each frame's key strokes and controller buttons into focus moves, list scrolling and
 * presses, then fits an outline around the focused widget. Update drives it all: Next and Move
 * choose from Candidates, which is rebuilt on each call because pop-ups and scrolling change what
 * can be reached, and they hand their choice to Focus. Press calls the widget's pointer handlers
 * directly instead of going through PointerInput. The focused widget and the ring are held as Refs
 * and looked up again before use, since either may be destroyed between frames.
 */
#include "engine/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/GamepadInput.h"
#include "engine/input/KeyInput.h"
#include "engine/input/PointerHandlers.h"
#include "engine/input/PointerInput.h"
#include "engine/log/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UISystem.h"

namespace engine {
namespace {

// The node itself counts as inside; a null node does not.
bool IsInside(const GameObject* node, const GameObject& root) {
  for (const Transform* t = node ? &node->GetTransform() : nullptr; t; t = t->Parent())
    if (&t->Owner() == &root) return true;
  return false;
}

// The search starts at the parent, so a list is not its own enclosing list. Disabled lists are
// skipped and the walk goes on outwards.
ScrollView* EnclosingList(GameObject& object) {
  for (Transform* t = object.GetTransform().Parent(); t; t = t->Parent())
    if (auto* list = t->Owner().GetComponent<ScrollView>(); list && list->IsActiveAndEnabled()) return list;
  return nullptr;
}

Vec2 Centre(const Vec4& r) { return {r.x + r.z / 2, r.y + r.w / 2}; }

// Whether the interface hit at `pixel` is `root` or inside it.
bool HitsInside(World& world, const Vec2& pixel, const GameObject& root) {
  const auto hit = UISystem::Of(world).Raycast(world, pixel);
  return hit && IsInside(hit->object, root);
}

// Walks up to the first object with an active handler of type I, calls every such handler there
// and stops, so ancestors further up do not hear the event.
template <class I, class Fn>
void DeliverUp(GameObject& from, Fn&& fn) {
  for (Transform* t = &from.GetTransform(); t; t = t->Parent()) {
    // Collected as Refs before any call, because a handler may destroy or disable its neighbours
    // or change the component list; each one is checked again just before its turn.
    std::vector<Ref<Component>> targets;
    for (const auto& c : t->Owner().Components())
      if (dynamic_cast<I*>(c.get()) && !c->IsDestroyed() && c->IsActiveAndEnabled()) targets.emplace_back(c.get());
    if (targets.empty()) continue;
    for (const auto& r : targets)
      if (Component* c = r.Get(); c && !c->IsDestroyed() && c->IsActiveAndEnabled()) fn(*dynamic_cast<I*>(c));
    return;
  }
}

}  // namespace

FocusNavigator* FocusNavigator::Of(const World& world) { return world.GetSystem<FocusNavigator>(); }

std::vector<Selectable*> FocusNavigator::Candidates(World& world) const {
  struct Item {
    Selectable* widget;
    Vec4 rect;
  };
  std::vector<Item> items;
  for (Component* c : world.EnabledOf<Selectable>()) {
    auto* s = static_cast<Selectable*>(c);
    // Selectables that do not handle clicks are left out, as pressing them would do nothing of
    // their own.
    if (!dynamic_cast<IPointerClickHandler*>(s) || !s->IsInteractable()) continue;
    auto* rect = s->GetGameObject().GetComponent<RectTransform>();
    if (!rect || !rect->RootCanvas()) continue;
    const Vec4 r = rect->ScreenRect();
    if (r.z <= 0 || r.w <= 0) continue;
    if (ScrollView* list = EnclosingList(s->GetGameObject())) {
      // Inside a list: reachable while the list is, wherever it has scrolled to.
      auto* view = list->viewport ? list->viewport.Get() : list->GetGameObject().GetComponent<RectTransform>();
      // Tests the centre of the viewport, not of the widget, so a row scrolled out of sight still
      // counts, while a pop-up over the middle of the list rules out all its rows.
      if (!view || !HitsInside(world, Centre(view->ScreenRect()), list->GetGameObject())) continue;
    } else if (!HitsInside(world, Centre(r), s->GetGameObject())) {
      continue;
    }
    items.push_back({s, r});
  }
  // Rows from the top: a widget joins the row of the one above when its centre lies within that one's height.
  std::sort(items.begin(), items.end(),
            [](const Item& a, const Item& b) { return a.rect.y + a.rect.w > b.rect.y + b.rect.w; });
  std::vector<std::vector<Item>> rows;
  for (const Item& it : items) {
    const float cy = Centre(it.rect).y;
    if (!rows.empty()) {
      // Compared with the row's first widget, not its latest, so a staircase of widgets cannot
      // chain into one row. With a first widget spanning y 100 to 150, a centre at 120 joins and
      // one at 90 starts a new row.
      const Vec4& first = rows.back().front().rect;
      if (cy >= first.y && cy <= first.y + first.w) {
        rows.back().push_back(it);
        continue;
      }
    }
    rows.push_back({it});
  }
  std::vector<Selectable*> out;
  for (auto& row : rows) {
    // Stable, so widgets with the same left edge keep their order from the top.
    std::stable_sort(row.begin(), row.end(), [](const Item& a, const Item& b) { return a.rect.x < b.rect.x; });
    for (const Item& it : row) out.push_back(it.widget);
  }
  return out;
}

Selectable* FocusNavigator::Focused() const {
  Selectable* s = focused_.Get();
  return s && !s->IsDestroyed() ? s : nullptr;
}

std::string FocusNavigator::PathOf(const GameObject& object) {
  std::string path = object.Name();
  for (const Transform* t = object.GetTransform().Parent(); t; t = t->Parent()) path = t->Owner().Name() + "/" + path;
  return path;
}

// Clearing the focus only turns the flag off here; the ring object is hidden by the next
// PlaceRing. For a target inside a list, the scroll comes before PlaceRing so the ring is fitted
// to the rectangle the widget has afterwards.
void FocusNavigator::Focus(World& world, Selectable* target) {
  if (target && target != focused_.Get()) Log::Info("Focus: " + PathOf(target->GetGameObject()));
  focused_ = target;
  ringShown_ = target != nullptr;
  if (!target) return;
  if (ScrollView* list = EnclosingList(target->GetGameObject()))
    if (auto* rect = target->GetGameObject().GetComponent<RectTransform>()) list->ScrollToShow(*rect);
  PlaceRing(world);
}

void FocusNavigator::Next(World& world, bool backwards) {
  const std::vector<Selectable*> all = Candidates(world);
  if (all.empty()) return Focus(world, nullptr);
  const auto at = std::find(all.begin(), all.end(), Focused());
  // With no focus, or one that can no longer be reached, stepping enters at the first widget, or
  // at the last when going backwards.
  if (at == all.end()) return Focus(world, backwards ? all.back() : all.front());
  const size_t i = static_cast<size_t>(at - all.begin());
  const size_t n = all.size();
  // Adds n - 1 rather than subtracting 1, since the index is unsigned: from 0 of 4, backwards
  // gives (0 + 3) % 4 = 3.
  Focus(world, all[backwards ? (i + n - 1) % n : (i + 1) % n]);
}

// The direction must not be zero, because it is normalized. A focus that is missing or out of
// reach goes to the first candidate, whatever the direction.
void FocusNavigator::Move(World& world, const Vec2& direction) {
  const std::vector<Selectable*> all = Candidates(world);
  Selectable* current = Focused();
  if (all.empty()) return;
  if (!current || std::find(all.begin(), all.end(), current) == all.end()) return Focus(world, all.front());
  const Vec2 from = Centre(current->GetGameObject().GetComponent<RectTransform>()->ScreenRect());
  const Vec2 d = glm::normalize(direction);
  Selectable* best = nullptr;
  float bestScore = 0;
  for (Selectable* s : all) {
    if (s == current) continue;
    const Vec2 to = Centre(s->GetGameObject().GetComponent<RectTransform>()->ScreenRect()) - from;
    const float along = glm::dot(to, d);
    // Skips widgets behind or level with the current one; the one-pixel margin absorbs rounding
    // between aligned centres.
    if (along <= 1.f) continue;
    // Straight ahead wins over nearer but far to the side.
    const float across = std::abs(to.x * d.y - to.y * d.x);
    // Lower is better. Moving right, a widget 100 pixels straight ahead scores 100, while one 60
    // ahead and 40 to the side scores 60 + 2 * 40 = 140 and loses.
    const float score = along + 2.f * across;
    if (!best || score < bestScore) {
      best = s;
      bestScore = score;
    }
  }
  if (best) {
    Focus(world, best);
  } else if (ScrollView* list = EnclosingList(current->GetGameObject()); list && d.y != 0) {
    // At the edge of what a list has made so far: scroll on, the next widgets come into reach.
    list->ScrollPages(d.y < 0 ? 0.5f : -0.5f);
    ringShown_ = true;
  } else {
    ringShown_ = true;
  }
}

void FocusNavigator::Press(World& world) {
  Selectable* s = Focused();
  if (!s || !s->IsInteractable() || !s->IsActiveAndEnabled()) return;
  GameObject& object = s->GetGameObject();
  PointerEventData e;
  if (auto* rect = object.GetComponent<RectTransform>()) e.position = e.pressPosition = Centre(rect->ScreenRect());
  e.pressed = &object;
  e.hovered = &object;
  e.eligibleForClick = true;
  // Handlers may destroy the widget, so this is checked after the press and again after the
  // release before anything more is sent.
  Ref<GameObject> alive(&object);
  DeliverUp<IPointerPressHandler>(object, [&](auto& h) { h.OnPointerPressed(e); });
  if (!alive) return;
  DeliverUp<IPointerReleaseHandler>(object, [&](auto& h) { h.OnPointerReleased(e); });
  // The three deliveries share one event, so a press or release handler can cancel the click by
  // clearing eligibleForClick.
  if (!alive || !e.eligibleForClick) return;
  DeliverUp<IPointerClickHandler>(object, [&](auto& h) { h.OnPointerClick(e); });
  (void)world;
}

// Picks the uncovered list with the largest viewport on screen. The area is compared first, which
// spares a raycast for lists that could not win and drops those with no area.
ScrollView* FocusNavigator::ListInView(World& world) const {
  ScrollView* best = nullptr;
  float bestArea = 0;
  for (ScrollView* list : world.FindObjectsOfType<ScrollView>()) {
    if (!list->IsActiveAndEnabled()) continue;
    auto* view = list->viewport ? list->viewport.Get() : list->GetGameObject().GetComponent<RectTransform>();
    if (!view) continue;
    const Vec4 r = view->ScreenRect();
    if (r.z * r.w <= bestArea || !HitsInside(world, Centre(r), list->GetGameObject())) continue;
    best = list;
    bestArea = r.z * r.w;
  }
  return best;
}

void FocusNavigator::Update(World& world) {
  const auto* pointer = world.GetSystem<PointerInput>();
  // Done before the keys are read, so a focus move in the same frame brings the ring back.
  if (pointer && pointer->WasPressedThisFrame()) ringShown_ = false;

  const KeyInput* keys = KeyInput::Of(world);
  const GamepadInput* pad = GamepadInput::Of(world);
  bool press = false;
  if (keys) {
    // Strokes are handled in order, but a press is only noted here and carried out after all
    // moves: Tab and Enter in one frame press the widget Tab arrived at.
    for (const KeyStroke& k : keys->Strokes()) {
      switch (k.key) {
        case Key::Tab:
          Next(world, k.shift);
          break;
        case Key::Left:
        case Key::Right:
        case Key::Up:
        case Key::Down:
          if (keys->IsClaimed(k.key)) break;
          Move(world, k.key == Key::Left    ? Vec2(-1, 0)
                      : k.key == Key::Right ? Vec2(1, 0)
                      : k.key == Key::Up    ? Vec2(0, 1)
                                            : Vec2(0, -1));
          break;
        case Key::Enter:
        case Key::Space:
          // A held key does not press again and again, whereas repeats of Tab and the arrows do
          // keep moving the focus.
          press = press || !k.repeat;
          break;
        case Key::PageUp:
        case Key::PageDown:
          // Nine tenths of a page, so a strip of the old content stays visible for orientation.
          if (ScrollView* list = ListInView(world)) list->ScrollPages(k.key == Key::PageDown ? 0.9f : -0.9f);
          break;
        case Key::Home:
        case Key::End:
          if (ScrollView* list = ListInView(world)) list->SetVerticalNormalizedPosition(k.key == Key::Home ? 1.f : 0.f);
          break;
        default:
          break;
      }
    }
  }
  if (pad) {
    if (pad->WasPressed(GamepadButton::DpadUp)) Move(world, {0, 1});
    if (pad->WasPressed(GamepadButton::DpadDown)) Move(world, {0, -1});
    if (pad->WasPressed(GamepadButton::DpadLeft)) Move(world, {-1, 0});
    if (pad->WasPressed(GamepadButton::DpadRight)) Move(world, {1, 0});
    if (pad->WasPressed(GamepadButton::LeftShoulder) || pad->WasPressed(GamepadButton::RightShoulder))
      if (ScrollView* list = ListInView(world))
        list->ScrollPages(pad->WasPressed(GamepadButton::RightShoulder) ? 0.9f : -0.9f);
    press = press || pad->WasPressed(GamepadButton::A);
    if (pad->WasPressed(GamepadButton::B))
      if (auto* input = world.GetSystem<PointerInput>()) input->PushBack();
  }
  if (press) {
    // A press with nothing focused yet, or with the focus left under a pop-up that has just opened, shows where
    // the focus is first.
    Selectable* focused = Focused();
    // The candidate search raycasts for the widgets it considers, so it is skipped when there is
    // no focus to look for.
    const std::vector<Selectable*> reachable = focused ? Candidates(world) : std::vector<Selectable*>{};
    if (!focused || std::find(reachable.begin(), reachable.end(), focused) == reachable.end()) {
      Next(world, false);
    } else {
      ringShown_ = true;
      Press(world);
    }
  }
  // Repeated every frame, because the focused widget may move, resize or be disabled without any
  // input.
  PlaceRing(world);
}

// Built on first use and reused afterwards. It is marked persistent, and if it is destroyed all
// the same, the Ref turns null and the next call builds another.
GameObject* FocusNavigator::Ring(World& world) {
  if (GameObject* ring = ring_.Get()) return ring;
  GameObject* root = world.CreateObject(kRingName);
  world.MarkPersistent(root);
  root->AddComponent<RectTransform>();
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortOrder = kRingSortOrder;
  GameObject* frame = world.CreateObject("Frame", &root->GetTransform());
  auto* rect = frame->AddComponent<RectTransform>();
  // Anchored and pivoted at the bottom-left corner, so PlaceRing can use a screen rectangle's
  // corner, once scaled, as the position.
  rect->SetAnchors({0, 0}, {0, 0});
  rect->SetPivot({0, 0});
  // Four bars, so the ring is an outline whatever sprites the game has.
  const Vec2 anchors[4][2] = {{{0, 1}, {1, 1}}, {{0, 0}, {1, 0}}, {{0, 0}, {0, 1}}, {{1, 0}, {1, 1}}};
  for (int i = 0; i < 4; ++i) {
    GameObject* bar = world.CreateObject("Bar" + std::to_string(i), &frame->GetTransform());
    auto* r = bar->AddComponent<RectTransform>();
    r->SetAnchors(anchors[i][0], anchors[i][1]);
    r->SetPivot({0.5f, 0.5f});
    r->SetAnchoredPosition({0, 0});
    // Across its span the bar reaches half its thickness past each end, so the corners close.
    r->SetSizeDelta(Vec2(kRingThickness, kRingThickness));
    auto* image = bar->AddComponent<UIImage>();
    // Keeps the bars out of interface raycasts; this canvas sorts above the others, and its bars
    // would otherwise take hits meant for what lies beneath.
    image->raycastTarget = false;
    image->SetColor(ringColor);
  }
  ring_ = root;
  return root;
}

void FocusNavigator::PlaceRing(World& world) {
  Selectable* s = Focused();
  const bool show = ringShown_ && s && s->IsActiveAndEnabled();
  if (!show) {
    // Reads ring_ rather than calling Ring, so hiding does not create a ring that was never
    // needed.
    if (GameObject* ring = ring_.Get(); ring && ring->ActiveSelf()) ring->SetActive(false);
    return;
  }
  GameObject* ring = Ring(world);
  if (!ring->ActiveSelf()) ring->SetActive(true);
  auto* canvas = ring->GetComponent<Canvas>();
  auto* target = s->GetGameObject().GetComponent<RectTransform>();
  Transform* frameT = ring->GetTransform().Find("Frame");
  if (!canvas || !target || !frameT) return;
  auto* frame = frameT->Owner().GetComponent<RectTransform>();
  const float scale = std::max(1e-3f, canvas->ScaleFactor());
  // Screen pixels become the ring canvas's own units before the outset is added: at scale 2, a
  // widget at (200, 400) sized 300x100 gives position (90, 190) and size 170x70.
  const Vec4 r = target->ScreenRect();
  const Vec2 position = Vec2(r.x, r.y) / scale - Vec2(kRingOutset);
  const Vec2 size = Vec2(r.z, r.w) / scale + Vec2(2 * kRingOutset);
  // Written only on a difference, so a resting ring does not touch its layout every frame.
  if (frame->anchoredPosition != position) frame->SetAnchoredPosition(position);
  if (frame->sizeDelta != size) frame->SetSizeDelta(size);
}

}  // namespace engine
