// A pet on offer before a level: the power it adds to the player once, and its template.
#pragma once

#include "core/Power.h"
#include "engine/Templates.h"

namespace mightmaze {

struct PetData {
    // Applied with the gain rule when the pet is spawned.
    Power power;
    engine::TemplateRef petTemplate;
};

}  // namespace mightmaze
