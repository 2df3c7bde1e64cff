// The grid of rooms of one level: links the rooms, gives each its content and drawing order,
// turns a joystick direction into the room it leads to, shows the power labels around the
// player, and keeps where a revived player stands.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "maze/MazeData.h"
#include "maze/Room.h"

#include <string>
#include <vector>

namespace mightmaze {

class Maze : public engine::Component {
public:
    // What the maze template configures.
    struct Settings {
        int rows = 1;
        int cols = 1;
        engine::GameObject* startPoint = nullptr;
        // The maze's own picture, which shows the theme.
        engine::SpriteRenderer* picture = nullptr;
        // One picture per background theme.
        std::vector<std::string> themes;
    };
    void Configure(const Settings& settings);

    // Finds the rooms below the maze in hierarchy order and links each to its neighbours and its
    // two stand points. The template runs it once it has built the rooms.
    void LoadRoom();

    // Builds the level's contents into the rooms. Expects one slot per room.
    void Init(const MazeData& data);

    // The room a joystick direction leads to, or null. Only the four exact unit directions
    // count; before the first move only up does, and it leads to the entry room.
    Room* GetTargetRoom(engine::Vec2 direction) const;
    // Makes `room` current (the one left becomes the revive point) and updates the labels.
    void SetCurrentRoom(Room* room);
    // Shows the labels of the entry row at the start of play (true) or of the current room's
    // surroundings after a move (false).
    void HandleZone(bool isFirst);
    // Before a revive: the enemy of the room where the player fell goes back to its place and
    // the player steps back to the room it came from.
    void ResetRoom();
    // Before a retry: every room's content as after Init, and no room entered yet.
    void Reset();

    // No live enemy or boss is left.
    bool IsEnemyCleared() const;
    // Every slot is claimed.
    bool IsCleared() const;

    engine::Vec3 StartPoint() const;
    // Where the level is played, in world units: the maze's picture (or, without one, its
    // rooms' centres) and the player's start point.
    engine::Rect PlayArea() const;
    engine::Vec3 RevivePoint() const { return m_RevivePoint; }
    const MazeData& Data() const { return m_Data; }

    int Rows() const { return m_Row; }
    int Cols() const { return m_Col; }
    int RoomCount() const { return static_cast<int>(m_Rooms.size()); }
    // Null when out of range.
    Room* GetRoom(int index) const;
    // The room's place in room order, or -1.
    int IndexOf(const Room* room) const;
    // The first room marked as the entry, or null.
    Room* FirstRoom() const;
    Room* CurrentRoom() const { return m_CurrentRoom.Get(); }
    Room* PreviousRoom() const { return m_PreviousRoom.Get(); }

protected:
    // While the camera is close on a boss fight, the rest of the maze steps back: the contents
    // of the other rooms (their figures, pictures and numbers) are not drawn, so that only the
    // two fighters and their bars show, and no neighbour's number lands on the HUD or is cut by
    // the screen's edge. They come back as the camera leaves.
    void LateUpdate() override;

private:
    void SetCloseUp(bool closeUp);

    int m_Row = 1;
    int m_Col = 1;
    engine::Ref<engine::GameObject> m_StartPoint;
    engine::Ref<engine::SpriteRenderer> m_Picture;
    // Room order: row by row from the bottom row, each row from left to right.
    std::vector<engine::Ref<Room>> m_Rooms;
    std::vector<std::string> m_Themes;
    engine::Ref<Room> m_CurrentRoom;
    engine::Ref<Room> m_PreviousRoom;
    engine::Vec3 m_RevivePoint;
    MazeData m_Data;
    // The renderers the close-up switched off, and only those, to switch on again.
    bool m_CloseUp = false;
    std::vector<engine::Ref<engine::Renderer>> m_SteppedBack;
};

}  // namespace mightmaze
