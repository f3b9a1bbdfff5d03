/*
 * Answers whether an enter request goes on, where any state other than PUZZLE and RESULT enters
 * directly, and supplies the message ids for a failed creation.
 */
#include "game/flow/MainSceneFlow.h"

namespace Vantora {

MainSceneFlow::EnterAction MainSceneFlow::OnEnterRequest(GameState state) {
  switch (state) {
    case GameState::PUZZLE:
      return EnterAction::DROP;
    case GameState::RESULT:
      return EnterAction::COVER_THEN_ENTER;
    default:
      return EnterAction::ENTER;
  }
}

MainSceneFlow::PuzzleLoadFallback MainSceneFlow::OnPuzzleCreated(bool created) {
  if (created) return {};
  return {true, INFO_TITLE_SID, PUZZLE_NOT_LOADED_SID};
}

}  // namespace Vantora
