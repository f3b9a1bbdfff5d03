#pragma once
// Pointer input gives a drag to the nearest drag handler up from the pressed object. A component that wants
// to watch a drag on its own object (a button that springs back when dragged) and still let the scrolling
// area above it scroll passes the events on with these: each calls the matching handler of the nearest
// parent object that has one.
#include "engine/input/PointerEventData.h"

namespace engine {

class Component;

void ForwardBeginDrag(const Component& from, PointerEventData& event);
void ForwardDrag(const Component& from, PointerEventData& event);
void ForwardEndDrag(const Component& from, PointerEventData& event);

}  // namespace engine
