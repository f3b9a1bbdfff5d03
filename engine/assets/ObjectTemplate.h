#pragma once
// A ready-made object tree outside any world; World::Instantiate(*tmpl->Root()) makes live copies.
#include <memory>

#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"

namespace engine {

class ObjectTemplate : public Asset {
 public:
  ObjectTemplate() = default;
  explicit ObjectTemplate(std::unique_ptr<GameObject> rootObject) : root_(std::move(rootObject)) {}
  const GameObject* Root() const { return root_.get(); }
  GameObject* Root() { return root_.get(); }

 private:
  std::unique_ptr<GameObject> root_;
};

}  // namespace engine
