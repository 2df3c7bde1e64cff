/*
 * Runs an enemy from its maze slot through the fight to its death or the next try. An ordinary
 * fight is settled by one comparison in Combating, while a boss fight runs as the Battle routine,
 * which strikes on a cooldown. Both depend on animation events: HandleEvent lands the blow and
 * brings the state back to Idle, and Battle attacks only from Idle. Init supplies the slot's data,
 * and Start records the position that both resets return to.
 */
#include "characters/EnemyController.h"

#include "core/GameController.h"
#include "engine/Engine.h"
#include "engine/Rendering.h"
#include "maze/FightRule.h"
#include "presentation/AudioController.h"
#include "ui/UIController.h"
#include "presentation/SortingLayers.h"

#include <string>
#include <utility>

namespace mightmaze {

namespace {

constexpr std::string_view kKeySound = "sfx_get_key";

}  // namespace

void EnemyController::ConfigureEnemy(engine::TemplateRef keyTemplate, engine::GameObject* keyHolder,
                                     float attackCooldown) {
    m_KeyTemplate = std::move(keyTemplate);
    m_KeyHolder = keyHolder;
    m_AttackCooldown = attackCooldown;
}

void EnemyController::Init(const SlotData& data, int order) {
    m_Data = data;
    m_HasKey = data.hasItem;
    m_IsClaimed = false;
    m_HasEnemy = true;
    m_Power = data.power;
    if (PowerBar* powerBar = m_PowerBar.Get()) {
        powerBar->Init(m_Power.value, false);
    }
    if (HealthBar* healthBar = m_HealthBar.Get()) {
        healthBar->Display(false);
    }
    Flip(1.0f);
    // Created before the loop over the renderers, so that the key gets the enemy's sorting layer
    // and order as well.
    if (m_HasKey && m_KeyTemplate) {
        engine::GameObject* holder = m_KeyHolder ? m_KeyHolder.Get() : gameObject();
        m_Key = engine().Instantiate(m_KeyTemplate, holder);
    }
    for (engine::Renderer* renderer : GetComponentsInChildren<engine::Renderer>(true)) {
        renderer->SetSortingLayerName(std::string(kCharacterLayer));
        renderer->SetSortingOrder(order);
    }
}

void EnemyController::Start() {
    SubscribeAnimationEvents();
    m_StartPoint = transform()->position();
    // Until this is set, the resets leave the position alone instead of moving the enemy to a
    // point never recorded.
    m_HasStartPoint = true;
    SetState(CharacterState::Idle);
    UpdateScale();
}

void EnemyController::DisplayPower(bool isShowed) {
    if (PowerBar* powerBar = m_PowerBar.Get()) {
        powerBar->Display(isShowed);
    }
}

void EnemyController::Combating(CharacterController* target) {
    // Health equals power here, without the tripling of a boss fight.
    m_CurrentHealth = m_Power.value;
    if (target == nullptr) {
        return;
    }
    FaceTarget(target->transform()->position());
    // The enemy strikes only when the player would lose. Otherwise it stays idle and waits for the
    // player's blow.
    if (!PlayerWinsFight(target->CurrentPower(), m_Power.value)) {
        Attack(target);
    } else {
        SetState(CharacterState::Idle);
    }
}

void EnemyController::Fighting(CharacterController* target) {
    // Runs even without a target, so the bars are switched and the health is set. A power of 50
    // gives 150 health.
    SetUpBattle();
    if (target == nullptr) {
        return;
    }
    FaceTarget(target->transform()->position());
    // The "end_provoke" event returns the enemy to Idle; until then Battle cannot attack.
    SetState(CharacterState::Provoke);
    m_BattleCo = StartCoroutine(Battle(engine::Ref<CharacterController>(target)));
}

engine::Routine EnemyController::Battle(engine::Ref<CharacterController> player) {
    // The routine stops with the enemy's object, so `this` stays valid across the waits.
    co_await engine::WaitUntil([this] {
        const GameController* controller = m_Controller.Get();
        return controller != nullptr && controller->CurrentState() == GameState::Fighting;
    });
    co_await engine::WaitForSeconds{kFirstStrikeDelay};
    // Counted in the clock's own doubles and compared with its slack, so that a cooldown of a
    // whole number of frames strikes on its frame, not one late from rounding.
    double timer = 0.0;
    while (true) {
        CharacterController* target = player.Get();
        if (target == nullptr) {
            co_return;
        }
        if (target->CurrentHealth() <= 0) {
            SetState(CharacterState::Victory);
            co_return;
        }
        // Falls in every state, so the cooldown counts from the start of an attack. With 1.5
        // seconds, an attack lasting 0.8 is followed by a wait of 0.7, while one lasting 2.0 is
        // followed by the next strike as soon as the enemy is idle.
        timer -= engine().time().deltaTimeAsDouble();
        if (timer <= engine::kTimeEpsilon && m_CurrentState == CharacterState::Idle) {
            Attack(target);
            timer = m_AttackCooldown;
        }
        co_await engine::NextFrame{};
    }
}

void EnemyController::Damage(Power power) {
    // A defeated enemy reports its kill once: a late blow would pay its power twice.
    if (m_IsClaimed) {
        return;
    }
    m_CurrentHealth = ApplyBlow(m_CurrentHealth, power.value);
    if (HealthBar* healthBar = m_HealthBar.Get()) {
        healthBar->UpdateVisual(m_CurrentHealth);
    }
    if (m_CurrentHealth > 0) {
        SetState(CharacterState::Hurt);
        return;
    }
    // Set before the controller is told, so a blow arriving during those calls is already ignored.
    m_IsClaimed = true;
    m_HasEnemy = false;
    DisplayPower(false);
    if (HealthBar* healthBar = m_HealthBar.Get()) {
        healthBar->Display(false);
    }
    SetState(CharacterState::Die);
    if (GameController* controller = m_Controller.Get()) {
        controller->SpawnDamageEffect(transform()->position());
        // Pays the full power of the slot, not the health that was left.
        controller->KillEnemy(m_Power);
    }
    HandOverKey();
}

void EnemyController::HandOverKey() {
    if (!m_HasKey) {
        return;
    }
    // Cleared first, so the key is handed over once.
    m_HasKey = false;
    if (AudioController::Instance != nullptr) {
        AudioController::Instance->PlaySound(kKeySound);
    }
    if (engine::GameObject* key = m_Key.Get()) {
        if (UIController::Instance != nullptr) {
            // The position is read while the key object still exists; it is destroyed just below.
            UIController::Instance->MoveKeyUI(key->transform()->position());
        }
        engine().Destroy(key);
    }
    m_Key.Reset();
}

void EnemyController::HandleEvent(engine::skel::TrackEntry& trackEntry,
                                  const engine::skel::Event& e) {
    (void)trackEntry;
    const std::string& name = e.name();
    if (name == "damage") {
        LandBlow();
    } else if (name == "end_atk" || name == "hurt" || name == "end_provoke") {
        SetState(CharacterState::Idle);
    } else if (name == "die") {
        // Hidden only when the death animation reports its end. Reset switches the object on
        // again.
        gameObject()->SetActive(false);
    }
}

// Puts a living enemy back in place with its power shown. Unlike Reset, it leaves a running
// battle, the target and the claimed flag untouched.
void EnemyController::ResetState() {
    if (m_HasStartPoint) {
        StopMove();
        transform()->SetPosition(m_StartPoint);
    }
    if (HealthBar* healthBar = m_HealthBar.Get()) {
        healthBar->Display(false);
    }
    DisplayPower(true);
    Flip(1.0f);
    SetState(CharacterState::Idle);
}

void EnemyController::Reset() {
    m_IsClaimed = false;
    m_HasEnemy = true;
    // A fight still running would strike the player of the new try.
    StopAllCoroutines();
    m_BattleCo.Reset();
    m_Target.Reset();
    if (m_HasStartPoint) {
        // The tween has to stop first, or it would go on moving the enemy away from its start
        // point.
        StopMove();
        transform()->SetPosition(m_StartPoint);
    }
    // A defeated enemy was switched off by its "die" event, so it is activated before its state is
    // set.
    gameObject()->SetActive(true);
    DisplayPower(false);
    if (HealthBar* healthBar = m_HealthBar.Get()) {
        healthBar->Display(false);
    }
    Flip(1.0f);
    SetState(CharacterState::Idle);
}

}  // namespace mightmaze
