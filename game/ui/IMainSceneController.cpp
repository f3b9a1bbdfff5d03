/*
 * Casts whatever UIManager::MainScene holds to this interface, giving null without a manager or a
 * match.
 */
#include "game/ui/IMainSceneController.h"

#include "game/ui/UIManager.h"

namespace Vantora {

IMainSceneController* IMainSceneController::Current() {
  if (!UIManager::Exist()) return nullptr;
  return dynamic_cast<IMainSceneController*>(UIManager::Instance()->MainScene.Get());
}

}  // namespace Vantora
