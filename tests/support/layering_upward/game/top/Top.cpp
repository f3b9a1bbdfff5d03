#include "engine/low/Low.h"
#include "engine/high/High.h"
