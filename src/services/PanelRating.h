// The rating prompt asked for after a won level. The stars, the store review and the saved
// "done for good" flag come with the engagement work; until then the prompt never opens.
#pragma once

#include "core/Event.h"
#include "engine/Component.h"

namespace mightmaze {

class PanelRating : public engine::Component {
public:
    // Shows the prompt when its own saved condition allows; whether it did.
    virtual bool ShowIfSatisfiedCondition(bool isShowPanel);

    // Run every time the panel hides.
    Event<> onHided;
};

}  // namespace mightmaze
