#include "engine/high/High.h"
#include "engine/low/Low.h"
