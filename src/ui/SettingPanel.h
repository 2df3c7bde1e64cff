// The settings panel of the menu: switches for sound effects, music and vibration, each saved at
// once. Sound and music are muted through the sound player; vibration is only stored.
#pragma once

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "ui/BasePanel.h"

namespace mightmaze {

class SettingPanel : public BasePanel {
public:
    // A switch, its two faces and the row's icon as it is drawn on and off.
    struct Switch {
        engine::Button* button = nullptr;
        engine::GameObject* onImg = nullptr;
        engine::GameObject* offImg = nullptr;
        engine::GameObject* onIcon = nullptr;
        engine::GameObject* offIcon = nullptr;
    };
    void Configure(const Switch& sound, const Switch& music, const Switch& haptic);

    bool SoundOn() const { return m_SoundOn; }
    bool MusicOn() const { return m_MusicOn; }
    bool HapticOn() const { return m_HapticOn; }

    void SoundChangedOnClick();
    void MusicChangedOnClick();
    void HapticChangedOnClick();

protected:
    void Awake() override;

private:
    struct Faces {
        engine::Ref<engine::Button> button;
        engine::Ref<engine::GameObject> onImg;
        engine::Ref<engine::GameObject> offImg;
        engine::Ref<engine::GameObject> onIcon;
        engine::Ref<engine::GameObject> offIcon;
    };
    static Faces FacesOf(const Switch& configured);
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
