// A scene with one GameController holding a given catalogue, for as long as the scope lives:
// what DataManager's catalogue walk and the controller's lookups need in a test.
#pragma once

#include "backend/headless/HeadlessBackend.h"
#include "core/GameController.h"
#include "engine/Engine.h"

#include <utility>

namespace mightmaze {

class ControllerScope {
public:
    explicit ControllerScope(SkeletonContainer catalogue = {}) : m_Engine(m_Backend) {
        engine::GameObject* object = m_Engine.CreateGameObject("GameController");
        m_Controller = object->AddComponent<GameController>();
        m_Controller->SetSkeletonDataContainer(std::move(catalogue));
    }

    GameController& controller() { return *m_Controller; }
    engine::Engine& engine() { return m_Engine; }

private:
    engine::HeadlessBackend m_Backend;
    engine::Engine m_Engine;
    engine::Ref<GameController> m_Controller;
};

}  // namespace mightmaze
