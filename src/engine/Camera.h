// The orthographic camera that looks at the scene: its size, and the projection between world
// positions and screen pixels (origin at the bottom left).
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Rendering.h"

namespace engine {

class Camera : public Component {
public:
    Camera();

    // Half the height of the view in world units.
    float orthographicSize() const { return m_OrthographicSize; }
    void SetOrthographicSize(float size) { m_OrthographicSize = size; }
    Color backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};

    // The screen in pixels as the backend reports it.
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    // Screen pixels (x, y) and the depth from the camera (z).
    Vec3 WorldToScreenPoint(Vec3 worldPoint) const;
    Vec3 ScreenToWorldPoint(Vec3 screenPoint) const;

private:
    float m_OrthographicSize = 5.0f;
};

}  // namespace engine
