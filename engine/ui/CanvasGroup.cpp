/*
 * Answers questions about an object by walking from it up through its parents and combining the
 * enabled groups met on the way. The two flag queries stop at the first group that refuses, while
 * alpha keeps multiplying: 0.5 under 0.5 gives 0.25.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine {
namespace {
template <class Fn>
void ForGroups(const GameObject& object, Fn&& fn) {
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
    for (const auto& c : t->Owner().Components()) {
      auto* g = dynamic_cast<const CanvasGroup*>(c.get());
      if (!g || c->IsDestroyed() || !c->IsEnabled()) continue;
      // The group that ignores its parents still counts itself; only what comes after it is
      // skipped.
      if (!fn(*g) || g->ignoreParentGroups) return;
    }
  }
}
}  // namespace

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
  bool ok = true;
  ForGroups(object, [&](const CanvasGroup& g) { return ok = ok && g.interactable; });
  return ok;
}

bool CanvasGroup::AllowsRaycast(const GameObject& object) {
  bool ok = true;
  ForGroups(object, [&](const CanvasGroup& g) { return ok = ok && g.blocksRaycasts; });
  return ok;
}

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
  float a = 1.f;
  ForGroups(object, [&](const CanvasGroup& g) {
    a *= g.alpha;
    return true;
  });
  return a;
}

}  // namespace engine
