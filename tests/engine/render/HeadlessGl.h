/*
 * Lets render tests draw through a real GL context and read the pixels back. A test fills its
 * world through the helpers, steps it and compares colours with a tolerance. If no host could be
 * opened the test is skipped before a world exists, so a derived SetUp must check world_ before it
 * uses a helper. The world is destroyed after each test, ahead of the host it is attached to.
 */
#pragma once
// A headless window and GL context shared by the tests of one suite, and a world attached to it per test.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/host/Host.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"

namespace engine::testing {

class HeadlessGlTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    HostOptions o;
    o.headless = true;
    o.width = 64;
    o.height = 96;
    // The fixture owns the released pointer until TearDownTestSuite deletes it. On failure it is
    // null and error_ supplies the skip message.
    host_ = Host::Open(o, &error_).release();
  }
  static void TearDownTestSuite() {
    delete host_;
    // Derived fixtures share this static, so a later suite must not find a dangling pointer.
    host_ = nullptr;
  }
  void SetUp() override {
    if (!host_) GTEST_SKIP() << "no headless GL ES 3 context here: " << error_;
    world_ = std::make_unique<World>();
    host_->Attach(*world_);
  }
  void TearDown() override { world_.reset(); }

  World& W() { return *world_; }
  RenderSystem& Renderer() { return *W().GetSystem<RenderSystem>(); }
  void SetScreen(int w, int h) { W().GetSystem<Display>()->screen = ScreenInfo{w, h, 1.f}; }

  // Camera at the origin looking along +Z.
  Camera& AddCamera(bool ortho, float size = 5.f, const Color& clear = Color::Black()) {
    GameObject* o = W().CreateObject("Camera");
    o->SetTag("MainCamera");
    auto* c = o->AddComponent<Camera>();
    c->orthographic = ortho;
    c->orthographicSize = size;
    c->backgroundColor = clear;
    c->nearClipPlane = 0.1f;
    c->farClipPlane = 100.f;
    return *c;
  }

  // One flat-coloured triangle object (local vertices) at `pos`.
  GameObject& AddTriangle(const Vec3& pos, const Color& color, float size = 1.f,
                          std::shared_ptr<Material> material = nullptr) {
    GameObject* o = W().CreateObject("Tri");
    o->GetTransform().SetLocalPosition(pos);
    auto mesh = std::make_shared<Mesh>("Tri");
    // The size is half the width and half the height: size 2 spans -2 to 2 both ways, and at y = 0
    // the triangle reaches 1 to each side.
    mesh->SetVertices({{-size, -size, 0}, {size, -size, 0}, {0, size, 0}});
    mesh->SetTriangles({0, 1, 2});
    mesh->SetColors({color, color, color});
    o->AddComponent<MeshFilter>()->mesh = mesh;
    o->AddComponent<MeshRenderer>()->sharedMaterial = std::move(material);
    return *o;
  }

  static Host* host_;
  static std::string error_;
  std::unique_ptr<World> world_;
};

inline Host* HeadlessGlTest::host_ = nullptr;
inline std::string HeadlessGlTest::error_;

// Colours compared per channel within a tolerance.
inline ::testing::AssertionResult Near(const Color32& got, const Color32& want, int tol = 3) {
  auto d = [](int a, int b) { return a > b ? a - b : b - a; };
  if (d(got.r, want.r) <= tol && d(got.g, want.g) <= tol && d(got.b, want.b) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << ") want ("
                                       << int(want.r) << "," << int(want.g) << "," << int(want.b) << ")";
}

}  // namespace engine::testing
