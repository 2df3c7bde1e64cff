// A scene with one canvas over the headless backend (1080 x 1920, canvas scale 1) and helpers
// that build UI elements the way the scene assembly does.
#pragma once

#include "backend/headless/HeadlessBackend.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <string>

namespace uitest {

class UITest : public ::testing::Test {
protected:
    UITest() {
        m_CanvasObject = m_Engine.CreateGameObject("Canvas");
        m_Canvas = m_CanvasObject->AddComponent<engine::Canvas>();
        m_Engine.CreateGameObject("EventSystem")->AddComponent<engine::EventSystem>();
    }

    // A centre-anchored element of `size` at `at` (from its parent's centre).
    engine::GameObject* Element(const std::string& name, engine::GameObject* parent,
                                engine::Vec2 at, engine::Vec2 size) {
        engine::GameObject* object =
            m_Engine.CreateGameObject(name, parent != nullptr ? parent : m_CanvasObject);
        auto* rect = object->AddComponent<engine::RectTransform>();
        rect->anchoredPosition = at;
        rect->sizeDelta = size;
        return object;
    }

    // A button with an image face that counts its clicks in `clicks`.
    engine::Button* MakeButton(const std::string& name, engine::GameObject* parent, engine::Vec2 at,
                               engine::Vec2 size, int& clicks) {
        engine::GameObject* object = Element(name, parent, at, size);
        object->AddComponent<engine::Image>();
        auto* button = object->AddComponent<engine::Button>();
        button->AddListener([&clicks] { ++clicks; });
        return button;
    }

    // A full-screen popup with a backdrop image that takes every press.
    engine::GameObject* MakePopup(const std::string& name) {
        engine::GameObject* popup = m_Engine.CreateGameObject(name, m_CanvasObject);
        popup->AddComponent<engine::RectTransform>()->Stretch();
        popup->AddComponent<engine::Image>();
        return popup;
    }

    // Screen point of a canvas point (the canvas scale is 1 unless a test changes the screen).
    static engine::Vec2 CentreScreen(engine::Vec2 fromCentre) {
        return engine::Vec2{540.0f, 960.0f} + fromCentre;
    }

    void Tap(engine::Vec2 screenPoint) {
        m_Backend.PushTap(screenPoint);
        m_Engine.Step();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            m_Engine.Step();
        }
    }

    engine::HeadlessBackend m_Backend;
    engine::Engine m_Engine{m_Backend};
    engine::GameObject* m_CanvasObject = nullptr;
    engine::Canvas* m_Canvas = nullptr;
};

}  // namespace uitest
