#pragma once
// What the panel manager asks of the gallery screen: hide it under a full panel, show it again after.
namespace Vantora {

class IMenuUI {
 public:
  virtual ~IMenuUI() = default;
  virtual void Show() = 0;
  virtual void Hide() = 0;
};

}  // namespace Vantora
