// Builds what the back key needs: the question asked before it leaves a level (a popup over the
// HUD) and the key's handler on the canvas, configured with every view it can close.
#pragma once

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace mightmaze {

// Call once the views exist, inside the scene's awake batch; returns the question's popup,
// which starts hidden.
engine::GameObject* BuildBackKey(engine::Engine& engine, engine::GameObject* canvas,
                                 engine::GameObject* hud);

}  // namespace mightmaze
