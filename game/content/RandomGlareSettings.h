/*
 * A plain reflected record of three glare floats, each of them zero until something sets it.
 */
#pragma once
#include "engine/core/Reflect.h"

namespace ShardgramTypeDefs::Settings {

struct RandomGlareSettings {
  float timeBetweenGlares = 0;
  float glareDuration = 0;
  float glareCoeff = 0;

  REFLECT(RandomGlareSettings, timeBetweenGlares, glareDuration, glareCoeff)
};

}  // namespace ShardgramTypeDefs::Settings
