// A multicast notification: the controllers' and views' "something changed" hooks. The one
// mechanism lives in the engine, so that the platform services raise the same events.
#pragma once

#include "engine/Event.h"

namespace mightmaze {

using engine::Event;

}  // namespace mightmaze
