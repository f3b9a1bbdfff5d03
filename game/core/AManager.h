#pragma once
// The singleton base lives in game/content, below core, so content and core both use it from beneath.
#include "game/content/AManager.h"
