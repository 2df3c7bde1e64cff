/*
 * Runs the player's figure: Update reads the stick while the figure is Idle and out of a fight,
 * and hands it to the room it points at. Combating and Fighting lock the stick, and from there
 * animation events carry the fight: "damage" calls LandBlow, "end_atk" and "hurt" return to Idle.
 * A kill comes back through the controller's onEnemyKilled to OnTargetKilled, which wins the level
 * or unlocks the stick. A death only changes the state at first; the "die" event then loses the
 * level.
 */
#include "characters/PlayerController.h"

#include "characters/EnemyController.h"
#include "core/GameController.h"
#include "core/SkeletonData.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "maze/BaseItem.h"
#include "maze/FightRule.h"
#include "maze/Maze.h"
#include "maze/Room.h"
#include "presentation/AudioController.h"
#include "presentation/CameraController.h"
#include "presentation/EffectTemplates.h"
#include "ui/UIController.h"
#include "presentation/SortingLayers.h"

#include <string>

namespace mightmaze {

namespace {

// The ordinary fight's step towards the enemy, to the point halfway between the two.
constexpr float kCombatStepSeconds = 0.5f;

// The bars' local height for a skin type; every type except Boss and Hero gets 2.7.
float BarHeight(SkinType type) {
    switch (type) {
        case SkinType::Boss:
            return 2.8f;
        case SkinType::Hero:
            return 3.3f;
        default:
            return 2.7f;
    }
}

}  // namespace

void PlayerController::Awake() {
    CharacterController::Awake();
    for (engine::Renderer* renderer : GetComponentsInChildren<engine::Renderer>(true)) {
        // Effects keep their own layer and order, because UpdateRender touches only the renderers
        // collected here.
        if (!renderer->gameObject()->CompareTag(kVfxTag)) {
            m_Renderers.emplace_back(renderer);
        }
    }
}

void PlayerController::Start() {
    if (UIController::Instance != nullptr) {
        m_Joystick = UIController::Instance->Joystick();
    }
    // Taken once, before the figure is walked through the maze; Reset puts the figure back here.
    m_StartPoint = transform()->position();
    if (GameController* controller = m_Controller.Get()) {
        // The callback holds a Ref instead of `this`, so a kill announced after the player is gone
        // finds null and does nothing.
        engine::Ref<PlayerController> self(this);
        m_EnemyKilledSubscription = controller->onEnemyKilled.Add([self](Power power) {
            if (PlayerController* player = self.Get()) {
                player->OnTargetKilled(power);
            }
        });
    }
}

void PlayerController::OnDestroy() {
    if (GameController* controller = m_Controller.Get()) {
        controller->onEnemyKilled.Remove(m_EnemyKilledSubscription);
    }
    // The pet is an object of its own, created by SpawnPet, so it has to be destroyed explicitly.
    DestroyPet();
}

void PlayerController::Update() {
    // Both checks are needed: a player too weak to strike waits for the enemy's blow in Idle, and
    // only m_IsCombating then keeps the stick from being read.
    if (m_IsCombating || m_CurrentState != CharacterState::Idle) {
        return;
    }
    GameController* controller = m_Controller.Get();
    const engine::Joystick* joystick = m_Joystick.Get();
    if (controller == nullptr || joystick == nullptr ||
        controller->CurrentState() != GameState::Playing) {
        return;
    }
    Maze* maze = controller->CurrentMaze();
    if (maze == nullptr) {
        return;
    }
    Room* room = maze->GetTargetRoom(joystick->Direction());
    if (room == nullptr) {
        return;
    }
    // HandleJoin runs while the maze still counts the old room as current; the new room is
    // recorded only afterwards.
    room->HandleJoin(*this);
    maze->SetCurrentRoom(room);
}

void PlayerController::Init() {
    m_IsCombating = false;
    m_Power.value = kStartPower;
    if (PowerBar* powerBar = m_PowerBar.Get()) {
        powerBar->Init(kStartPower, false);
    }
    if (HealthBar* healthBar = m_HealthBar.Get()) {
        healthBar->Display(false);
    }
    // Comes before Idle is set, because re-skinning replays whatever state was last shown.
    ApplySkin();
    SetState(CharacterState::Idle);
    Flip(1.0f);
    UpdateScale();
}

void PlayerController::ApplySkin() {
    const GameController* controller = m_Controller.Get();
    const SkeletonData* entry =
        controller != nullptr ? controller->GetCurrentSkeletonData() : nullptr;
    if (entry == nullptr) {
        // The template's look stays; its events must still reach the player.
        SubscribeAnimationEvents();
        return;
    }
    const engine::Vec3 barPosition{0.0f, BarHeight(entry->type), 0.0f};
    if (PowerBar* powerBar = m_PowerBar.Get()) {
        powerBar->SetPosition(barPosition);
    }
    if (HealthBar* healthBar = m_HealthBar.Get()) {
        healthBar->SetPosition(barPosition);
    }
    // Assigned in both cases, so a skin without an effect name clears the effect of the skin worn
    // before.
    m_Settings.hitEffect = entry->hitEffectObj.empty()
                               ? engine::TemplateRef()
                               : engine().templates().Find(EffectTemplateName(entry->hitEffectObj));
    m_Settings.hitOffset = entry->hitOffset;
    if (SkeletonAnimationHandle* handle = m_AnimationHandle.Get()) {
        handle->Init(*entry);
        // The old state went with the re-initialisation; what was shown must play again.
        const CharacterState shown = m_CurrentState;
        m_CurrentState = CharacterState::None;
        SetState(shown);
    }
    // Must follow the handle's Init, which drops every subscription to the old animation state.
    // Without it "damage", "end_atk" and "die" would not arrive, and neither blows nor deaths
    // would run to their end.
    SubscribeAnimationEvents();
}

void PlayerController::Reset() {
    // A step still in progress would carry the figure away from the start point set below.
    StopMove();
    StopAllCoroutines();
    m_BattleCo.Reset();
    m_Target.Reset();
    DestroyPet();
    if (engine::ParticleRenderer* powFx = m_PowFx.Get()) {
        powFx->Stop();
    }
    transform()->SetPosition(m_StartPoint);
    if (SkeletonAnimationHandle* handle = m_AnimationHandle.Get()) {
        if (engine::skel::SkeletonRenderer* renderer = handle->Animation()) {
            renderer->Initialize(true);
        }
    }
    // The rebuilt state plays nothing yet: Idle is shown again even if it was the last state.
    m_CurrentState = CharacterState::None;
    SetState(CharacterState::Idle);
    // Also renews the animation event subscription, through ApplySkin, after the renderer was
    // rebuilt above.
    Init();
}

void PlayerController::Revive(engine::Vec3 revivePoint) {
    m_IsCombating = false;
    SetJoystickEnabled(true);
    transform()->SetPosition(revivePoint);
    DisplayPower(true);
    SetState(CharacterState::Idle);
    // A Battle routine left running would go on turning taps into blows against the boss, since
    // the figure is Idle again.
    StopAllCoroutines();
    m_BattleCo.Reset();
}

void PlayerController::DisplayPower(bool isShowed) {
    if (PowerBar* powerBar = m_PowerBar.Get()) {
        powerBar->Display(isShowed);
    }
}

void PlayerController::AddPower(Power power) {
    m_Power.value = ApplyGain(m_Power.value, power);
    if (PowerBar* powerBar = m_PowerBar.Get()) {
        powerBar->UpdateVisual(m_Power.value);
    }
    UpdateScale();
}

void PlayerController::SubPower(Power power) {
    m_Power.value = ApplyLoss(m_Power.value, power);
    if (PowerBar* powerBar = m_PowerBar.Get()) {
        powerBar->UpdateVisual(m_Power.value);
    }
    UpdateScale();
}

void PlayerController::DamageByTrap(Power power) {
    const TrapOutcome outcome = ApplyTrap(m_Power.value, power);
    // Decided before anything is subtracted, which is why a deadly trap leaves the power as it
    // was.
    if (outcome.dies) {
        Die();
        return;
    }
    SubPower(power);
    if (PowerBar* powerBar = m_PowerBar.Get()) {
        powerBar->UpdateVisual(m_Power.value);
    }
    // Update ignores the stick until the "hurt" event brings the state back to Idle.
    SetState(CharacterState::Hurt);
}

// Shared by blows and traps. It does not end the level itself; HandleEvent does that on "die", so
// the animation gets to play first.
void PlayerController::Die() {
    if (PowerBar* powerBar = m_PowerBar.Get()) {
        powerBar->Display(false);
    }
    if (HealthBar* healthBar = m_HealthBar.Get()) {
        healthBar->Display(false);
    }
    SetState(CharacterState::Die);
    if (engine::ParticleRenderer* powFx = m_PowFx.Get()) {
        powFx->Stop();
    }
}

void PlayerController::Damage(Power power) {
    // A figure dies once: a late blow must not raise a second death.
    if (m_CurrentState == CharacterState::Die) {
        return;
    }
    // Blows draw on m_CurrentHealth and leave m_Power alone. A player of power 12 enters an
    // ordinary fight with health 12, and after losing and being revived still has power 12.
    m_CurrentHealth = ApplyBlow(m_CurrentHealth, power.value);
    spdlog::debug("Health: {}", m_CurrentHealth);
    if (m_CurrentHealth <= 0) {
        Die();
        if (GameController* controller = m_Controller.Get()) {
            controller->SpawnDamageEffect(transform()->position());
        }
        return;
    }
    if (HealthBar* healthBar = m_HealthBar.Get()) {
        healthBar->UpdateVisual(m_CurrentHealth);
    }
    SetState(CharacterState::Hurt);
}

void PlayerController::SpawnPet(const PetData& petData) {
    // A pet spawned over another would be left behind, owned by no one.
    DestroyPet();
    engine::GameObject* object = engine().Instantiate(petData.petTemplate, transform()->position());
    // Covers both a template that cannot be instantiated and one without a PetController. Either
    // way no power is added, and a half-usable object is destroyed instead of staying in the
    // scene.
    PetController* pet = object != nullptr ? object->GetComponent<PetController>() : nullptr;
    if (pet == nullptr) {
        spdlog::error("SpawnPet: the pet template \"{}\" holds no pet", petData.petTemplate.name());
        if (object != nullptr) {
            engine().Destroy(object);
        }
        return;
    }
    m_Pet = pet;
    pet->Init(gameObject());
    // Reached only when the pet exists, so the power is never granted without it.
    AddPower(petData.power);
}

void PlayerController::DestroyPet() {
    if (PetController* pet = m_Pet.Get()) {
        engine().Destroy(pet->gameObject());
    }
    m_Pet.Reset();
}

void PlayerController::FaceTarget(engine::Vec3 target) {
    // The pet turns from its own position, not the player's, so the two can differ: with the
    // player at x 0, the pet at -1.2 and the target at -0.5, the player faces left and the pet
    // right.
    CharacterController::FaceTarget(target);
    if (PetController* pet = m_Pet.Get()) {
        pet->FaceTarget(target);
    }
}

void PlayerController::UpdateRender(int order) {
    for (const engine::Ref<engine::Renderer>& ref : m_Renderers) {
        // Renderers destroyed since Awake are skipped.
        if (engine::Renderer* renderer = ref.Get()) {
            renderer->SetSortingLayerName(std::string(kCharacterLayer));
            renderer->SetSortingOrder(order);
        }
    }
}

void PlayerController::Interact(BaseItem* item) {
    if (item == nullptr) {
        return;
    }
    // Set before the item acts, so that it cannot overwrite the Hurt or Die a trap brings about.
    SetState(CharacterState::Idle);
    switch (item->Type()) {
        case SlotType::Item:
            item->Interact(*this);
            if (engine::ParticleRenderer* powFx = m_PowFx.Get()) {
                powFx->Play();
            }
            break;
        case SlotType::Chest:
        case SlotType::DragonBall:
        case SlotType::Trap:
            item->Interact(*this);
            break;
        // Enemies are fought through Combating and Fighting, so there is nothing to take here.
        case SlotType::Enemy:
        case SlotType::Boss:
            break;
    }
    // A trap that killed loses the level on the death animation; the same take must not also
    // win it.
    if (m_CurrentState == CharacterState::Die) {
        return;
    }
    GameController* controller = m_Controller.Get();
    if (controller != nullptr && controller->CheckResult()) {
        controller->EndLevel(true, true);
    }
}

void PlayerController::OnTargetKilled(Power power) {
    GameController* controller = m_Controller.Get();
    // On a win the method returns with m_IsCombating still set and the stick still locked, so the
    // figure cannot walk off during Victory.
    if (controller != nullptr && controller->CheckResult()) {
        SetState(CharacterState::Victory);
        controller->EndLevel(true, false);
        return;
    }
    m_Target.Reset();
    m_IsCombating = false;
    SetJoystickEnabled(true);
    AddPower(power);
    // A boss beaten while other enemies stand: the stick is read only in play, so the game
    // goes back to it (and to its music) instead of staying in the fight for good, and the
    // fight's look is undone: the camera follows at the play size again, the health bar goes
    // and the power number comes back.
    if (controller != nullptr && controller->CurrentState() == GameState::Fighting) {
        if (HealthBar* healthBar = m_HealthBar.Get()) {
            healthBar->Display(false);
        }
        DisplayPower(true);
        if (CameraController::Instance != nullptr) {
            CameraController::Instance->PlayCamera(CameraState::Follow, gameObject(), nullptr);
        }
        controller->StartGame();
    }
}

void PlayerController::Combating(CharacterController* target) {
    m_IsCombating = true;
    SetJoystickEnabled(false);
    // An ordinary fight starts with health equal to power; Damage counts down from it.
    m_CurrentHealth = m_Power.value;
    if (target == nullptr) {
        return;
    }
    const engine::Vec3 enemyAt = target->transform()->position();
    FaceTarget(enemyAt);
    if (PlayerWinsFight(m_Power.value, target->CurrentPower())) {
        const engine::Vec3 at = transform()->position();
        // Ends any earlier move, so two tweens do not pull at the same transform. From x 0 with
        // the enemy at x 4, the new step ends at x 2 after half a second.
        StopMove();
        m_MovementTween =
            engine().tweens().Move(*transform(), at + (enemyAt - at) * 0.5f, kCombatStepSeconds);
        Attack(target);
    } else {
        // The weaker side stands still and waits for the enemy's blow to arrive through Damage.
        SetState(CharacterState::Idle);
    }
}

void PlayerController::Fighting(CharacterController* target) {
    m_IsCombating = true;
    SetJoystickEnabled(false);
    SetUpBattle();
    if (target == nullptr) {
        return;
    }
    FaceTarget(target->transform()->position());
    // Battle accepts taps only in Idle, so the fight has to begin in that state.
    SetState(CharacterState::Idle);
    m_BattleCo = StartCoroutine(Battle(engine::Ref<CharacterController>(target)));
}

engine::Routine PlayerController::Battle(engine::Ref<CharacterController> boss) {
    // The routine stops with the player, so `this` stays valid across the waits. A boss still
    // walking to its point has not set up its health yet and must not read as already beaten.
    co_await engine::WaitUntil([this, boss] {
        const GameController* controller = m_Controller.Get();
        // A boss that no longer exists also ends the wait; the loop below is then skipped and the
        // routine finishes.
        return controller != nullptr && controller->CurrentState() == GameState::Fighting &&
               (!boss || boss->CurrentHealth() > 0);
    });
    // The Ref is tested again on every pass, because the boss may be destroyed between two frames.
    while (boss && boss->CurrentHealth() > 0) {
        // A stopped game (an ad, the offline blocker or the leave question over the fight)
        // takes no blow.
        if (m_CurrentState == CharacterState::Idle && engine().input().GetPointerDown() &&
            !engine().time().isStopped()) {
            // Taps count only in Idle, so one made while the figure is Hurt is dropped, not stored
            // for later.
            Attack(boss.Get());
        }
        // Hands control back after each pass, so a tap is looked at once per frame.
        co_await engine::NextFrame{};
    }
}

void PlayerController::HandleEvent(engine::skel::TrackEntry& trackEntry,
                                   const engine::skel::Event& e) {
    (void)trackEntry;
    const std::string& name = e.name();
    if (name == "damage") {
        // The blow is dealt at this point of the attack animation, not at the moment Attack is
        // called.
        LandBlow();
    } else if (name == "end_atk" || name == "hurt") {
        // Idle is what Update and Battle wait for, so this event lets the player act again.
        SetState(CharacterState::Idle);
    } else if (name == "die") {
        if (GameController* controller = m_Controller.Get()) {
            controller->EndLevel(false, false);
        }
    } else if (name == "step_r1") {
        PlayFootStep(0);
    } else if (name == "step_r2") {
        PlayFootStep(1);
    }
}

void PlayerController::PlayFootStep(size_t index) {
    // A missing clip is simply silent: with one clip configured, "step_r1" sounds and "step_r2"
    // does not.
    if (index < m_Settings.footStepClips.size() && AudioController::Instance != nullptr) {
        AudioController::Instance->PlaySound(m_Settings.footStepClips[index], 0.0f);
    }
}

// Combating and Fighting lock the stick; Revive releases it, and so does OnTargetKilled when the
// level goes on.
void PlayerController::SetJoystickEnabled(bool enabled) {
    if (engine::Joystick* joystick = m_Joystick.Get()) {
        if (enabled) {
            joystick->Enable();
        } else {
            joystick->Disable();
        }
    }
}

}  // namespace mightmaze
