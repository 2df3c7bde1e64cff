// A pet on offer before a level: the power it adds to the player once, and its template.
#pragma once

#include "core/Power.h"
#include "engine/Templates.h"

#include <string>

namespace mightmaze {

struct PetData {
    // Applied with the gain rule when the pet is spawned.
    Power power;
    engine::TemplateRef petTemplate;
    // The figure it wears (a skeleton asset and a skin in it; empty: the asset's first), for
    // the pictures that show the pet before it is spawned.
    std::string skeleton{};
    std::string skin{};
};

}  // namespace mightmaze
