// What gets drawn: the renderer base (a sorting layer name and an order), the sorting layers of
// the game, and the draw list the engine builds each frame for the backend.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
    constexpr bool operator==(const Color&) const = default;
};

// The typeface of a text: the round display face of titles, buttons and numbers, or the plain
// body face of sentences. A backend without the display face draws both with the body face.
enum class TextFace : uint8_t { Display, Body };

// The kinds of renderer a backend can be handed; it casts the renderer to the matching class.
// UI items (engine/ui/Graphic.h) are drawn on the canvas after every world layer, in hierarchy
// order.
enum class RendererKind : uint8_t { Sprite, Text, Particle, Skeleton, Custom, UI };

// The named drawing layers, back to front. Unknown names draw on "Default".
class SortingLayers {
public:
    SortingLayers() : m_Names{"Default"} {}

    // Replaces the layers; "Default" is added at the front when missing.
    void Set(std::vector<std::string> namesBackToFront);
    const std::vector<std::string>& names() const { return m_Names; }
    int IndexOf(std::string_view name) const;
    // The layer of UI items: in front of every named layer.
    static constexpr int kOverlayLayer = 255;
    // Changes whenever the layers change, so that renderers can cache their index.
    uint32_t version() const { return m_Version; }

private:
    std::vector<std::string> m_Names;
    uint32_t m_Version = 1;
};

class Renderer : public Component {
public:
    RendererKind kind() const { return m_RendererKind; }
    const std::string& sortingLayerName() const { return m_SortingLayerName; }
    void SetSortingLayerName(std::string name);
    int sortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int order);

    // The layer's index in `layers`, cached until the name or the layers change.
    int LayerIndex(const SortingLayers& layers) const;

protected:
    explicit Renderer(RendererKind kind);

private:
    void NoteDrawOrderChanged();

    RendererKind m_RendererKind;
    std::string m_SortingLayerName = "Default";
    int m_SortingOrder = 0;
    mutable int m_LayerIndex = 0;
    mutable uint32_t m_LayerVersion = 0;
};

// What a backend needs of one thing to draw; its layer and order are the renderer's own.
struct DrawItem {
    const Renderer* renderer = nullptr;
    RendererKind kind = RendererKind::Custom;
    Vec3 position{};
    Vec3 scale{1.0f, 1.0f, 1.0f};
};

struct CameraView {
    bool valid = false;
    Vec3 position{};
    float orthographicSize = 5.0f;
    Color background{0.0f, 0.0f, 0.0f, 1.0f};
};

// One frame's drawing, sorted back to front by layer, then order, then scene order. Its
// renderer pointers are valid until the next frame starts.
struct DrawList {
    CameraView camera;
    int pixelWidth = 0;
    int pixelHeight = 0;
    std::vector<DrawItem> items;
};

}  // namespace engine
