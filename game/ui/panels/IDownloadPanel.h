#pragma once
// The pack download dialog's opening call, implemented by its panel component.
#include <string>

#include "game/ui/panels/BasePanel.h"

namespace Vantora {

class IDownloadPanel {
 public:
  virtual ~IDownloadPanel() = default;
  virtual void Init(const std::string& packUID, BasePanel::CloseCallback OnCloseCallback) = 0;
  // The player said yes where the pack was offered: the dialog goes straight to the download instead of
  // asking again. A dialog that cannot keeps its question.
  virtual void StartDownload() {}
};

}  // namespace Vantora
