// One cell of the maze: owns the room's content and decides what happens when the player walks
// in (crossing, taking an item, a plain combat or a staged boss fight), shows the power labels of
// its content and surroundings, and puts its content back for a revive or a retry.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "maze/IRoomSlot.h"
#include "maze/SlotData.h"

namespace mightmaze {

class EnemyController;
class PlayerController;

class Room : public engine::Component {
public:
    // Neighbours, set by the maze's LoadRoom; null at the grid's edges.
    engine::Ref<Room> left;
    engine::Ref<Room> right;
    engine::Ref<Room> up;
    engine::Ref<Room> down;
    // The two stand points of a fight: the room's first and second child.
    engine::Ref<engine::GameObject> point1;
    engine::Ref<engine::GameObject> point2;
    // Configured: the entry room, entered from the maze's start point.
    bool isFirst = false;

    // Creates the content from the slot's template as a child of the room and initialises it.
    void Init(const SlotData& slotData, int order);
    // Resolves the player's entry; the player calls it just before the maze makes this room
    // current.
    void HandleJoin(PlayerController& player);

    // The content holds no live enemy.
    bool IsEnemyCleared() const;
    // The content is claimed.
    bool IsClear() const;
    // Shows or hides the content's label; a claimed content keeps it hidden.
    void DisplayPower(bool isShowed);
    // DisplayPower on the up to eight rooms around this one.
    void DisplayZone(bool isShowed);
    // After a revive: an enemy or boss here goes back to its place.
    void ResetEnemy();
    // For a retry: the content as after its Init.
    void Reset();

    // The room's position, taken when the room was created.
    engine::Vec3 Position() const { return m_Position; }
    int Order() const { return m_Order; }
    // Null before Init, or when the slot's template gave no content of the slot's kind.
    IRoomSlot* CurrentSlot() const { return m_CurrentSlot.Get(); }
    // The content's object; null before Init.
    engine::GameObject* Content() const { return m_Content.Get(); }

protected:
    void Awake() override;

private:
    void InteractBranch(PlayerController& player);
    void CombatBranch(PlayerController& player, EnemyController& enemy, engine::Vec3 playerPoint,
                      engine::Vec3 enemyPoint);
    void BossBranch(PlayerController& player, EnemyController& boss, engine::Vec3 playerPoint,
                    engine::Vec3 enemyPoint);
    engine::Vec3 PointPosition(const engine::Ref<engine::GameObject>& point) const;

    // Owned through the hierarchy: the content is a child of the room.
    engine::Ref<engine::GameObject> m_Content;
    engine::Ref<IRoomSlot> m_CurrentSlot;
    int m_Order = 0;
    engine::Vec3 m_Position;
};

}  // namespace mightmaze
