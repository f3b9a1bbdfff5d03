#pragma once
// The pack download dialog's opening call, implemented by its panel component.
#include <string>

#include "game/ui/panels/BasePanel.h"

namespace Vantora {

class IDownloadPanel {
 public:
  virtual ~IDownloadPanel() = default;
  virtual void Init(const std::string& packUID, BasePanel::CloseCallback OnCloseCallback) = 0;
};

}  // namespace Vantora
