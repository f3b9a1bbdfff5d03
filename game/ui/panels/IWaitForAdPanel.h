#pragma once
// The wait-for-ad box's opening call, implemented by its panel component.
#include "engine/core/Event.h"
#include "game/ui/panels/BasePanel.h"

namespace Vantora {

class IWaitForAdPanel {
 public:
  virtual ~IWaitForAdPanel() = default;
  virtual void Init(engine::Action CloseCallback, BasePanel::CloseCallback OnCloseCallback) = 0;
};

}  // namespace Vantora
