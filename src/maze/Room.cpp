/*
 * Builds a room's content from its slot data and, when the player walks in, chooses what happens
 * from the content's type, claimed state and power. Init fills the content reference that the
 * other methods read through CurrentSlot; it can be null, so they test it first. HandleJoin picks
 * the stand points and hands over to one branch. The branches only start movement: the taking or
 * fighting happens later, in callbacks that recheck both parties.
 */
#include "maze/Room.h"

#include "characters/EnemyController.h"
#include "characters/PlayerController.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "maze/BaseItem.h"
#include "maze/FightRule.h"
#include "maze/IRoomSlot.h"
#include "presentation/CameraController.h"
#include "ui/UIController.h"

namespace mightmaze {

namespace {

// The content object must be of the kind its slot names: a character for Enemy and Boss, an item
// of the same type for the others. Anything else would be walked into as the wrong thing.
bool Matches(const IRoomSlot& slot, SlotType type) {
    if (IsCharacterSlot(type)) {
        // Enemy and Boss are not told apart here, since both use EnemyController; only items are
        // compared by exact type.
        return dynamic_cast<const EnemyController*>(&slot) != nullptr;
    }
    const auto* item = dynamic_cast<const BaseItem*>(&slot);
    return item != nullptr && item->Type() == type;
}

}  // namespace

// Keeps a snapshot for walk targets and for PointPosition's fallback; a room moved later would
// still send the player to the old place.
void Room::Awake() {
    m_Position = transform()->position();
}

void Room::Init(const SlotData& slotData, int order) {
    m_Order = order;
    if (engine::GameObject* old = m_Content.Get()) {
        engine().Destroy(old);
    }
    // Both references are cleared before anything can fail, so an early return below leaves an
    // empty room and not a link to the destroyed content.
    m_Content.Reset();
    m_CurrentSlot.Reset();

    engine::GameObject* content =
        engine().Instantiate(slotData.slotTemplate, transform()->position(), gameObject());
    if (content == nullptr) {
        spdlog::error("Room \"{}\": the {} slot has no template", name(), ToString(slotData.type));
        return;
    }
    auto* slot = content->GetComponent<IRoomSlot>();
    if (slot == nullptr || !Matches(*slot, slotData.type)) {
        spdlog::error("Room \"{}\": template \"{}\" holds no {} content; the room stays empty",
                      name(), slotData.slotTemplate.name(), ToString(slotData.type));
        // The rejected object already hangs under the room as a child, so it has to be destroyed
        // as well as not stored.
        engine().Destroy(content);
        return;
    }
    m_Content = content;
    m_CurrentSlot = slot;
    slot->Init(slotData, order);
}

void Room::HandleJoin(PlayerController& player) {
    // The content received m_Order itself in Init, so the player gets one more: in a room of order
    // 4 the content has 4 and the player 5.
    player.UpdateRender(m_Order + 1);
    IRoomSlot* slot = CurrentSlot();
    if (slot == nullptr || slot->IsClaimed()) {
        player.Move(m_Position, nullptr);
        return;
    }

    const engine::Vec3 from = player.transform()->position();
    const engine::Vec3 first = PointPosition(point1);
    const engine::Vec3 second = PointPosition(point2);
    // The player takes the closer point and the enemy the other: at distances 1 and 3 the player
    // gets point1. The comparison is strict, so a tie gives the player point2.
    const bool nearerFirst =
        engine::Vec3::Distance(from, first) < engine::Vec3::Distance(from, second);
    const engine::Vec3 playerPoint = nearerFirst ? first : second;
    const engine::Vec3 enemyPoint = nearerFirst ? second : first;

    switch (slot->Data().type) {
        case SlotType::Boss:
            // The cast result is dereferenced unchecked; this relies on Init having kept only an
            // EnemyController for character slots.
            BossBranch(player, *dynamic_cast<EnemyController*>(slot), playerPoint, enemyPoint);
            break;
        case SlotType::Enemy:
            CombatBranch(player, *dynamic_cast<EnemyController*>(slot), playerPoint, enemyPoint);
            break;
        case SlotType::Item:
        case SlotType::Chest:
        case SlotType::DragonBall:
        case SlotType::Trap:
            InteractBranch(player);
            break;
    }
}

void Room::InteractBranch(PlayerController& player) {
    // The callback outlives this call, so it holds Refs, which turn null if the player or the item
    // is destroyed during the walk.
    engine::Ref<PlayerController> taker(&player);
    engine::Ref<BaseItem> item(dynamic_cast<BaseItem*>(CurrentSlot()));
    player.Move(m_Position, [taker, item] {
        if (taker && item) {
            taker->Interact(item.Get());
        }
    });
}

void Room::CombatBranch(PlayerController& player, EnemyController& enemy, engine::Vec3 playerPoint,
                        engine::Vec3 enemyPoint) {
    engine::Ref<PlayerController> fighter(&player);
    engine::Ref<EnemyController> opponent(&enemy);
    // Each side starts when it arrives, whatever the other is doing.
    player.Move(playerPoint, [fighter, opponent] {
        if (fighter && opponent) {
            fighter->Combating(opponent.Get());
        }
    });
    enemy.Move(enemyPoint, [fighter, opponent] {
        if (fighter && opponent) {
            opponent->Combating(fighter.Get());
        }
    });
}

void Room::BossBranch(PlayerController& player, EnemyController& boss, engine::Vec3 playerPoint,
                      engine::Vec3 enemyPoint) {
    // Decided from the powers at entry, before anyone moves. A boss the player cannot beat gets
    // the plain combat, without close-up or tutorial.
    if (!PlayerWinsFight(player.CurrentPower(), boss.CurrentPower())) {
        CombatBranch(player, boss, playerPoint, enemyPoint);
        return;
    }
    engine::Ref<PlayerController> fighter(&player);
    engine::Ref<EnemyController> opponent(&boss);
    player.Move(playerPoint, [fighter, opponent] {
        if (fighter && opponent) {
            fighter->Fighting(opponent.Get());
        }
    });
    boss.Move(enemyPoint, [fighter, opponent] {
        if (fighter && opponent) {
            opponent->Fighting(fighter.Get());
        }
    });
    auto showTutorial = [] {
        if (UIController::Instance != nullptr) {
            UIController::Instance->ShowFightTutorial();
        }
    };
    if (CameraController::Instance != nullptr) {
        CameraController::Instance->PlayCamera(CameraState::Fight, gameObject(), showTutorial);
    } else {
        // Without a camera the fight would never open.
        spdlog::warn("Room \"{}\": no camera for the boss close-up", name());
        showTutorial();
    }
}

// A room without content counts as cleared, here and in IsClear.
bool Room::IsEnemyCleared() const {
    const IRoomSlot* slot = CurrentSlot();
    return slot == nullptr || !slot->HasEnemy();
}

bool Room::IsClear() const {
    const IRoomSlot* slot = CurrentSlot();
    return slot == nullptr || slot->IsClaimed();
}

void Room::DisplayPower(bool isShowed) {
    IRoomSlot* slot = CurrentSlot();
    if (slot != nullptr && !slot->IsClaimed()) {
        slot->DisplayPower(isShowed);
    }
}

// Diagonal rooms are reached through up and down, and missing neighbours are skipped. A corner
// room with only up and right set shows three: right, up and up's right. This room's own label is
// left alone.
void Room::DisplayZone(bool isShowed) {
    auto show = [isShowed](const engine::Ref<Room>& room) {
        if (Room* live = room.Get()) {
            live->DisplayPower(isShowed);
        }
    };
    show(left);
    show(right);
    show(up);
    if (Room* above = up.Get()) {
        show(above->left);
        show(above->right);
    }
    show(down);
    if (Room* below = down.Get()) {
        show(below->left);
        show(below->right);
    }
}

// Items stay as they are, unlike in Reset, which passes the call to content of either kind.
void Room::ResetEnemy() {
    IRoomSlot* slot = CurrentSlot();
    if (slot != nullptr && IsCharacterSlot(slot->Data().type)) {
        if (auto* enemy = dynamic_cast<EnemyController*>(slot)) {
            enemy->ResetState();
        }
    }
}

void Room::Reset() {
    if (IRoomSlot* slot = CurrentSlot()) {
        slot->Reset();
    }
}

// A missing stand point falls back to the room's position; with both missing, the two fighters are
// sent to the same spot.
engine::Vec3 Room::PointPosition(const engine::Ref<engine::GameObject>& point) const {
    if (engine::GameObject* live = point.Get()) {
        return live->transform()->position();
    }
    return m_Position;
}

}  // namespace mightmaze
