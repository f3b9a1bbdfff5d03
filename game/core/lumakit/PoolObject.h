#pragma once
// Marks a pooled copy: its pool, its slot, when it was last activated, and an optional lifetime after which
// it returns itself.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace Lumakit {

class PoolObject : public engine::Component {
 public:
  std::string PoolTag;
  int32_t PoolID = 0;
  float ActivationTime = 0;
  float Lifetime = -1;
  float Timer = 0;

  void Init(const std::string& tag, int32_t id) {
    PoolTag = tag;
    PoolID = id;
  }
  // "<tag> <id> Time: <activation time>"
  std::string ToString() const;

  void OnEnable() override;
  void OnUpdate() override;

  REFLECT(PoolObject, PoolTag, PoolID, ActivationTime, Lifetime, Timer)
};

}  // namespace Lumakit
