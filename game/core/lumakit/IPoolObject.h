#pragma once
namespace Lumakit {

// Optional interface of a component on a pooled copy: told when the copy is handed out and taken back.
class IPoolObject {
 public:
  virtual ~IPoolObject() = default;
  virtual void PoolBeginPlay() = 0;
  virtual void PoolEndPlay() = 0;
};

}  // namespace Lumakit
