#include "characters/EnemyController.h"

#include "engine/Engine.h"
#include "engine/Rendering.h"

#include <string>
#include <utility>

namespace mightmaze {

namespace {

constexpr std::string_view kCharacterLayer = "Character";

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
    m_StartPoint = transform()->position();
    m_HasStartPoint = true;
    SetState(CharacterState::Idle);
    UpdateScale();
}

void EnemyController::DisplayPower(bool isShowed) {
    if (PowerBar* powerBar = m_PowerBar.Get()) {
        powerBar->Display(isShowed);
    }
}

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
    if (m_HasStartPoint) {
        StopMove();
        transform()->SetPosition(m_StartPoint);
    }
    gameObject()->SetActive(true);
    DisplayPower(false);
    if (HealthBar* healthBar = m_HealthBar.Get()) {
        healthBar->Display(false);
    }
    Flip(1.0f);
    SetState(CharacterState::Idle);
}

}  // namespace mightmaze
