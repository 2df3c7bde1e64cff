/*
 * Resolves the layer a renderer is drawn in, times particle plays, and converts points between the
 * world and the screen. Layer names become indices that each renderer caches until the layers'
 * version changes, and changes to a renderer's sorting are reported to the engine. A particle play
 * is only a start time and a seed, so its progress is worked out on demand from the game clock.
 */
#include "engine/Rendering.h"

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/ParticleRenderer.h"

#include <algorithm>

namespace engine {

// A missing "Default" goes in at the very back, which shifts the rest: {"Walls", "Front"} puts
// "Walls" at index 1. The new version makes the renderers look their index up again.
void SortingLayers::Set(std::vector<std::string> namesBackToFront) {
    if (std::find(namesBackToFront.begin(), namesBackToFront.end(), "Default") ==
        namesBackToFront.end()) {
        namesBackToFront.insert(namesBackToFront.begin(), "Default");
    }
    m_Names = std::move(namesBackToFront);
    ++m_Version;
}

// An unknown name gets the index of "Default", or 0 when that is not listed either.
int SortingLayers::IndexOf(std::string_view name) const {
    int fallback = 0;
    for (size_t i = 0; i < m_Names.size(); ++i) {
        if (m_Names[i] == name) {
            return static_cast<int>(i);
        }
        if (m_Names[i] == "Default") {
            fallback = static_cast<int>(i);
        }
    }
    return fallback;
}

Renderer::Renderer(RendererKind kind) : m_RendererKind(kind) {
    m_Kind = kRenderer;
}

void Renderer::SetSortingLayerName(std::string name) {
    m_SortingLayerName = std::move(name);
    // Forces a new lookup in LayerIndex, provided the layers' version is not 0 itself.
    m_LayerVersion = 0;
    NoteDrawOrderChanged();
}

void Renderer::SetSortingOrder(int order) {
    if (m_SortingOrder == order) {
        return;
    }
    m_SortingOrder = order;
    NoteDrawOrderChanged();
}

void Renderer::NoteDrawOrderChanged() {
    // A renderer not yet on an object is listed when it is attached, which rebuilds the keys.
    if (gameObject() != nullptr) {
        engine().MarkDrawOrderChanged();
    }
}

int Renderer::LayerIndex(const SortingLayers& layers) const {
    if (m_RendererKind == RendererKind::UI) {
        return SortingLayers::kOverlayLayer;
    }
    if (m_LayerVersion != layers.version()) {
        m_LayerIndex = layers.IndexOf(m_SortingLayerName);
        m_LayerVersion = layers.version();
    }
    return m_LayerIndex;
}

void ParticleRenderer::Play() {
    m_Playing = true;
    m_HasPlayed = true;
    m_StartedAt = engine().time().timeAsDouble();
    const HandleRegistry::Id id = handleId();
    // Reads the game's seed without drawing from its sequence. The frame count sets apart plays of
    // the same renderer, unless they start in the same frame.
    m_Seed = engine().random().seed() * 0x9e3779b97f4a7c15ULL ^
             (uint64_t{id.index} << 32 | id.generation) ^
             static_cast<uint64_t>(engine().time().frameCount());
}

void ParticleRenderer::Stop() {
    m_Playing = false;
}

// m_Playing stays set when a play runs out, so the duration is checked on each call.
bool ParticleRenderer::isPlaying() const {
    return m_Playing && (emitter.looping || playTime() < emitter.duration);
}

float ParticleRenderer::playTime() const {
    // Subtracts in double before narrowing, which keeps short times exact late in a long run.
    return static_cast<float>(engine().time().timeAsDouble() - m_StartedAt);
}

void ParticleRenderer::OnEnable() {
    if (emitter.playOnAwake) {
        Play();
    }
}

void ParticleRenderer::OnDisable() {
    Stop();
}

Camera::Camera() {
    m_Kind = kCamera;
}

int Camera::pixelWidth() const {
    return engine().screen().width;
}

int Camera::pixelHeight() const {
    return engine().screen().height;
}

float Camera::aspect() const {
    const int height = pixelHeight();
    return height > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(height) : 1.0f;
}

// Uses the eye's position but not its rotation. With size 5, a 200 by 100 screen and the eye at
// the origin, half the width is 10, so (5, 0) gives x = 0.5 and lands on pixel (150, 50).
Vec3 Camera::WorldToScreenPoint(Vec3 worldPoint) const {
    const Vec3 eye = transform()->position();
    const float halfHeight = m_OrthographicSize;
    const float halfWidth = m_OrthographicSize * aspect();
    const auto width = static_cast<float>(pixelWidth());
    const auto height = static_cast<float>(pixelHeight());
    const float x = halfWidth != 0.0f ? (worldPoint.x - eye.x) / halfWidth : 0.0f;
    const float y = halfHeight != 0.0f ? (worldPoint.y - eye.y) / halfHeight : 0.0f;
    return {(x + 1.0f) * 0.5f * width, (y + 1.0f) * 0.5f * height, worldPoint.z - eye.z};
}

// The inverse of WorldToScreenPoint, with z as the offset from the eye: pixel (150, 50) leads back
// to (5, 0) there. A screen without size gives the eye's own x and y.
Vec3 Camera::ScreenToWorldPoint(Vec3 screenPoint) const {
    const Vec3 eye = transform()->position();
    const auto width = static_cast<float>(pixelWidth());
    const auto height = static_cast<float>(pixelHeight());
    const float x = width > 0.0f ? screenPoint.x / width * 2.0f - 1.0f : 0.0f;
    const float y = height > 0.0f ? screenPoint.y / height * 2.0f - 1.0f : 0.0f;
    return {eye.x + x * m_OrthographicSize * aspect(), eye.y + y * m_OrthographicSize,
            eye.z + screenPoint.z};
}

}  // namespace engine
