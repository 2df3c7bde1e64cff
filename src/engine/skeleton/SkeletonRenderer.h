// Draws a skeleton on its object in the world and plays its animations: it owns the posed
// skeleton and the animation state, advances them every frame by the game's frame time (headless
// too), and keeps the posed parts for the backend.
#pragma once

#include "engine/Rendering.h"
#include "engine/skeleton/SkeletonPlayer.h"

namespace engine::skel {

class SkeletonRenderer : public Renderer {
public:
    SkeletonRenderer() : Renderer(RendererKind::Skeleton) {}

    // Take effect at the next Initialize.
    void SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
        m_Player.SetSkeletonData(std::move(data));
    }
    const std::shared_ptr<const SkeletonData>& skeletonData() const {
        return m_Player.skeletonData();
    }
    void SetInitialSkinName(std::string name) { m_Player.SetInitialSkinName(std::move(name)); }
    const std::string& initialSkinName() const { return m_Player.initialSkinName(); }
    void SetStartingAnimation(std::string name, bool loop) {
        m_Player.SetStartingAnimation(std::move(name), loop);
    }

    // Builds the skeleton and a new animation state (Awake does it once); see SkeletonPlayer.
    void Initialize(bool overwrite) { m_Player.Initialize(overwrite, name()); }
    bool isInitialized() const { return m_Player.isInitialized(); }

    Skeleton& skeleton() { return m_Player.skeleton(); }
    const Skeleton& skeleton() const { return m_Player.skeleton(); }
    AnimationState& state() { return m_Player.state(); }
    const AnimationState& state() const { return m_Player.state(); }

    // Multiplies the frame time the animations advance by.
    float timeScale = 1.0f;

    // The posed parts, back to front, as of the last frame (or Initialize).
    const std::vector<PartDraw>& parts() const { return m_Player.parts(); }
    // Poses the skeleton from the state now and rebuilds parts() (the frame does this itself).
    void RefreshPose() { m_Player.RefreshPose(); }

protected:
    void Awake() override { Initialize(false); }
    void Update() override;

private:
    SkeletonPlayer m_Player;
};

}  // namespace engine::skel
