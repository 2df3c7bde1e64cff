/*
 * Keeps the rooms of a level as one flat list and works out neighbours, drawing order and the
 * player's place from it. Configure comes first, then LoadRoom to fill and link the list, then
 * Init to put a level's slots into it. In play, GetTargetRoom only looks a room up; SetCurrentRoom
 * makes the move, recording the room left behind, which ResetRoom later steps back to. LateUpdate
 * separately follows the camera and hides or restores the other rooms' contents.
 */
#include "maze/Maze.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "maze/Room.h"
#include "presentation/BackgroundController.h"
#include "presentation/CameraController.h"

#include <algorithm>

namespace mightmaze {

namespace {

// The joystick must deliver one of the four exact unit vectors; the threshold is the float
// nearest to 1e-10, so anything but an exact match (or a rounding error of it) is refused.
constexpr float kDirectionTolerance = 9.9999994e-11f;

// Compares the squared distance, so the allowed deviation is about 1e-5. A diagonal such as (0.7,
// 0.7) is 0.58 from up in squared distance and matches no direction.
bool Matches(engine::Vec2 direction, engine::Vec2 unit) {
    return (direction - unit).SqrMagnitude() < kDirectionTolerance;
}

}  // namespace

void Maze::Configure(const Settings& settings) {
    m_Row = settings.rows;
    m_Col = settings.cols;
    m_StartPoint = settings.startPoint;
    m_Picture = settings.picture;
    m_Themes = settings.themes;
}

// The list is filled before any link is made, because the links to the right and up point at later
// rooms. A wrong room count is logged and linking goes on, with GetRoom giving null for places
// past the end.
void Maze::LoadRoom() {
    m_Rooms.clear();
    for (Room* room : GetComponentsInChildren<Room>(true)) {
        m_Rooms.emplace_back(room);
    }
    const int count = RoomCount();
    if (m_Col <= 0 || m_Row <= 0 || count != m_Row * m_Col) {
        spdlog::error("Maze \"{}\": {} rooms for {} rows by {} columns", name(), count, m_Row,
                      m_Col);
    }
    // Keeps the remainders and divisions below from dividing by zero when the column count is not
    // positive.
    const int cols = std::max(m_Col, 1);
    for (int i = 0; i < count; ++i) {
        Room* room = m_Rooms[static_cast<size_t>(i)].Get();
        // Room i is in row i / cols and column i % cols. With 2 rows of 3, room 4 links left to 3,
        // right to 5 and down to 1, and has nothing above; room 2 has nothing to its right,
        // although room 3 follows it in the list.
        room->left = i % cols == 0 ? nullptr : GetRoom(i - 1);
        room->right = (i + 1) % cols == 0 ? nullptr : GetRoom(i + 1);
        room->up = i / cols >= m_Row - 1 ? nullptr : GetRoom(i + cols);
        room->down = i < cols ? nullptr : GetRoom(i - cols);
        engine::Transform* transform = room->transform();
        // Taken by child position, so the stand points must be the first two children when this
        // runs; a missing one is left null.
        room->point1 = transform->childCount() > 0 ? transform->GetChild(0)->gameObject() : nullptr;
        room->point2 = transform->childCount() > 1 ? transform->GetChild(1)->gameObject() : nullptr;
    }
}

// Needs the list LoadRoom builds. The revive point starts at the start point and stays there until
// the player leaves a first room.
void Maze::Init(const MazeData& data) {
    m_Data = data;
    m_RevivePoint = StartPoint();

    const int theme = BackgroundController::Instance != nullptr
                          ? BackgroundController::Instance->CurrentTheme()
                          : 0;
    if (engine::SpriteRenderer* picture = m_Picture.Get()) {
        // A theme without a picture leaves the sprite as it was.
        if (theme >= 0 && theme < static_cast<int>(m_Themes.size())) {
            picture->sprite = m_Themes[static_cast<size_t>(theme)];
        } else {
            spdlog::warn("Maze \"{}\" has no picture for theme {}", name(), theme);
        }
    }

    const int count = RoomCount();
    if (static_cast<int>(data.slots.size()) != count) {
        spdlog::error("Level {}: {} slots for a maze of {} rooms; rooms without a slot stay empty",
                      data.level, data.slots.size(), count);
    }
    // Truncating division: rooms further up and further right are drawn first, so that a figure
    // standing lower on the screen is drawn over the room behind it.
    const int rows = std::max(m_Row, 1);
    for (int i = 0; i < count && i < static_cast<int>(data.slots.size()); ++i) {
        // With 3 rows of 3, room 0 gets 18 / 3 = 6, room 4 gets 10 / 3 = 3 and room 8 gets 2 / 3 =
        // 0. Rooms may share an order: 2 and 3 both get 4.
        const int order = (2 * (count - i)) / rows;
        GetRoom(i)->Init(data.slots[static_cast<size_t>(i)], order);
    }
}

// Changes nothing in the maze; null means the push leads nowhere, either at the grid's edge or
// because the direction matches none of the four.
Room* Maze::GetTargetRoom(engine::Vec2 direction) const {
    const Room* current = CurrentRoom();
    if (current == nullptr) {
        return Matches(direction, {0.0f, 1.0f}) ? FirstRoom() : nullptr;
    }
    if (Matches(direction, {0.0f, 1.0f})) {
        return current->up.Get();
    }
    if (Matches(direction, {0.0f, -1.0f})) {
        return current->down.Get();
    }
    if (Matches(direction, {-1.0f, 0.0f})) {
        return current->left.Get();
    }
    if (Matches(direction, {1.0f, 0.0f})) {
        return current->right.Get();
    }
    return nullptr;
}

void Maze::SetCurrentRoom(Room* room) {
    if (room == nullptr) {
        spdlog::warn("Maze: SetCurrentRoom without a room is ignored");
        return;
    }
    // Must run before m_CurrentRoom is overwritten. On the first entry there is no current room,
    // so the revive point remains the start point.
    if (Room* current = CurrentRoom()) {
        m_PreviousRoom = current;
        m_RevivePoint = current->Position();
    }
    m_CurrentRoom = room;
    HandleZone(false);
}

void Maze::HandleZone(bool isFirst) {
    if (isFirst) {
        if (Room* first = FirstRoom()) {
            first->DisplayPower(true);
            if (Room* left = first->left.Get()) {
                left->DisplayPower(true);
            }
            if (Room* right = first->right.Get()) {
                right->DisplayPower(true);
            }
        }
        return;
    }
    // The old zone is hidden before the new one is shown because the two overlap. The other way
    // round, rooms in both would end up hidden. The current room lies in the old zone too, which
    // is why its own label is switched on again.
    if (Room* previous = PreviousRoom()) {
        previous->DisplayZone(false);
    }
    if (Room* current = CurrentRoom()) {
        current->DisplayPower(true);
        current->DisplayZone(true);
    }
}

// The zone around the fallen room is hidden before the previous room's is shown, for the same
// overlap as in HandleZone.
void Maze::ResetRoom() {
    Room* current = CurrentRoom();
    Room* previous = PreviousRoom();
    if (current != nullptr) {
        current->DisplayPower(false);
        current->DisplayZone(false);
    }
    if (previous != nullptr) {
        previous->DisplayZone(true);
    }
    if (current != nullptr) {
        current->ResetEnemy();
    }
    // m_PreviousRoom is kept, so until the next SetCurrentRoom both references name the same room.
    if (previous != nullptr) {
        m_CurrentRoom = previous;
    } else if (current != nullptr) {
        // The player fell in the entry room and is revived at the start point, outside the grid:
        // nothing is entered yet, so the next up enters the entry room again rather than the room
        // above it.
        m_CurrentRoom.Reset();
        HandleZone(true);
    }
}

// Clearing both references makes the next up lead to the entry room again. The entry row's labels
// are not shown here; HandleZone(true) does that.
void Maze::Reset() {
    for (const auto& room : m_Rooms) {
        if (Room* live = room.Get()) {
            live->Reset();
        }
    }
    m_CurrentRoom.Reset();
    m_PreviousRoom.Reset();
    m_RevivePoint = StartPoint();
}

// A room that no longer exists counts as cleared, and so does a maze without rooms.
bool Maze::IsEnemyCleared() const {
    return std::all_of(m_Rooms.begin(), m_Rooms.end(), [](const engine::Ref<Room>& room) {
        return room.Get() == nullptr || room->IsEnemyCleared();
    });
}

bool Maze::IsCleared() const {
    return std::all_of(m_Rooms.begin(), m_Rooms.end(), [](const engine::Ref<Room>& room) {
        return room.Get() == nullptr || room->IsClear();
    });
}

engine::Vec3 Maze::StartPoint() const {
    if (engine::GameObject* start = m_StartPoint.Get()) {
        return start->transform()->position();
    }
    return transform()->position();
}

engine::Rect Maze::PlayArea() const {
    const engine::Vec3 start = StartPoint();
    // Starts as a single point and only grows, so the start point is inside whatever else is
    // added. With the start at y = -3.2 and a picture from -1.8 to 8.2, the area runs from -3.2 to
    // 8.2.
    engine::Rect area{{start.x, start.y}, {start.x, start.y}};
    const auto include = [&area](engine::Vec2 point) {
        area.min = {std::min(area.min.x, point.x), std::min(area.min.y, point.y)};
        area.max = {std::max(area.max.x, point.x), std::max(area.max.y, point.y)};
    };
    if (const engine::SpriteRenderer* picture = m_Picture.Get()) {
        const engine::Vec3 centre = picture->transform()->position();
        const engine::Vec2 half = picture->size * 0.5f;
        include(engine::Vec2{centre.x, centre.y} - half);
        include(engine::Vec2{centre.x, centre.y} + half);
        return area;
    }
    for (const engine::Ref<Room>& room : m_Rooms) {
        if (const Room* found = room.Get()) {
            const engine::Vec3 position = found->transform()->position();
            include(engine::Vec2{position.x, position.y});
        }
    }
    return area;
}

// LoadRoom relies on the null for an index outside the list. A valid index gives null too when its
// room is gone.
Room* Maze::GetRoom(int index) const {
    if (index < 0 || index >= RoomCount()) {
        return nullptr;
    }
    return m_Rooms[static_cast<size_t>(index)].Get();
}

int Maze::IndexOf(const Room* room) const {
    // Without this, null would match the first reference whose room is gone and return its index.
    if (room == nullptr) {
        return -1;
    }
    for (size_t i = 0; i < m_Rooms.size(); ++i) {
        if (m_Rooms[i].Get() == room) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

Room* Maze::FirstRoom() const {
    for (const auto& room : m_Rooms) {
        if (Room* live = room.Get(); live != nullptr && live->isFirst) {
            return live;
        }
    }
    return nullptr;
}

// Acts only when the camera's state changes, so the renderers are collected once per close-up. A
// missing camera counts as not close, which restores whatever was hidden.
void Maze::LateUpdate() {
    const CameraController* camera = CameraController::Instance;
    const bool closeUp = camera != nullptr && camera->CurrentState() == CameraState::Fight;
    if (closeUp != m_CloseUp) {
        SetCloseUp(closeUp);
    }
}

void Maze::SetCloseUp(bool closeUp) {
    m_CloseUp = closeUp;
    if (!closeUp) {
        for (const engine::Ref<engine::Renderer>& renderer : m_SteppedBack) {
            if (engine::Renderer* live = renderer.Get()) {
                live->SetEnabled(true);
            }
        }
        m_SteppedBack.clear();
        return;
    }
    // The fight's room must already be current when the close-up starts, or its boss would be
    // hidden with the rest.
    const Room* fought = m_CurrentRoom.Get();
    for (const engine::Ref<Room>& room : m_Rooms) {
        const Room* live = room.Get();
        engine::GameObject* content = live != nullptr ? live->Content() : nullptr;
        if (live == fought || content == nullptr) {
            continue;
        }
        for (engine::Renderer* renderer :
             content->GetComponentsInChildren<engine::Renderer>(true)) {
            // Renderers that were already off are not noted, so leaving the close-up does not
            // switch them on.
            if (renderer->enabled()) {
                renderer->SetEnabled(false);
                m_SteppedBack.emplace_back(renderer);
            }
        }
    }
}

}  // namespace mightmaze
