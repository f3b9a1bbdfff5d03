#pragma once
// Base of everything a weak handle (`Ref`) can point at: scene objects and components.
#include <memory>

namespace engine {

class Object {
 public:
  Object() : alive_(std::make_shared<bool>(true)) {}
  virtual ~Object() { *alive_ = false; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Shared with every Ref; reads false once the object is destroyed (or marked destroyed).
  const std::shared_ptr<bool>& LifeToken() const { return alive_; }
  bool IsAlive() const { return *alive_; }

 protected:
  // Destruction may be announced before the memory goes (deferred destroy): handles then read as absent.
  void MarkDead() { *alive_ = false; }

 private:
  std::shared_ptr<bool> alive_;
};

}  // namespace engine
