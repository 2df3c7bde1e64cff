/*
 * Keeps three on/off flags in step with their switches and with the saved settings. Awake copies
 * the saved values into the flags, draws each row from them and hooks up the buttons, so the parts
 * have to be bound before it runs. A press then flips one flag, redraws its row and stores the
 * flags.
 */
#include "ui/SettingPanel.h"

#include "core/DataManager.h"
#include "presentation/AudioController.h"

#include <utility>

namespace mightmaze {

void SettingPanel::BindParts(engine::PartBinder& parts) {
    BindFaces(parts, m_Sound, "Sound");
    BindFaces(parts, m_Music, "Music");
    BindFaces(parts, m_Haptic, "Haptic");
}

void SettingPanel::BindFaces(engine::PartBinder& parts, Faces& faces, const std::string& field) {
    parts.Bind(faces.button, "m_" + field + "SwitchBtn");
    parts.Bind(faces.onImg, "m_" + field + "OnImg");
    parts.Bind(faces.offImg, "m_" + field + "OffImg");
    parts.Bind(faces.onIcon, field + "Icon");
    parts.Bind(faces.offIcon, field + "IconOff");
}

void SettingPanel::Awake() {
    const SettingData& saved = DataManager::SettingData();
    m_SoundOn = saved.soundOn;
    m_MusicOn = saved.musicOn;
    m_HapticOn = saved.hapticOn;
    ShowFaces(m_Sound, m_SoundOn);
    ShowFaces(m_Music, m_MusicOn);
    ShowFaces(m_Haptic, m_HapticOn);
    // A button that was not bound gets no listener; its row keeps the saved value, which still
    // goes into later saves.
    if (m_Sound.button) {
        m_Sound.button->AddListener([this]() { SoundChangedOnClick(); });
    }
    if (m_Music.button) {
        m_Music.button->AddListener([this]() { MusicChangedOnClick(); });
    }
    if (m_Haptic.button) {
        m_Haptic.button->AddListener([this]() { HapticChangedOnClick(); });
    }
}

// The on and off pictures are always set opposite: with `on` false, offImg and offIcon show while
// onImg and onIcon hide. Any of the four may be missing.
void SettingPanel::ShowFaces(const Faces& faces, bool on) {
    for (const auto& [face, shown] : {std::pair{faces.onImg, on}, std::pair{faces.offImg, !on},
                                      std::pair{faces.onIcon, on}, std::pair{faces.offIcon, !on}}) {
        if (face) {
            face->SetActive(shown);
        }
    }
}

void SettingPanel::SoundChangedOnClick() {
    m_SoundOn = !m_SoundOn;
    ShowFaces(m_Sound, m_SoundOn);
    if (AudioController::Instance != nullptr) {
        AudioController::Instance->MuteSound(m_SoundOn);
    }
    Save();
}

void SettingPanel::MusicChangedOnClick() {
    m_MusicOn = !m_MusicOn;
    ShowFaces(m_Music, m_MusicOn);
    if (AudioController::Instance != nullptr) {
        AudioController::Instance->MuteMusic(m_MusicOn);
    }
    Save();
}

void SettingPanel::HapticChangedOnClick() {
    m_HapticOn = !m_HapticOn;
    ShowFaces(m_Haptic, m_HapticOn);
    Save();
}

// The store takes the three values at once, so a press on one switch also rewrites the other two
// from this panel's copies, read in Awake.
void SettingPanel::Save() const {
    DataManager::SaveSettingData(m_SoundOn, m_MusicOn, m_HapticOn);
}

}  // namespace mightmaze
