/*
 * Two reflected components, one a bare counter and one with scalar, text, list, reference and
 * asset fields, plus the function that makes both known by type.
 */
#pragma once
// Small component types the asset tests build templates and scenes from.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine::assets_test {

class Marker : public Component {
 public:
  int count = 0;
  REFLECT(Marker, count)
};

class Holder : public Component {
 public:
  float speed = 1.f;
  std::string label;
  std::vector<Vec3> points;
  Ref<GameObject> target;
  Ref<Marker> marker;
  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<Material> material;
  REFLECT(Holder, speed, label, points, target, marker, mesh, material)
};

// Fixtures call this from SetUp, so it runs again for each test in one process and registering a
// type twice has to be harmless.
inline void RegisterTestComponents() {
  ComponentRegistry::Get().Register<Marker>();
  ComponentRegistry::Get().Register<Holder>();
}

}  // namespace engine::assets_test
