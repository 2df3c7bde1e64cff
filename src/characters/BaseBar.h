// A status bar above a character: set up with a value, refreshed with the current one, shown or
// hidden, placed relative to the character.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <cstdint>

namespace mightmaze {

class BaseBar : public engine::Component {
public:
    virtual void Init(std::int64_t value, bool isShowed) = 0;
    virtual void UpdateVisual(std::int64_t currentValue) = 0;
    // Shows or hides the bar's object.
    void Display(bool isShowed);
    bool IsShowed() const;
    // Relative to the character.
    void SetPosition(engine::Vec3 position);
};

}  // namespace mightmaze
