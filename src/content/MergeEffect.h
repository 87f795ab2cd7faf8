// MergeEffect: the burst shown where three springs merge; it plays on creation and is removed by its spawner.
#pragma once

#include "engine/Template.h"

namespace content {

engine::Template makeMergeEffectTemplate();

}
