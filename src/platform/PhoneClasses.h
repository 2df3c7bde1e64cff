// The names of the phone's platform classes, fields and methods the game reaches through the
// phone bridge, written once so that every caller and every bridge agree on them.
#pragma once

namespace mightmaze::platform::phone {

// The engine's player class on the phone, which holds the running activity.
inline constexpr const char* kPlayerClass = "com.mightmaze.engine.Player";
inline constexpr const char* kCurrentActivity = "currentActivity";
inline constexpr const char* kIntentClass = "android.content.Intent";
inline constexpr const char* kStartActivity = "startActivity";
inline constexpr const char* kWifiSettingsAction = "android.settings.WIFI_SETTINGS";
inline constexpr const char* kToastClass = "android.widget.Toast";
inline constexpr const char* kToastLengthShort = "LENGTH_SHORT";
inline constexpr const char* kMakeText = "makeText";
inline constexpr const char* kShow = "show";

}  // namespace mightmaze::platform::phone
