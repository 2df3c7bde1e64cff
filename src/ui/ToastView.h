// A short message over everything for a couple of seconds (the phone's toast, the store review's
// thank-you). The view's own object stays on; its content shows while a message is up.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/PartBinder.h"
#include "engine/ui/Text.h"

#include <string>

namespace engine {
class GameObject;
}

namespace mightmaze {

class ToastView : public engine::Component {
public:
    // Finds its parts by the names the scene built them with.
    void BindParts(engine::PartBinder& parts);

    // Shows `message` for `seconds` of real time, replacing a message still up.
    void Show(const std::string& message, float seconds = 2.0f);
    bool isShowing() const { return m_Remaining > 0.0f; }
    std::string message() const;

protected:
    void Update() override;

private:
    engine::Ref<engine::GameObject> m_Content;
    engine::Ref<engine::Text> m_Text;
    float m_Remaining = 0.0f;
};

}  // namespace mightmaze
