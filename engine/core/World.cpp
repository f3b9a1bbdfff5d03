/*
 * Owns the tree of scene objects and runs their life cycle: trees are built detached, adopted into
 * the world, activated, ticked and torn down. Components sit in a flat slot list with a parallel
 * array of tick flags, so an update pass can skip idle ones without touching them. Removal leaves
 * an empty slot, which keeps the other slots in place during a pass; Step closes the gaps once its
 * hooks and queued destructions are done. Destruction and scene loads can be queued for the end of
 * a frame or forced at once, and both ways end in the same immediate teardown.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/log/Log.h"

namespace engine {

namespace {
// One pointer per thread, so a world made on one thread is not the current one on another.
thread_local World* g_current = nullptr;
}

// The world that was current is remembered, so worlds can nest: the destructor makes it current
// again.
World::World() : routines_(time_), previous_(g_current), frameWanted_(std::numeric_limits<double>::infinity()) {
  g_current = this;
}

World::~World() {
  // Roots go newest first, like a scene unload; their hooks still see a working world.
  while (!roots_.empty()) DestroyImmediate(roots_.back().get());
  routines_.StopEverything();
  systems_.clear();
  if (g_current == this) g_current = previous_;
}

World* World::Current() { return g_current; }

// ---------------------------------------------------------------- objects

GameObject* World::CreateObject(std::string name, Transform* parent) {
  return Adopt(GameObject::CreateDetached(std::move(name)), parent, false);
}

namespace {
// One copied component and its source, kept until the fields can be copied.
struct ClonePair {
  Component* copy;
  const Component* source;
};

// Builds a detached copy of the tree and records each source object and component with its
// counterpart in the map. Field values are left to the caller, which needs the finished map for
// them.
std::unique_ptr<GameObject> CloneTree(const GameObject& src, CopyMap& map, std::vector<ClonePair>& comps) {
  auto copy = GameObject::CreateDetached(src.Name());
  copy->SetTag(src.Tag());
  copy->SetLayer(src.Layer());
  copy->SetActive(src.ActiveSelf());
  const Transform& st = src.GetTransform();
  copy->GetTransform().SetLocalPositionAndRotation(st.LocalPosition(), st.LocalRotation());
  copy->GetTransform().SetLocalScale(st.LocalScale());
  map.Add(&src, copy.get());
  for (const auto& c : src.Components()) {
    // A component already torn down but not yet freed is not carried into the copy.
    if (c->IsDestroyed()) continue;
    Component* nc = copy->AddComponent(c->Type());
    nc->SetEnabled(c->IsEnabled());
    map.Add(c.get(), nc);
    comps.push_back({nc, c.get()});
  }
  for (const auto& child : st.ChildrenStorage()) copy->AddChild(CloneTree(*child, map, comps));
  return copy;
}
}  // namespace

GameObject* World::Instantiate(const GameObject& source, Transform* parent, bool keepWorld) {
  CopyMap map;
  std::vector<ClonePair> comps;
  std::unique_ptr<GameObject> copy = CloneTree(source, map, comps);
  // Fields are copied once every object exists, so references within the tree can be re-pointed.
  for (const auto& p : comps) p.copy->Type().CopyFields(*p.copy, *p.source, map);
  // World values are written into the local fields because the copy has no parent yet; Adopt reads
  // them back as the world placement and converts them for the new parent.
  if (keepWorld) {
    const Transform& st = source.GetTransform();
    copy->GetTransform().SetLocalPositionAndRotation(st.Position(), st.Rotation());
    copy->GetTransform().SetLocalScale(st.LossyScale());
    return Adopt(std::move(copy), parent, true);
  }
  return Adopt(std::move(copy), parent, false);
}

// Position and rotation are world values even under a parent. The source's local scale is taken as
// the world scale too: a local scale of 2 placed under a parent of world scale 4 becomes 0.5.
GameObject* World::Instantiate(const GameObject& source, const Vec3& position, const Quat& rotation,
                               Transform* parent) {
  CopyMap map;
  std::vector<ClonePair> comps;
  std::unique_ptr<GameObject> copy = CloneTree(source, map, comps);
  for (const auto& p : comps) p.copy->Type().CopyFields(*p.copy, *p.source, map);
  copy->GetTransform().SetLocalPositionAndRotation(position, rotation);
  return Adopt(std::move(copy), parent, true);
}

// Ties the tree to this world and gives each component its slot. Adopt does this before
// activation, so a hook finds the whole tree registered.
void World::SetWorldRecursive(GameObject& object) {
  object.world_ = this;
  for (auto& c : object.components_) RegisterComponent(c.get());
  for (auto& child : object.GetTransform().ChildrenStorage()) SetWorldRecursive(*child);
}

// Takes ownership of a detached tree: it is linked in, registered, then activated from the top
// down. Null gives null. Hooks run before this returns.
GameObject* World::Adopt(std::unique_ptr<GameObject> root, Transform* parent, bool keepWorld) {
  if (!root) return nullptr;
  GameObject* raw = root.get();
  Transform& t = raw->GetTransform();
  // The detached root's local values are its world placement (it has no parent yet).
  const Vec3 worldPos = t.LocalPosition();
  const Quat worldRot = t.LocalRotation();
  const Vec3 worldScale = t.LocalScale();
  if (parent) {
    // The parent pointer is set before the world setters below, which have to work against the new
    // parent.
    t.SetParentPointer(parent);
    parent->ChildrenStorage().push_back(std::move(root));
    if (keepWorld) {
      t.SetPosition(worldPos);
      t.SetRotation(worldRot);
      const Vec3 ps = parent->LossyScale();
      // A world scale of 6 under a parent scale of 3 becomes a local 2. An axis where the parent's
      // scale is zero keeps the world value, which avoids a division by zero.
      t.SetLocalScale({ps.x != 0 ? worldScale.x / ps.x : worldScale.x, ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                       ps.z != 0 ? worldScale.z / ps.z : worldScale.z});
    }
  } else {
    t.SetParentPointer(nullptr);
    roots_.push_back(std::move(root));
  }
  SetWorldRecursive(*raw);
  // The whole tree exists before any hook runs, so OnCreate can find children and references.
  raw->RecomputeActiveDetached();
  struct Walk {
    World& w;
    void operator()(GameObject& o) {
      // An inactive object ends the walk for its whole subtree. The test is made on arrival, so it
      // sees what earlier hooks switched off.
      if (!o.ActiveInHierarchy() || !o.IsAlive()) return;
      w.OnActivated(o);
      auto& ch = o.GetTransform().ChildrenStorage();
      // Children are taken by index and the size is read again each time, since a hook may add
      // children and move the storage.
      for (size_t i = 0; i < ch.size(); ++i) (*this)(*ch[i]);
    }
  };
  Walk{*this}(*raw);
  return raw;
}

// A slot of -1 means unregistered, so a second call for the same component changes nothing.
void World::RegisterComponent(Component* c) {
  if (c->updateSlot_ != static_cast<size_t>(-1)) return;
  c->updateSlot_ = updateList_.size();
  c->frameAdded_ = time_.frameCount;
  updateList_.push_back(c);
  // Both update calls start out wanted; StopTicking can clear them later. The enabled and started
  // bits copy the component's present state.
  tickFlags_.push_back(static_cast<uint8_t>(kTickUpdate | kTickLateUpdate | (c->enabledCalled_ ? kTickEnabled : 0) |
                                            (c->started_ ? kTickStarted : 0)));
  pendingStart_.emplace_back(c);
  ++liveComponents_;
}

void World::UnregisterComponent(Component& c) {
  Unlist(c);  // a list must never keep a component that leaves the world
  if (c.updateSlot_ == static_cast<size_t>(-1)) return;
  // The slot is emptied, not erased: a pass may be walking the list, and other components hold
  // their slot numbers. CompactUpdateList closes the gap later.
  updateList_[c.updateSlot_] = nullptr;
  tickFlags_[c.updateSlot_] = 0;
  c.updateSlot_ = static_cast<size_t>(-1);
  ++updateHoles_;
  --liveComponents_;
}

// Runs OnCreate once, on first activation, then OnEnable if the component is enabled and its
// object active. Calling it again on an enabled component does nothing.
void World::ActivateComponent(Component& c) {
  if (c.destroyed_) return;
  if (!c.created_) {
    // Set before the hook, so a hook that activates its own object again does not run OnCreate
    // twice.
    c.created_ = true;
    c.OnCreate();
  }
  // Checked after OnCreate because that hook may have disabled or destroyed the component, or
  // switched its object off.
  if (c.enabled_ && !c.enabledCalled_ && !c.destroyed_ && c.owner_->ActiveInHierarchy()) {
    c.enabledCalled_ = true;
    // The lists and tick flags are updated first, so OnEnable already finds its component among
    // the enabled ones.
    NoteEnabled(c, true);
    c.OnEnable();
  }
}

void World::OnActivated(GameObject& object) {
  for (size_t i = 0; i < object.components_.size(); ++i) {
    if (!object.ActiveInHierarchy()) return;  // a hook deactivated it again
    ActivateComponent(*object.components_[i]);
  }
}

// Handles this object's own components only. OnDisable goes just to those that had OnEnable, while
// routines are stopped for the others too.
void World::OnDeactivated(GameObject& object) {
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    if (c.enabledCalled_) {
      c.enabledCalled_ = false;
      NoteEnabled(c, false);
      c.OnDisable();
    }
    routines_.StopAll(&c);
  }
}

// Queues the object for the end of the frame, so it stays usable until then. The flag keeps a
// second request from queuing it twice.
void World::Destroy(GameObject* object) {
  if (!object || object->destroyQueued_) return;
  object->destroyQueued_ = true;
  destroyQueue_.emplace_back(object);
}

void World::Destroy(Component* component) {
  if (!component || component->destroyQueued_) return;
  component->destroyQueued_ = true;
  componentDestroyQueue_.emplace_back(component);
}

void World::DestroyTreeHooks(GameObject& object) {
  // Disable first (the whole subtree), then destroy hooks, so OnDestroy sees siblings already disabled.
  struct Disable {
    World& w;
    void operator()(GameObject& o) {
      for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        // Set before OnDisable, so that a hook cannot bring the component back: ActivateComponent
        // refuses destroyed ones.
        c.destroyed_ = true;
        if (c.enabledCalled_) {
          c.enabledCalled_ = false;
          w.NoteEnabled(c, false);
          c.OnDisable();
        }
        w.routines_.StopAll(&c);
      }
      auto& ch = o.GetTransform().ChildrenStorage();
      for (size_t i = 0; i < ch.size(); ++i) (*this)(*ch[i]);
    }
  };
  struct Hooks {
    World& w;
    void operator()(GameObject& o) {
      for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        // A component whose OnCreate did not run gets no OnDestroy. Clearing the flag first keeps
        // a nested teardown from calling the hook twice.
        if (c.created_) {
          c.created_ = false;
          c.OnDestroy();
        }
        // Stopped a second time because hooks run since the first pass may have started new
        // routines.
        w.routines_.StopAll(&c);
      }
      auto& ch = o.GetTransform().ChildrenStorage();
      for (size_t i = 0; i < ch.size(); ++i) (*this)(*ch[i]);
    }
  };
  Disable{*this}(object);
  Hooks{*this}(object);
}

// Must run before the tree is freed: the update list and the enabled lists hold plain pointers to
// its components.
void World::UnregisterTree(GameObject& object) {
  for (auto& c : object.components_) UnregisterComponent(*c);
  for (auto& child : object.GetTransform().ChildrenStorage()) UnregisterTree(*child);
}

// Takes the object out of its parent's children or the roots and hands ownership to the caller;
// null if it is not in that list.
std::unique_ptr<GameObject> World::Detach(GameObject& object) {
  Transform* parent = object.GetTransform().Parent();
  auto& list = parent ? parent->ChildrenStorage() : roots_;
  // From the back: scene unloads and teardown destroy newest first, which keeps them linear.
  auto rit = std::find_if(list.rbegin(), list.rend(), [&](const auto& p) { return p.get() == &object; });
  if (rit == list.rend()) return nullptr;
  // A reverse iterator's base lies one past its element, so stepping on once before taking the
  // base gives the forward iterator to the same element.
  auto it = std::next(rit).base();
  std::unique_ptr<GameObject> owned = std::move(*it);
  list.erase(it);
  if (parent) parent->MarkSubtreeChanged();  // its children by index
  return owned;
}

// Runs the hooks, unregisters the components, then unlinks and frees the tree. Objects of another
// world, or of none, are left alone.
void World::DestroyImmediate(GameObject* object) {
  if (!object || !object->IsAlive() || object->world_ != this) return;
  Ref<GameObject> guard(object);
  DestroyTreeHooks(*object);
  if (!guard) return;  // a hook destroyed it already
  UnregisterTree(*object);
  std::unique_ptr<GameObject> owned = Detach(*object);
  owned.reset();
}

void World::DestroyImmediate(Component* component) {
  if (!component || !component->IsAlive() || component->destroyed_) return;
  // Notices when a hook frees this component, after which the pointer must not be touched.
  Ref<Component> guard(component);
  component->destroyed_ = true;
  if (component->enabledCalled_) {
    component->enabledCalled_ = false;
    NoteEnabled(*component, false);
    component->OnDisable();
  }
  if (component->created_) {
    component->created_ = false;
    component->OnDestroy();
  }
  if (!guard) return;
  routines_.StopAll(component);
  UnregisterComponent(*component);
  GameObject* owner = component->owner_;
  auto& list = owner->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == component; });
  if (it != list.end()) {
    // Moved out first, so the component is already gone from its owner's list when its destructor
    // runs at the end of this block.
    std::unique_ptr<Component> owned = std::move(*it);
    list.erase(it);
  }
}

void World::MarkPersistent(GameObject* object) {
  if (!object) return;
  // The mark goes on the root because a scene load looks only at roots; the whole tree around the
  // object therefore survives.
  object->GetTransform().Root()->Owner().persistent_ = true;
}

// ---------------------------------------------------------------- enabled lists

World::EnabledList& World::MakeEnabledList(std::type_index type, bool (*matches)(const Component&)) {
  EnabledList& list = enabledLists_.emplace_back(EnabledList{type, matches, {}});
  struct Walk {
    EnabledList& list;
    void operator()(GameObject& o) {
      for (auto& c : o.components_) {
        if (c->enabledCalled_ && list.matches(*c)) {
          list.items.push_back(c.get());
          c->listed_ = true;
        }
      }
      for (auto& child : o.GetTransform().ChildrenStorage()) (*this)(*child);
    }
  };
  for (auto& r : roots_) Walk{list}(*r);
  return list;
}

// Keeps three records in step with a component's enabled state: its tick bit, its place in the
// start queue and the enabled lists.
void World::NoteEnabled(Component& c, bool enabled) {
  SetTickBit(c, kTickEnabled, enabled);
  if (enabled && c.startParked_) {
    c.startParked_ = false;
    pendingStart_.emplace_back(&c);
  }
  if (enabledLists_.empty()) return;
  if (!enabled) {
    Unlist(c);
    return;
  }
  for (EnabledList& l : enabledLists_) {
    if (!l.matches(c)) continue;
    // Only a disabled component becomes enabled, and disabling unlists it: it cannot be listed yet.
    l.items.push_back(&c);
    c.listed_ = true;
  }
}

void World::Unlist(Component& c) {
  if (!c.listed_) return;
  c.listed_ = false;
  // One component can match several lists, so each is searched. Erasing keeps the order of the
  // others.
  for (EnabledList& l : enabledLists_) {
    auto it = std::find(l.items.begin(), l.items.end(), &c);
    if (it != l.items.end()) l.items.erase(it);
  }
}

namespace {
// Sibling indices from the list of roots down to the object.
std::vector<size_t> ScenePath(const GameObject& o) {
  std::vector<size_t> path;
  for (const Transform* t = &o.GetTransform(); t; t = t->Parent()) path.push_back(t->SiblingIndex());
  std::reverse(path.begin(), path.end());
  return path;
}

size_t ComponentIndex(const Component& c) {
  const auto& list = c.Owner()->Components();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == &c) return i;
  return list.size();
}
}  // namespace

// Components of one object compare by their place on it, others by their path of sibling indices:
// {1, 2} comes before {1, 2, 0}, which comes before {1, 3}.
bool World::PrecedesInScene(const Component& a, const Component& b) {
  if (a.Owner() == b.Owner()) return ComponentIndex(a) < ComponentIndex(b);
  const std::vector<size_t> pa = ScenePath(*a.Owner()), pb = ScenePath(*b.Owner());
  // A parent's path is a prefix of its children's: shorter first, which puts parents first.
  return pa < pb;
}

GameObject* World::FindWithTag(std::string_view tag) const {
  auto all = FindAllWithTag(tag);
  return all.empty() ? nullptr : all.front();
}

// Walks depth first, parents before children. An inactive object hides its whole subtree, even
// children that are switched on themselves.
std::vector<GameObject*> World::FindAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  struct Walk {
    std::string_view tag;
    std::vector<GameObject*>& out;
    void operator()(GameObject& o) {
      if (!o.ActiveInHierarchy()) return;
      if (o.Tag() == tag) out.push_back(&o);
      for (auto& c : o.GetTransform().ChildrenStorage()) (*this)(*c);
    }
  };
  for (const auto& r : roots_) Walk{tag, out}(*r);
  return out;
}

// For "/A/B" the leading slash is dropped, "A" is matched against the roots and "B" is looked up
// below. If several roots are named "A", the search goes on until one has the rest of the path.
GameObject* World::FindByPath(std::string_view path) const {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  const size_t slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (const auto& r : roots_) {
    if (r->Name() != head) continue;
    if (slash == std::string_view::npos) return r.get();
    if (Transform* t = r->GetTransform().Find(path.substr(slash + 1))) return &t->Owner();
  }
  return nullptr;
}

// ---------------------------------------------------------------- scenes

void World::RegisterScene(const std::string& name, SceneBuilder builder) { scenes_[name] = std::move(builder); }

bool World::HasScene(const std::string& name) const { return scenes_.count(name) > 0; }

// Only notes the name; the load happens near the end of a Step. A later request before then
// replaces this one.
bool World::LoadScene(const std::string& name) {
  if (!HasScene(name)) {
    Log::Error("Scene '" + name + "' is not known");
    return false;
  }
  pendingScene_ = name;
  return true;
}

// Tears down the current scene before returning, so pointers to its objects that are not
// persistent are invalid afterwards.
bool World::LoadSceneNow(const std::string& name) {
  if (!HasScene(name)) {
    Log::Error("Scene '" + name + "' is not known");
    return false;
  }
  pendingScene_ = name;
  ProcessSceneLoad();
  return true;
}

void World::ProcessSceneLoad() {
  if (pendingScene_.empty()) return;
  // Taken out before any hook or builder runs, so a LoadScene call made by one of them stands as
  // the next request.
  const std::string name = std::exchange(pendingScene_, {});
  // References instead of pointers: destroying one root changes the list of roots, and its hooks
  // may destroy another that is waiting here.
  std::vector<Ref<GameObject>> doomed;
  for (const auto& r : roots_)
    if (!r->persistent_) doomed.emplace_back(r.get());
  for (auto it = doomed.rbegin(); it != doomed.rend(); ++it)
    if (GameObject* o = it->Get()) DestroyImmediate(o);
  time_.sceneLoadTime = time_.time;
  activeScene_ = name;
  // Systems hear of the load after the old objects are gone and before the builder makes new ones.
  ForEachSystem(&WorldSystem::SceneLoaded);
  auto it = scenes_.find(name);
  if (it != scenes_.end()) it->second(*this);
}

// ---------------------------------------------------------------- frame

void World::RunStarts() {
  if (pendingStart_.empty()) return;
  std::vector<Ref<Component>> pending;
  // Swapped out so that components registered by an OnStart go to a fresh queue and do not disturb
  // this loop.
  pending.swap(pendingStart_);
  std::vector<Ref<Component>> keep;
  for (auto& ref : pending) {
    Component* c = ref.Get();
    if (!c || c->started_ || c->destroyed_) continue;
    // A component added during frame 12 waits for frame 13. One added between the two also carries
    // 12, so it starts in 13 as well.
    if (c->frameAdded_ >= time_.frameCount) {
      keep.push_back(ref);
      continue;
    }
    if (!c->IsActiveAndEnabled() || !c->created_) {
      // Its OnEnable puts it back; until then no frame looks at it again.
      c->startParked_ = true;
      continue;
    }
    c->started_ = true;
    SetTickBit(*c, kTickStarted, true);
    c->OnStart();
  }
  // Starts may have queued new components meanwhile; they stay behind the kept ones.
  keep.insert(keep.end(), pendingStart_.begin(), pendingStart_.end());
  pendingStart_.swap(keep);
}

void World::StopTicking(const Component& c, uint8_t what) {
  // An unregistered component has slot -1, which as an unsigned value is larger than the array, so
  // the call is ignored.
  if (c.updateSlot_ < tickFlags_.size()) tickFlags_[c.updateSlot_] &= static_cast<uint8_t>(~what);
}

void World::SetTickBit(const Component& c, uint8_t bit, bool on) {
  if (c.updateSlot_ >= tickFlags_.size()) return;
  uint8_t& flags = tickFlags_[c.updateSlot_];
  flags = on ? static_cast<uint8_t>(flags | bit) : static_cast<uint8_t>(flags & ~bit);
}

void World::RunUpdates(bool late) {
  const uint8_t want = (late ? kTickLateUpdate : kTickUpdate) | kTickEnabled | kTickStarted;
  // Fixed at the start: components added by a hook during the pass lie beyond it and are not
  // visited.
  const size_t n = updateList_.size();
  // Eight slots at a time past runs where none wants the call: most of a big scene is switched off or idle.
  constexpr uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
  // Repeats the wanted bits in each of eight bytes: a want of 0x0D, for example, gives
  // 0x0D0D0D0D0D0D0D0D.
  const uint64_t wantAll = kOnes * want;
  for (size_t i = 0; i < n; ++i) {
    if (i + 8 <= n) {
      uint64_t flags;
      std::memcpy(&flags, tickFlags_.data() + i, sizeof flags);
      const uint64_t miss = (flags & wantAll) ^ wantAll;  // a zero byte where a slot wants it
      // Tells whether any byte of miss is zero. A zero byte less one becomes FF and keeps its high
      // bit, while 04 becomes 03 and does not. Borrows can blur which byte it was, so only the yes
      // or no is used.
      if (!((miss - kOnes) & ~miss & kHighs)) {
        // Seven here and one from the loop make eight.
        i += 7;
        continue;
      }
    }
    // Read afresh for each slot, since a hook called earlier in this pass may have disabled or
    // removed this component.
    if ((tickFlags_[i] & want) != want) continue;
    Component* c = updateList_[i];
    if (!c || !c->started_ || !c->enabledCalled_ || c->destroyed_) continue;
    if (late) {
      c->OnLateUpdate();
    } else {
      c->OnUpdate();
    }
  }
}

// Closes the gaps and keeps the order: slots A, empty, C become A, C, and C is told it now has
// slot 1. It must not run during an update pass, whose index would then point at other components.
void World::CompactUpdateList() {
  if (updateHoles_ == 0) return;
  size_t w = 0;
  for (size_t r = 0; r < updateList_.size(); ++r) {
    if (Component* c = updateList_[r]) {
      c->updateSlot_ = w;
      tickFlags_[w] = tickFlags_[r];
      updateList_[w++] = c;
    }
  }
  updateList_.resize(w);
  tickFlags_.resize(w);
  updateHoles_ = 0;
}

void World::ProcessDestroyQueue() {
  // Destroying can queue more (an OnDestroy that destroys another object); loop until quiet.
  for (int guard = 0; guard < 16 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty()); ++guard) {
    // The queue is emptied before its entries are handled, so hooks add to a new one. The
    // references turn null for anything already destroyed along the way.
    auto components = std::exchange(componentDestroyQueue_, {});
    for (auto& ref : components)
      if (Component* c = ref.Get()) DestroyImmediate(c);
    auto objects = std::exchange(destroyQueue_, {});
    for (auto& ref : objects)
      if (GameObject* o = ref.Get()) DestroyImmediate(o);
  }
}

// By index: a phase may add a system (one made on first use), which moves the list.
void World::ForEachSystem(void (WorldSystem::*phase)(World&)) {
  for (size_t i = 0; i < systems_.size(); ++i) (systems_[i].second.get()->*phase)(*this);
}

// The world time at which the next frame is due. The present time means at once, and infinity
// means nothing has asked for one.
double World::NextFrameWanted() const {
  // Components made since the last frame's starts (a scene just loaded) start only in a frame, and a scene
  // asked for loads only at one's end: neither may wait for input or the idle heartbeat.
  if (!pendingStart_.empty() || !pendingScene_.empty()) return time_.time;
  return std::min(frameWanted_, routines_.NextWake());
}

void World::Step(float deltaTime) {
  // Cleared at the start, so that requests made during this frame decide when the next is due.
  frameWanted_ = std::numeric_limits<double>::infinity();
  time_.deltaTime = deltaTime;
  time_.time += static_cast<double>(deltaTime);
  // Counted up before RunStarts, which compares it with the frame a component was added in.
  ++time_.frameCount;

  ForEachSystem(&WorldSystem::BeforeUpdate);
  RunStarts();
  RunUpdates(false);
  routines_.ResumeFrame();
  ForEachSystem(&WorldSystem::Update);
  RunUpdates(true);
  ForEachSystem(&WorldSystem::LateUpdate);
  ForEachSystem(&WorldSystem::Render);
  routines_.ResumeEndOfFrame();
  // Destruction waits until rendering and the end-of-frame routines are done. Compaction follows
  // so that it closes the gaps destruction leaves, and a new scene is loaded before EndFrame,
  // which therefore already sees it.
  ProcessDestroyQueue();
  CompactUpdateList();
  ProcessSceneLoad();
  ForEachSystem(&WorldSystem::EndFrame);
}

void World::SendPause(bool paused) {
  // The targets are gathered first because a pause hook may add components or destroy some that
  // are still to be told.
  std::vector<Ref<Component>> targets;
  targets.reserve(updateList_.size());
  for (Component* c : updateList_)
    if (c && c->IsActiveAndEnabled()) targets.emplace_back(c);
  for (auto& ref : targets)
    if (Component* c = ref.Get()) c->OnPause(paused);
}

}  // namespace engine
