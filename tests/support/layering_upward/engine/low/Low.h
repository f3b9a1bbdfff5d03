#pragma once
// Upward: low does not link high.
#include "engine/high/High.h"
