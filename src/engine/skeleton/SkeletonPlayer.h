// A posed skeleton with its animation state and the parts ready to draw: the part shared by the
// world's skeleton renderer and the canvas's skeleton graphic.
#pragma once

#include "engine/Math.h"
#include "engine/Rendering.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::skel {

// One posed part ready to draw, back to front in the renderer's list. Positions and sizes are
// in skeleton space until PartToWorld places them.
struct PartDraw {
    Shape shape = Shape::Rect;
    // Empty: the plain shape in `color`; otherwise the sprite tinted by it.
    const std::string* sprite = nullptr;
    Vec2 position;
    Vec2 size;
    float rotation = 0.0f;  // degrees, counter-clockwise
    // Mirrored in its own frame: the skeleton is turned the other way.
    bool flipX = false;
    Color color;
    // The part's index in the asset's draw order.
    int drawOrder = 0;
};

// A part placed at the renderer's object (the draw item's world position and scale).
PartDraw PartToWorld(const PartDraw& part, Vec3 objectPosition, Vec3 objectScale);

class SkeletonPlayer {
public:
    // Takes effect at the next Initialize.
    void SetSkeletonData(std::shared_ptr<const SkeletonData> data) { m_Data = std::move(data); }
    const std::shared_ptr<const SkeletonData>& skeletonData() const { return m_Data; }
    // Empty: the asset's first skin. Takes effect at the next Initialize.
    void SetInitialSkinName(std::string name) { m_InitialSkinName = std::move(name); }
    const std::string& initialSkinName() const { return m_InitialSkinName; }
    // Set on track 0 by Initialize; empty for none.
    void SetStartingAnimation(std::string name, bool loop);

    // Builds the skeleton and a new animation state from the data. Once built, only `overwrite`
    // builds again; a rebuild drops every subscription to the old state and what played on it,
    // and the skeleton's scale starts at 1 again. `owner` names the object in log lines.
    void Initialize(bool overwrite, std::string_view owner);
    bool isInitialized() const { return m_Initialized; }

    Skeleton& skeleton() { return m_Skeleton; }
    const Skeleton& skeleton() const { return m_Skeleton; }
    AnimationState& state() { return *m_State; }
    const AnimationState& state() const { return *m_State; }

    // The posed parts, back to front, as of the last Advance (or Initialize). Placed when first
    // read after a pose: a frame nobody draws (headless play) never pays for them.
    const std::vector<PartDraw>& parts() const;
    // Poses the skeleton from the state now; parts() follows this pose.
    void RefreshPose();
    // Plays the animations on by `seconds` and poses the skeleton.
    void Advance(float seconds);

private:
    std::shared_ptr<const SkeletonData> m_Data;
    std::string m_InitialSkinName;
    std::string m_StartingAnimation;
    bool m_StartingLoop = true;
    bool m_Initialized = false;
    Skeleton m_Skeleton;
    std::unique_ptr<AnimationState> m_State = std::make_unique<AnimationState>();
    // A state replaced while it was firing events, kept until its update has returned.
    std::unique_ptr<AnimationState> m_RetiredState;
    void BuildParts() const;

    // The skin the last pose was taken with, so that parts() shows that pose.
    const Skin* m_PoseSkin = nullptr;
    mutable std::vector<PartDraw> m_Parts;
    mutable bool m_PartsStale = false;
};

}  // namespace engine::skel
