// The settings panel of the menu: switches for sound effects, music and vibration, each saved at
// once. Sound and music are muted through the sound player; vibration is only stored.
#pragma once

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/PartBinder.h"
#include "ui/BasePanel.h"

#include <string>

namespace mightmaze {

class SettingPanel : public BasePanel {
public:
    // Finds its parts by the names the scene built them with.
    void BindParts(engine::PartBinder& parts);

    bool SoundOn() const { return m_SoundOn; }
    bool MusicOn() const { return m_MusicOn; }
    bool HapticOn() const { return m_HapticOn; }

    void SoundChangedOnClick();
    void MusicChangedOnClick();
    void HapticChangedOnClick();

protected:
    void Awake() override;

private:
    // A switch, its two faces and the row's icon as it is drawn on and off.
    struct Faces {
        engine::Ref<engine::Button> button;
        engine::Ref<engine::GameObject> onImg;
        engine::Ref<engine::GameObject> offImg;
        engine::Ref<engine::GameObject> onIcon;
        engine::Ref<engine::GameObject> offIcon;
    };
    // The faces of the switch named `field`: m_SoundSwitchBtn, m_SoundOnImg, m_SoundOffImg,
    // SoundIcon and SoundIconOff.
    static void BindFaces(engine::PartBinder& parts, Faces& faces, const std::string& field);
    static void ShowFaces(const Faces& faces, bool on);
    void Save() const;

    Faces m_Sound;
    Faces m_Music;
    Faces m_Haptic;
    bool m_SoundOn = true;
    bool m_MusicOn = true;
    bool m_HapticOn = true;
};

}  // namespace mightmaze
