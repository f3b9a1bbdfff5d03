/*
 * Draws the world's cameras into their targets and tells components when their renderer comes into
 * or leaves view. Renderers register into parallel arrays that share one index; plain mesh
 * renderers also own a span of packed world-space vertices, rewritten only when their mesh or
 * placement changes. For each camera, a walk over these arrays culls by layer and frustum, groups
 * what is left by material and hands the groups to the batcher in render queue order. In on-demand
 * mode, Render first hashes the scene and the overlay and skips the frame when both match the last
 * one. Visibility callbacks run last, after the drawing is finished.
 */
#include "engine/render/RenderSystem.h"

#include "engine/render/GlApi.h"

#include <algorithm>
#include <array>
#include <typeinfo>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/FrameHash.h"
#include "engine/render/GlContextState.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderOverlay.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/render/WorldPositions.h"

namespace engine {

namespace {

// The largest size_t, which no index into the registry can reach.
constexpr size_t kUnregistered = static_cast<size_t>(-1);
// Per registered renderer: drawn by some camera this frame, and the visibility last delivered.
constexpr uint8_t kSeen = 1, kVisible = 2;

// A frustum plane with its normal's absolute value kept: every renderer is tested against all six.
struct Plane {
  Vec3 normal;
  float offset;
  Vec3 absNormal;
};
using Planes = std::array<Plane, 6>;

// Builds the planes from sums and differences of the matrix's rows; row() gathers them because
// Mat4 is indexed by column first. A point is inside a plane when dot(normal, point) + offset is
// at least 0. The normals are not scaled to length 1, which is fine while only the sign is used.
Planes FrustumPlanes(const Mat4& m) {
  auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  const Vec4 raw[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  Planes planes;
  for (size_t i = 0; i < 6; ++i) planes[i] = {Vec3(raw[i]), raw[i].w, glm::abs(Vec3(raw[i]))};
  return planes;
}

// Tests the box corner that lies furthest along each plane's normal; the box is out once that
// corner is behind one plane. With normal (1, 0, 0) and offset 1, a centre at x = -1.5 passes with
// extent 0.6 (0.1) and fails with 0.4 (-0.1). A box near a frustum corner may pass though it is
// outside, which costs a draw but loses nothing.
bool Intersects(const Planes& planes, const Bounds& b) {
  for (const Plane& p : planes)
    if (glm::dot(p.normal, b.center) + p.offset + glm::dot(b.extents, p.absNormal) < 0) return false;
  return true;
}

// How far ahead of the walk the objects an entry reads are requested from memory: a renderer's object,
// transform, filter and mesh lie apart on the heap, and waiting for each in turn is most of the walk.
constexpr size_t kPrefetchAhead = 16;

// Every cache line of [p, p + bytes).
void PrefetchBytes(const void* p, size_t bytes) {
  // Rounds down to a 64-byte line: 40 bytes at address 100 end at 139, so the lines at 64 and 128
  // are requested.
  const auto first = reinterpret_cast<uintptr_t>(p) & ~uintptr_t{63};
  const auto last = reinterpret_cast<uintptr_t>(p) + bytes - 1;
  for (uintptr_t line = first; line <= last; line += 64) __builtin_prefetch(reinterpret_cast<const void*>(line));
}

}  // namespace

RenderSystem::RenderSystem(int screenSamples)
    : screen_(540, 960, 24, screenSamples),
      defaultMaterial_(Material::Create("Unlit/VertexColor", "Default")),
      generation_(GlContextState::Current()) {
  screen_.name = "Screen";
}

// Cameras and renderers may outlive the system, so their links back to it are cut here. GL objects
// are released only while the context they were last used with is still current; in another
// context the same ids could belong to something else.
RenderSystem::~RenderSystem() {
  for (Camera* c : cameras_) c->registered_ = false;
  for (Renderer* r : renderers_) {
    r->system_ = nullptr;
    r->registryIndex_ = kUnregistered;
  }
  if (generation_ != 0 && generation_ == GlContextState::Current()) batcher_.ReleaseGl();
}

// Adds one element to each parallel array, so the same index finds a renderer's entry, visibility,
// filter and mesh. Registering twice does nothing. The filter and mesh stay empty until RepackMesh
// first looks them up.
void RenderSystem::Register(Renderer& r) {
  if (r.registryIndex_ != kUnregistered) return;
  r.system_ = this;
  r.registryIndex_ = renderers_.size();
  renderers_.push_back(&r);
  visibility_.push_back(r.visible_ ? kVisible : 0);
  Entry e;
  e.renderer = &r;
  e.owner = r.Owner();
  // Exactly a MeshRenderer: a subclass may draw something else through its own Geometry().
  e.packed = typeid(r) == typeid(MeshRenderer);
  const Transform& t = e.owner->GetTransform();
  // Taken here because ResolvePoses returns early while the store's membership is unchanged and
  // would not visit this new entry.
  if (t.Poses() && t.Poses() == poses_) e.pose = t.PoseIndex();
  entries_.push_back(e);
  filters_.emplace_back();
  meshes_.emplace_back();
}

// Fills the gap with the last element of each array, so removal takes constant time but changes
// the order. A new parallel array needs the same step here.
void RenderSystem::Unregister(Renderer& r) {
  if (r.system_ != this || r.registryIndex_ == kUnregistered) return;
  const size_t i = r.registryIndex_;
  renderers_[i] = renderers_.back();
  // When r is itself the last element this writes r's own index, so r is marked unregistered only
  // further down.
  renderers_[i]->registryIndex_ = i;
  renderers_.pop_back();
  visibility_[i] = visibility_.back();
  visibility_.pop_back();
  // Read before the entry is overwritten: its span stays in the packed arrays as garbage until
  // CompactPacked.
  packedGarbage_ += entries_[i].count;
  entries_[i] = entries_.back();
  entries_.pop_back();
  filters_[i] = std::move(filters_.back());
  filters_.pop_back();
  meshes_[i] = std::move(meshes_.back());
  meshes_.pop_back();
  r.registryIndex_ = kUnregistered;
  r.system_ = nullptr;
  // A renderer that leaves while visible reports it at once, as DeliverVisibility will no longer
  // find it. Nothing is reported for an object queued for destruction.
  if (r.visible_) {
    r.visible_ = false;
    if (GameObject* o = r.Owner(); o && !o->IsDestroyQueued()) {
      for (const auto& c : o->Components())
        if (!c->IsDestroyed()) c->OnBecameInvisible();
    }
  }
}

void RenderSystem::RegisterCamera(Camera& c) {
  if (c.registered_) return;
  c.registered_ = true;
  cameras_.push_back(&c);
}

void RenderSystem::UnregisterCamera(Camera& c) {
  if (!c.registered_) return;
  c.registered_ = false;
  // Erasing, unlike the swap used for renderers, keeps the registration order, which decides
  // between cameras of equal depth.
  cameras_.erase(std::find(cameras_.begin(), cameras_.end(), &c));
}

// Renderers and cameras enabled before this system existed join on the first frame.
void RenderSystem::ScanWorld(World& world) {
  scanned_ = true;
  for (Renderer* r : world.FindObjectsOfType<Renderer>())
    if (r->IsActiveAndEnabled()) Register(*r);
  for (Camera* c : world.FindObjectsOfType<Camera>())
    if (c->IsActiveAndEnabled()) RegisterCamera(*c);
}

const PoseStore* RenderSystem::ResolvePoses(World& world) {
  const PoseStore* poses = world.GetSystem<PoseStore>();
  // Pose indices hold until the store's membership changes, so most calls can end here.
  if (poses == poses_ && (!poses || poses->Membership() == posesMembership_)) return poses;
  poses_ = poses;
  posesMembership_ = poses ? poses->Membership() : 0;
  for (Entry& e : entries_) {
    const Transform& t = e.owner->GetTransform();
    const uint32_t pose = poses && t.Poses() == poses ? t.PoseIndex() : kNoPose;
    if (pose == e.pose) continue;
    e.pose = pose;
    e.transformVersion = static_cast<uint64_t>(-1);  // the next refresh places it again
  }
  return poses;
}

// Brings the entry's span up to date with its filter's mesh and returns false when there is no
// mesh. A mesh without vertices or indices still returns true; the entry's drawable flag says
// whether to draw it. World positions are not written here but by RefreshPacked.
bool RenderSystem::RepackMesh(size_t index) {
  Entry& e = entries_[index];
  MeshFilter* filter = filters_[index].Get();
  if (!filter) {
    filter = e.renderer->GetComponent<MeshFilter>();
    // Caches the filter with its life token and the address of its mesh field, so the walk can
    // prefetch both without reading the filter.
    filters_[index] = filter ? FilterHandle{filter, filter->LifeToken(), &filter->mesh} : FilterHandle{};
  }
  const Mesh* mesh = filter ? filter->mesh.get() : nullptr;
  if (!mesh) {
    if (e.mesh) {
      meshes_[index].reset();
      e.mesh = nullptr;
      packedGarbage_ += e.count;
      e.count = 0;
      e.drawable = false;
    }
    return false;
  }
  const uint64_t meshVersion = mesh->Version();
  if (mesh == e.mesh && meshVersion == e.meshVersion) return true;
  if (mesh != e.mesh) {
    meshes_[index] = filter->mesh;
    e.mesh = mesh;
  }
  const size_t n = mesh->VertexCount();
  // A mesh going from 36 to 24 vertices leaves 36 as garbage and gets 24 new ones at the end. With
  // an equal count the span is reused in place.
  if (n != e.count) {
    // A new span at the end; the old one waits for the next compaction.
    packedGarbage_ += e.count;
    e.first = static_cast<uint32_t>(packedVertices_.size());
    e.count = static_cast<uint32_t>(n);
    packedVertices_.resize(packedVertices_.size() + n);
    // The three packed arrays keep the same length, as e.first indexes all of them.
    packedUVs_.resize(packedVertices_.size());
    packedLocals_.resize(packedVertices_.size());
  }
  const auto& positions = mesh->Vertices();
  const auto& colors = mesh->Colors32();
  const auto& uvs = mesh->UVs();
  const bool hasColors = colors.size() == n, hasUVs = uvs.size() == n;
  CompactVertex* out = packedVertices_.data() + e.first;
  Vec2* outUV = packedUVs_.data() + e.first;
  // The untransformed positions are kept so that a later move can place the vertices again without
  // reading the mesh.
  std::copy(positions.begin(), positions.end(), packedLocals_.begin() + e.first);
  for (size_t i = 0; i < n; ++i) {
    out[i].color = hasColors ? colors[i] : Color32{};
    outUV[i] = hasUVs ? uvs[i] : Vec2(0);
  }
  const auto& indices = mesh->Triangles();
  // True when the indices simply count 0, 1, 2 up to n - 1, so the vertices can be drawn in order
  // without an index list. Two separate triangles with 6 vertices can qualify; a quad of 4
  // vertices and 6 indices cannot.
  e.sequential = indices.size() == n;
  for (size_t i = 0; e.sequential && i < indices.size(); ++i) e.sequential = indices[i] == i;
  e.meshVersion = meshVersion;
  e.drawable = n > 0 && !indices.empty();
  e.transformVersion = static_cast<uint64_t>(-1);  // placed again below
  return true;
}

// Inlined into the walk: for thousands of moving pieces this is the whole per-piece work.
[[gnu::always_inline]] inline bool RenderSystem::RefreshPacked(size_t index, const PoseStore::Pose* pose) {
  Entry& e = entries_[index];
  const MeshFilter* filter = filters_[index].Get();
  const Mesh* mesh = filter ? filter->mesh.get() : nullptr;
  // A moved object's mesh is as it was: only its version is read, not its size or contents.
  if (!mesh || mesh != e.mesh || mesh->Version() != e.meshVersion) {
    if (!RepackMesh(index)) return false;
  }
  // An equal version means the packed positions and bounds still hold, and nothing is transformed.
  // RepackMesh sets the stored version to -1, so a changed mesh gets past this test even if the
  // object stood still.
  const uint64_t transformVersion = pose ? pose->version : e.owner->GetTransform().Version();
  if (transformVersion == e.transformVersion) return e.drawable;
  e.transformVersion = transformVersion;
  const size_t n = e.count;
  if (n == 0) return e.drawable;
  if (pose) {
    // Straight from the packed placement: the transform's own cache stays untouched.
    const Mat4 m = ComposeLocalToWorld(pose->parent ? &pose->parent->LocalToWorld() : nullptr, pose->position,
                                       pose->rotation, pose->scale);
    TransformPositions(m, packedLocals_.data() + e.first, n, packedVertices_.data() + e.first, e.bounds);
  } else {
    TransformPositions(e.owner->GetTransform().LocalToWorld(), packedLocals_.data() + e.first, n,
                       packedVertices_.data() + e.first, e.bounds);
  }
  return e.drawable;
}

// Rewrites the packed vertices in entry order once more than half of them are left over from removed
// renderers or resized meshes, which also keeps the walk's reads in one direction.
void RenderSystem::CompactPacked() {
  // Small leftovers are not worth a copy: 4000 unused of 5000 vertices stay, while 5000 unused of
  // 10000 are compacted.
  if (packedGarbage_ < 4096 || packedGarbage_ * 2 < packedVertices_.size()) return;
  std::vector<CompactVertex> vertices;
  std::vector<Vec2> uvs;
  std::vector<Vec3> locals;
  vertices.reserve(packedVertices_.size() - packedGarbage_);
  uvs.reserve(vertices.capacity());
  locals.reserve(vertices.capacity());
  for (Entry& e : entries_) {
    const auto from = static_cast<std::ptrdiff_t>(e.first), to = from + static_cast<std::ptrdiff_t>(e.count);
    // The old range was read just above, so the entry can now point at its new place. Spans that
    // no entry refers to are not copied, which is what frees them.
    e.first = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), packedVertices_.begin() + from, packedVertices_.begin() + to);
    uvs.insert(uvs.end(), packedUVs_.begin() + from, packedUVs_.begin() + to);
    locals.insert(locals.end(), packedLocals_.begin() + from, packedLocals_.begin() + to);
  }
  packedVertices_ = std::move(vertices);
  packedUVs_ = std::move(uvs);
  packedLocals_ = std::move(locals);
  packedGarbage_ = 0;
}

void RenderSystem::SetSuspended(bool suspended) {
  suspended_ = suspended;
  // Forgets the last hash, so the first on-demand Render after resuming draws even if nothing
  // changed.
  if (suspended) hashValid_ = false;
}

// Sums up in one number what the cameras would draw. A new property that affects the picture must
// be added here, or changing it in on-demand mode will not cause a redraw.
uint64_t RenderSystem::HashScene(World& world) {
  FrameHash h;
  const ScreenInfo screen = Display::ScreenOf(world);
  // Width goes in the upper 32 bits and height in the lower; the casts to uint32_t stop a negative
  // height from spilling into the width.
  h.Add((static_cast<uint64_t>(static_cast<uint32_t>(screen.width)) << 32) | static_cast<uint32_t>(screen.height));
  for (Camera* c : cameras_) {
    h.Add(c);
    if (!c->IsActiveAndEnabled()) continue;
    // Placements by value, not by version: a component setting the same place every frame changes nothing.
    h.AddBytes(&c->GetTransform().LocalToWorld(), sizeof(Mat4));
    // The projection kind sits at bit 40 and the clear flags start at bit 32, above the culling
    // mask.
    h.Add((static_cast<uint64_t>(c->orthographic) << 40) | (static_cast<uint64_t>(c->clearFlags) << 32) |
          c->cullingMask);
    for (float f : {c->orthographicSize, c->fieldOfView, c->nearClipPlane, c->farClipPlane, c->depth,
                    c->backgroundColor.r, c->backgroundColor.g, c->backgroundColor.b, c->backgroundColor.a,
                    c->viewport.x, c->viewport.y, c->viewport.z, c->viewport.w})
      h.AddFloat(f);
    h.Add(c->TargetTexture().get());
  }
  const float time = world.GetTime().TimeSinceSceneLoad();
  const Material* lastMaterial = nullptr;
  const PoseStore* poses = ResolvePoses(world);
  const Transform* lastParent = nullptr;
  for (size_t i = 0; i < renderers_.size(); ++i) {
    const Entry& e = entries_[i];
    const PoseStore::Pose* pose = e.pose != kNoPose ? &poses->At(e.pose) : nullptr;
    h.Add(e.renderer);
    h.Add(static_cast<uint64_t>(static_cast<uint32_t>(pose ? pose->layer : e.owner->Layer())));
    const Material* m = e.renderer->sharedMaterial ? e.renderer->sharedMaterial.get() : defaultMaterial_.get();
    h.Add(m);
    // Neighbours often share a material, so its contents are hashed once per run, while its
    // address is added for each renderer. Values are hashed instead of the version, so setting a
    // parameter to what it already was does not force a redraw.
    if (m != lastMaterial) {
      lastMaterial = m;
      const Shader& shader = *m->GetShader();
      h.Add(&shader);
      h.Add(static_cast<uint64_t>(static_cast<uint32_t>(m->RenderQueue())));
      for (const auto& [name, value] : m->Values()) {
        if (const float* f = std::get_if<float>(&value)) {
          h.AddFloat(*f);
        } else if (const Vec4* v = std::get_if<Vec4>(&value)) {
          h.AddBytes(v, sizeof(Vec4));
        } else if (const auto* t = std::get_if<std::shared_ptr<Texture2D>>(&value)) {
          h.Add(t->get());
          // The address stays the same when a texture's pixels change; the content version shows
          // the change.
          if (*t) h.Add((*t)->ContentVersion());
        }
      }
      // Time goes in only when the shader says it animates with these values. Otherwise the
      // passing time alone would make each hash differ and no frame would be skipped.
      if (shader.animatesAt && shader.animatesAt(*m, time)) h.AddFloat(time);
    }
    if (e.packed) {
      if (pose) {
        // The placement as stored, and the world matrix of each run of pieces under one parent.
        h.AddBytes(&pose->rotation, sizeof(Quat));
        h.AddBytes(&pose->position, sizeof(Vec3));
        h.AddBytes(&pose->scale, sizeof(Vec3));
        h.Add(pose->parent);
        if (pose->parent && pose->parent != lastParent) h.AddBytes(&pose->parent->LocalToWorld(), sizeof(Mat4));
        lastParent = pose->parent;
      } else {
        h.AddBytes(&e.owner->GetTransform().LocalToWorld(), sizeof(Mat4));
      }
      const MeshFilter* filter = filters_[i].Get();
      // The cached handle may be empty before the first walk, so the filter is looked up without
      // storing it.
      if (!filter) filter = e.renderer->GetComponent<MeshFilter>();
      const Mesh* mesh = filter ? filter->mesh.get() : nullptr;
      h.Add(mesh);
      if (mesh) h.Add(mesh->Version());
    } else {
      // Other renderers have no version to compare here, so their vertices and indices are hashed
      // in full.
      const WorldGeometry& g = e.renderer->Geometry();
      h.Add(static_cast<uint64_t>(g.vertices.size()));
      h.AddBytes(g.vertices.data(), g.vertices.size() * sizeof(BatchVertex));
      h.AddBytes(g.indices.data(), g.indices.size() * sizeof(uint32_t));
    }
  }
  return h.Value();
}

// Draws the whole screen at once, even while suspended or when nothing changed. The stored hashes
// are left as they are.
void RenderSystem::Redraw(World& world) {
  if (GlContextState::Current() == 0) return;
  Draw(world, std::nullopt);
  if (auto* overlay = world.GetSystem<RenderOverlay>()) overlay->FrameDrawn();
}

void RenderSystem::Render(World& world) {
  if (GlContextState::Current() == 0) return;
  drewLastFrame_ = false;
  if (suspended_) return;
  if (!scanned_) ScanWorld(world);
  RenderOverlay* overlay = world.GetSystem<RenderOverlay>();
  std::optional<glm::ivec4> area;
  if (onDemand_) {
    const uint64_t scene = HashScene(world);
    FrameHash h;
    if (overlay) overlay->HashContent(world, h);
    const uint64_t overlayHash = h.Value();
    // The stored hashes count only after an on-demand frame has set them; until then the scene is
    // treated as changed.
    const bool sceneSame = hashValid_ && scene == lastSceneHash_;
    if (sceneSame && overlayHash == lastOverlayHash_) return;
    // Only the interface changed: draw again only where it did.
    if (sceneSame && overlay) area = overlay->ChangedArea();
    lastSceneHash_ = scene;
    lastOverlayHash_ = overlayHash;
    hashValid_ = true;
  } else {
    // Hashes are not kept up in this mode, so switching back to on-demand starts with a full draw.
    hashValid_ = false;
  }
  Draw(world, area);
  if (overlay) overlay->FrameDrawn();
}

// Runs the cameras, then the overlay on top, then resolves the screen and delivers visibility. The
// overlay has to come before Resolve to be part of the finished frame.
void RenderSystem::Draw(World& world, const std::optional<glm::ivec4>& area) {
  generation_ = GlContextState::Current();
  if (!scanned_) ScanWorld(world);
  drewLastFrame_ = true;
  area_ = area;
  // Clears what was seen last frame but keeps kVisible, which DeliverVisibility compares with the
  // new result.
  for (uint8_t& v : visibility_) v &= static_cast<uint8_t>(~kSeen);
  stats_ = RenderStats{};
  const ScreenInfo screen = Display::ScreenOf(world);
  screen_.Resize(screen.width, screen.height);

  drawOrder_ = cameras_;
  // Lower depths draw first, so a higher one ends up on top where both draw to the same pixels.
  std::stable_sort(drawOrder_.begin(), drawOrder_.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  bool screenDrawn = false;
  // Drawing calls virtual Geometry() methods, which may run other code; the Refs let the loop
  // check that a camera still exists before using it.
  std::vector<Ref<Camera>> order(drawOrder_.begin(), drawOrder_.end());
  for (auto& ref : order) {
    Camera* c = ref.Get();
    if (!c || !c->IsActiveAndEnabled()) continue;
    RenderTexture* target = c->TargetTexture() ? c->TargetTexture().get() : &screen_;
    screenDrawn = screenDrawn || target == &screen_;
    RenderCamera(world, *c, target);
  }
  // Nothing draws to the screen: show black rather than a stale frame.
  if (!screenDrawn && screen_.BindForDrawing()) batcher_.ClearToBlack();
  if (auto* overlay = world.GetSystem<RenderOverlay>(); overlay && screen_.BindForDrawing()) {
    batcher_.SetViewport(screen_.Width(), screen_.Height());
    // Set only around the call, so a partial area cannot carry over into a later full draw.
    overlay->drawArea = area_;
    overlay->DrawOverlay(world, screen_, stats_);
    overlay->drawArea.reset();
  }
  area_.reset();
  screen_.Resolve();
  DeliverVisibility();
}

void RenderSystem::DeliverVisibility() {
  // From the dense flags: no renderer is touched unless its visibility changed.
  std::vector<Ref<Renderer>> changed;
  for (size_t i = 0; i < visibility_.size(); ++i) {
    const uint8_t v = visibility_[i];
    if (((v & kSeen) != 0) != ((v & kVisible) != 0)) changed.emplace_back(renderers_[i]);
  }
  // Changes were collected first because callbacks may register or remove renderers, which
  // reorders the arrays. Each one is therefore checked again before use.
  for (auto& ref : changed) {
    Renderer* r = ref.Get();
    if (!r) continue;
    r->visible_ = !r->visible_;
    const bool nowVisible = r->visible_;
    if (r->system_ == this && r->registryIndex_ != kUnregistered) {
      uint8_t& v = visibility_[r->registryIndex_];
      // The index is read afresh since an earlier callback may have moved the renderer. A newly
      // seen renderer goes from 1 (kSeen) to 3 (kSeen and kVisible), so the next frame finds no
      // change.
      v = static_cast<uint8_t>((v & kSeen) | (nowVisible ? kVisible : 0));
    }
    // Copied into Refs for the same reason: a callback may add or remove components of this
    // object.
    std::vector<Ref<Component>> targets;
    for (const auto& c : r->GetGameObject().Components()) targets.emplace_back(c.get());
    for (auto& t : targets) {
      if (Component* c = t.Get(); c && !c->IsDestroyed()) {
        if (nowVisible) {
          c->OnBecameVisible();
        } else {
          c->OnBecameInvisible();
        }
      }
    }
  }
}

// Draws one camera into the target, or into the screen when the target is null. It refreshes and
// culls the renderers, collects the visible ones into groups by material, then draws the groups in
// queue order.
void RenderSystem::RenderCamera(World& world, Camera& camera, RenderTexture* target) {
  if (GlContextState::Current() == 0) {
    Log::Error("Camera \"" + camera.Name() + "\" cannot render: no GL context");
    return;
  }
  generation_ = GlContextState::Current();
  if (!scanned_) ScanWorld(world);
  if (!target) target = &screen_;
  if (!target->BindForDrawing()) return;
  ++stats_.cameras;

  const Vec2 size(static_cast<float>(target->Width()), static_cast<float>(target->Height()));
  const Vec4 vp = camera.viewport;
  // The viewport is given in fractions of the target: on 540 pixels, x = 0.5 and width 0.5 become
  // 270 and 270. The minimum of 1 keeps the aspect below from dividing by zero.
  const GLint x = static_cast<GLint>(std::lround(vp.x * size.x));
  const GLint y = static_cast<GLint>(std::lround(vp.y * size.y));
  const GLsizei w = std::max<GLsizei>(1, static_cast<GLsizei>(std::lround(vp.z * size.x)));
  const GLsizei h = std::max<GLsizei>(1, static_cast<GLsizei>(std::lround(vp.w * size.y)));
  batcher_.BeginCamera({x, y, w, h}, target->Width(), target->Height(), target == &screen_ ? area_ : std::nullopt,
                       camera.clearFlags, camera.backgroundColor);

  const float aspect = static_cast<float>(w) / static_cast<float>(h);
  const Mat4 viewProj = camera.ProjectionMatrix(aspect) * camera.ViewMatrix();
  const Planes planes = FrustumPlanes(viewProj);

  // Groups are emptied, not freed, so their item lists keep their memory for the next camera.
  // Sequential starts true because each item added can only turn it off.
  for (Batch& g : groups_) {
    g.items.clear();
    g.vertexCount = 0;
    g.sequential = true;
  }
  groupOf_.clear();
  // Must run before the walk: the items gathered there store offsets into the packed arrays, which
  // compaction moves.
  CompactPacked();
  const PoseStore* poses = ResolvePoses(world);
  size_t used = 0;
  const Material* lastMaterial = nullptr;
  size_t lastGroup = 0;
  const size_t count = renderers_.size();
  for (size_t i = 0; i < count; ++i) {
    if (i + kPrefetchAhead < count) {
      const Entry& ahead = entries_[i + kPrefetchAhead];
      // Few lines each, as the fill buffers are few: the transform (its object's layer lies just before it)
      // unless posed, the renderer's material, the filter's life token and mesh, the mesh's version (its last
      // field). The poses are read in order, which the hardware fetches ahead by itself.
      if (ahead.pose == kNoPose) PrefetchBytes(&ahead.owner->GetTransform(), sizeof(Transform));
      __builtin_prefetch(&ahead.renderer->sharedMaterial);
      if (ahead.packed) {
        // Only addresses kept here: nothing is read from the objects before they are asked for.
        const FilterHandle& f = filters_[i + kPrefetchAhead];
        if (f.alive) {
          __builtin_prefetch(f.alive.get());
          __builtin_prefetch(f.meshField);
        }
        if (ahead.mesh) __builtin_prefetch(reinterpret_cast<const char*>(ahead.mesh) + sizeof(Mesh) - sizeof(uint64_t));
      }
    }
    Entry& e = entries_[i];
    const PoseStore::Pose* pose = e.pose != kNoPose ? &poses->At(e.pose) : nullptr;
    const int layer = pose ? pose->layer : e.owner->Layer();
    // The range check comes first because shifting by 32 or more is undefined. Layer 5 tests bit
    // 0x20 of the mask.
    if (layer < 0 || layer > 31 || !(camera.cullingMask & (1u << layer))) continue;
    const WorldGeometry* geom = nullptr;
    const Bounds* bounds = &e.bounds;
    if (e.packed) {
      // Comes before the frustum test, which needs the bounds this call updates through the
      // pointer above.
      if (!RefreshPacked(i, pose)) continue;
    } else {
      geom = &e.renderer->Geometry();
      if (geom->indices.empty()) continue;
      bounds = &geom->bounds;
    }
    if (!Intersects(planes, *bounds)) continue;
    // One camera seeing the renderer is enough; a later camera that culls it does not clear the
    // flag.
    visibility_[i] |= kSeen;
    Material* m = e.renderer->sharedMaterial ? e.renderer->sharedMaterial.get() : defaultMaterial_.get();
    // Neighbours mostly share a material (the pieces of one puzzle): skip the lookup for runs.
    if (m != lastMaterial) {
      // Maps a new material to the next free group and finds the existing one otherwise, so a
      // material that returns after others joins its earlier group.
      auto [it, inserted] = groupOf_.try_emplace(m, used);
      if (inserted) {
        if (used == groups_.size()) groups_.emplace_back();
        groups_[used].material = m;
        ++used;
      }
      lastMaterial = m;
      lastGroup = it->second;
    }
    Batch& group = groups_[lastGroup];
    // Other renderers keep their own geometry as an item. Packed ones join the previous item when
    // both need no index list and their spans touch: first 0, count 36 followed by first 36, count
    // 36 becomes one item of 72 vertices.
    if (geom) {
      group.items.push_back({geom});
    } else if (e.sequential && !group.items.empty() && !group.items.back().geometry && !group.items.back().indices &&
               group.items.back().first + group.items.back().count == e.first) {
      // Triangle soups packed one after another (a puzzle's pieces): one item for the whole run.
      group.items.back().count += e.count;
    } else {
      group.items.push_back({nullptr, e.first, e.count, e.sequential ? nullptr : &meshes_[i]->Triangles()});
    }
    group.vertexCount += geom ? geom->vertices.size() : e.count;
    group.sequential = group.sequential && (geom ? geom->sequential : e.sequential);
    ++stats_.renderersDrawn;
  }
  std::vector<size_t> order(used);
  for (size_t i = 0; i < used; ++i) order[i] = i;
  // Sorts indices rather than the groups themselves. Queue 2000 is drawn before 3000, and groups
  // with equal queues keep the order in which the walk met them.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return groups_[a].material->RenderQueue() < groups_[b].material->RenderQueue();
  });
  const float time = world.GetTime().TimeSinceSceneLoad();
  // The pointers are taken after the walk because RepackMesh may grow the arrays there and move
  // their memory. Items hold offsets, so they remain valid.
  const PackedVertices packed{packedVertices_.data(), packedUVs_.data()};
  for (size_t i = 0; i < order.size(); ++i) batcher_.Draw(groups_[order[i]], packed, viewProj, time, i, stats_);
  batcher_.EndCamera();
}

}  // namespace engine
