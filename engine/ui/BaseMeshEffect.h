#pragma once
// Changes the geometry of the graphic on the same object after it is built (shadows, outlines). Changing an
// effect's fields through its setters rebuilds the graphic.
#include "engine/core/Component.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

class BaseMeshEffect : public Component {
 public:
  virtual void ModifyGeometry(UiGeometry& geometry) = 0;

  void OnEnable() override { MarkGraphicDirty(); }
  void OnDisable() override { MarkGraphicDirty(); }

 protected:
  void MarkGraphicDirty();
};

}  // namespace engine
