#pragma once
// The running game: scene roots, the frame loop, the clock, routines, systems and scenes.
// One frame (Step):
//   1. clock advances            5. routines (frames, seconds, conditions, operations)
//   2. systems: BeforeUpdate     6. systems: Update (tweens)
//   3. OnStart of pending ones   7. OnLateUpdate, systems: LateUpdate, systems: Render
//   4. OnUpdate                  8. end-of-frame routines, deferred destruction, scene load, EndFrame
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"
#include "engine/core/WorldSystem.h"

namespace engine {

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world of this thread's frame loop, set while a World exists (the newest one wins).
  // The game reaches its per-run state (its registry, its services) through it.
  static World* Current();

  const Time& GetTime() const { return time_; }
  RoutineScheduler& Routines() { return routines_; }

  // ---- objects ----
  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  // Deep copy of `source` (a template or a live object) with all components and field values;
  // references inside the copied tree point at the copies. With keepWorld the copy takes the source's
  // world placement, otherwise its local values under the new parent.
  GameObject* Instantiate(const GameObject& source, Transform* parent = nullptr, bool keepWorld = false);
  GameObject* Instantiate(const GameObject& source, const Vec3& position, const Quat& rotation,
                          Transform* parent = nullptr);
  // Moves a detached tree into the world and runs its lifecycle.
  GameObject* Adopt(std::unique_ptr<GameObject> root, Transform* parent = nullptr, bool keepWorld = false);

  // Deferred to the end of the frame; handles keep reading alive until then.
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  void DestroyImmediate(GameObject* object);
  void DestroyImmediate(Component* component);

  // The object's root survives scene loads.
  void MarkPersistent(GameObject* object);

  const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots_; }
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
  // "Root/Child/Grandchild"; the first segment names a root object. Inactive objects are found too.
  GameObject* FindByPath(std::string_view path) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

  // The enabled components of kind T on active objects, kept by the world as components are enabled and
  // disabled, so per-frame lookups (ray casts, the main camera) need not walk the scene or cast over every
  // component. Every element is a T; the order is that of enabling. The first call for a kind builds the
  // list from the scene; from then on every enable or disable pays one cast per kind asked for.
  template <class T>
  const std::vector<Component*>& EnabledOf();
  // True when `a` comes before `b` in scene order (depth first, parents before children, a component before
  // the later ones on its object). Both must be in this world.
  static bool PrecedesInScene(const Component& a, const Component& b);

  // ---- scenes ----
  using SceneBuilder = std::function<void(World&)>;
  void RegisterScene(const std::string& name, SceneBuilder builder);
  bool HasScene(const std::string& name) const;
  // Replaces the current scene at the end of this frame: non-persistent roots are destroyed, the
  // builder runs, the scene clock restarts. Returns false (and logs) for an unknown name.
  bool LoadScene(const std::string& name);
  // The same, now; for start-up and tests (not from inside a component's hook).
  bool LoadSceneNow(const std::string& name);
  const std::string& ActiveSceneName() const { return activeScene_; }

  // ---- frame ----
  void Step(float deltaTime);
  void SendPause(bool paused);
  // Number of components taking part in the frame (for benchmarks and dumps).
  size_t ComponentCount() const { return liveComponents_; }

  // ---- frames on demand ----
  // A windowed host draws only frames that show a change and otherwise waits for input or for the time
  // asked here. What animates asks during the frame: RequestFrame for the next one (a tween running),
  // RequestFrameAt for a game time (a low-rate idle animation). Routines' waits count on their own.
  void RequestFrame() { RequestFrameAt(time_.time); }
  void RequestFrameAt(double time) { frameWanted_ = std::min(frameWanted_, time); }
  // The game time the next frame is wanted at, from the last Step's requests and the routines' waits; at or
  // before GetTime().time means at once, infinity means only on input.
  double NextFrameWanted() const;
  // Set by a host that draws on demand; small idle animations then move at a low rate.
  void SetFramesOnDemand(bool on) { framesOnDemand_ = on; }
  bool FramesOnDemand() const { return framesOnDemand_; }

  template <class S, class... Args>
  S& AddSystem(Args&&... args);
  template <class S>
  S* GetSystem() const;

 private:
  // The object model's own calls into the world, for GameObject, Transform and Component only.
  friend class GameObject;
  friend class Transform;
  friend class Component;
  static constexpr uint8_t kTickUpdate = 1, kTickLateUpdate = 2;
  void StopTicking(const Component& c, uint8_t what);
  std::vector<std::unique_ptr<GameObject>>& RootsStorage() { return roots_; }
  void RegisterComponent(Component* c);
  void OnActivated(GameObject& object);
  void OnDeactivated(GameObject& object);
  void ActivateComponent(Component& c);
  // Called whenever a component's OnEnable is delivered (true) or matched by OnDisable (false).
  void NoteEnabled(Component& c, bool enabled);

  struct EnabledList {
    std::type_index type;
    bool (*matches)(const Component&);
    std::vector<Component*> items;
  };
  EnabledList& MakeEnabledList(std::type_index type, bool (*matches)(const Component&));
  void Unlist(Component& c);

  void RunStarts();
  void RunUpdates(bool late);
  void ProcessDestroyQueue();
  void ProcessSceneLoad();
  void DestroyTreeHooks(GameObject& object);
  void UnregisterTree(GameObject& object);
  void UnregisterComponent(Component& c);
  void SetWorldRecursive(GameObject& object);
  std::unique_ptr<GameObject> Detach(GameObject& object);
  void CompactUpdateList();

  Time time_;
  RoutineScheduler routines_;
  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<Component*> updateList_;
  // Per slot of updateList_: which per-frame hooks the component still wants. Kept apart from the
  // components so the frame loop skips idle ones without touching them.
  std::vector<uint8_t> tickFlags_;
  size_t updateHoles_ = 0;
  size_t liveComponents_ = 0;
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Ref<Component>> componentDestroyQueue_;
  std::map<std::string, SceneBuilder> scenes_;
  std::string activeScene_;
  std::string pendingScene_;
  std::vector<std::pair<std::type_index, std::unique_ptr<WorldSystem>>> systems_;
  std::vector<EnabledList> enabledLists_;
  void ForEachSystem(void (WorldSystem::*phase)(World&));
  World* previous_ = nullptr;
  double frameWanted_;
  bool framesOnDemand_ = false;
};

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
  for (const auto& r : roots_)
    if (T* t = r->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (const auto& r : roots_) {
    auto v = r->GetComponentsInChildren<T>(includeInactive);
    out.insert(out.end(), v.begin(), v.end());
  }
  return out;
}

template <class T>
const std::vector<Component*>& World::EnabledOf() {
  for (const EnabledList& l : enabledLists_)
    if (l.type == typeid(T)) return l.items;
  return MakeEnabledList(typeid(T), [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; }).items;
}

template <class S, class... Args>
S& World::AddSystem(Args&&... args) {
  auto sys = std::make_unique<S>(std::forward<Args>(args)...);
  S& ref = *sys;
  systems_.emplace_back(typeid(S), std::move(sys));
  return ref;
}

template <class S>
S* World::GetSystem() const {
  for (const auto& [type, sys] : systems_)
    if (type == typeid(S)) return static_cast<S*>(sys.get());
  for (const auto& [type, sys] : systems_)
    if (auto* s = dynamic_cast<S*>(sys.get())) return s;
  return nullptr;
}

}  // namespace engine
