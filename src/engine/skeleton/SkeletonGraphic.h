// Draws a skeleton on the canvas and plays its animations (the skin shown in the menu, the
// loading screen and the new-skin offer). The figure stands on the middle of its rectangle's
// bottom edge and is scaled so that a figure `figureHeight` skeleton units tall fills the
// rectangle's height.
#pragma once

#include "engine/skeleton/SkeletonPlayer.h"
#include "engine/ui/Graphic.h"

namespace engine::skel {

class SkeletonGraphic : public Graphic {
public:
    SkeletonGraphic() { raycastTarget = false; }

    // The height in skeleton units that fills the rectangle.
    float figureHeight = 3.0f;
    // Multiplies the frame time the animations advance by.
    float timeScale = 1.0f;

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
    void Initialize(bool overwrite) { m_Player.Initialize(overwrite, name()); }
    bool isInitialized() const { return m_Player.isInitialized(); }
    AnimationState& state() { return m_Player.state(); }
    const AnimationState& state() const { return m_Player.state(); }

    // The posed parts in skeleton units, back to front.
    const std::vector<PartDraw>& parts() const { return m_Player.parts(); }
    // Where the skeleton's origin lands, in canvas units.
    Vec2 origin() const;
    // Canvas units per skeleton unit.
    float scale() const;

protected:
    void Awake() override { Initialize(false); }
    void Update() override;

private:
    SkeletonPlayer m_Player;
};

}  // namespace engine::skel
