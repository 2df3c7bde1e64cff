// A scene with the shipped maze and room object templates registered and a save store bound:
// enough to build a maze from slots written in the test and look at its rooms.
#pragma once

#include "backend/headless/HeadlessBackend.h"
#include "core/DataManager.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/save/MemorySaveStore.h"
#include "maze/BaseItem.h"
#include "maze/Maze.h"
#include "maze/MazeData.h"
#include "maze/MazeTemplates.h"
#include "maze/Room.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mightmaze::testing {

inline SlotData Slot(engine::Engine& engine, SlotType type, Power power,
                     const std::string& templateName, bool hasItem = false) {
    SlotData slot;
    slot.type = type;
    slot.power = power;
    slot.hasItem = hasItem;
    slot.slotTemplate = engine.templates().Find(templateName);
    return slot;
}

// The label of an item-like content is shown.
inline bool LabelShown(const Room& room) {
    const auto* item = dynamic_cast<const BaseItem*>(room.CurrentSlot());
    return item != nullptr && item->PowerTxt() != nullptr &&
           item->PowerTxt()->gameObject()->activeSelf();
}

class MazeGridTest : public ::testing::Test {
protected:
    MazeGridTest() : m_Resources(MM_CONTENT_DIR) {
        DataManager::Bind(&m_Store);
        m_Faults = RegisterMazeTemplates(m_Engine, m_Resources);
    }
    ~MazeGridTest() override { DataManager::Bind(nullptr); }

    // A maze of the shipped layout with a Sum 1 item in every room.
    Maze* BuildItemMaze(const std::string& mazeTemplate, int rooms) {
        return Build(mazeTemplate, std::vector<SlotData>(static_cast<size_t>(rooms),
                                                         Slot(m_Engine, SlotType::Item,
                                                              {PowerType::Sum, 1}, "Slots/Item")));
    }

    Maze* Build(const std::string& mazeTemplate, std::vector<SlotData> slots) {
        MazeData data;
        data.mazeTemplate = m_Engine.templates().Find(mazeTemplate);
        data.slots = std::move(slots);
        engine::GameObject* object = m_Engine.Instantiate(data.mazeTemplate);
        EXPECT_NE(object, nullptr) << mazeTemplate;
        Maze* maze = object != nullptr ? object->GetComponent<Maze>() : nullptr;
        if (maze != nullptr) {
            maze->Init(data);
        }
        return maze;
    }

    engine::HeadlessBackend m_Backend;
    engine::Engine m_Engine{m_Backend};
    engine::MemorySaveStore m_Store;
    engine::Resources m_Resources;
    std::vector<engine::Error> m_Faults;
};

}  // namespace mightmaze::testing
