#include "characters/PlayerController.h"

#include "core/GameController.h"
#include "core/SkeletonData.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SpriteRenderer.h"
#include "maze/BaseItem.h"
#include "maze/Maze.h"
#include "maze/Room.h"
#include "ui/UIController.h"

#include <string>

namespace mightmaze {

namespace {

constexpr std::string_view kCharacterLayer = "Character";
constexpr std::string_view kVfxTag = "Vfx";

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
        if (!renderer->gameObject()->CompareTag(kVfxTag)) {
            m_Renderers.emplace_back(renderer);
        }
    }
}

void PlayerController::Start() {
    if (UIController::Instance != nullptr) {
        m_Joystick = UIController::Instance->Joystick();
    }
    m_StartPoint = transform()->position();
    if (GameController* controller = m_Controller.Get()) {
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
    DestroyPet();
}

void PlayerController::Update() {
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
        return;
    }
    const engine::Vec3 barPosition{0.0f, BarHeight(entry->type), 0.0f};
    if (PowerBar* powerBar = m_PowerBar.Get()) {
        powerBar->SetPosition(barPosition);
    }
    if (HealthBar* healthBar = m_HealthBar.Get()) {
        healthBar->SetPosition(barPosition);
    }
    m_Settings.hitEffect = entry->hitEffectObj.empty()
                               ? engine::TemplateRef()
                               : engine().templates().Find("Effects/" + entry->hitEffectObj);
    m_Settings.hitOffset = entry->hitOffset;
    // Until the skeletal runtime draws the skin, the figure shows the skin's picture.
    if (engine::GameObject* skeleton = m_Skeleton.Get()) {
        if (auto* picture = skeleton->GetComponent<engine::SpriteRenderer>()) {
            picture->sprite = entry->skin;
        }
    }
}

void PlayerController::Reset() {
    StopMove();
    DestroyPet();
    if (engine::ParticleRenderer* powFx = m_PowFx.Get()) {
        powFx->Stop();
    }
    transform()->SetPosition(m_StartPoint);
    SetState(CharacterState::Idle);
    Init();
}

void PlayerController::Revive(engine::Vec3 revivePoint) {
    m_IsCombating = false;
    SetJoystickEnabled(true);
    transform()->SetPosition(revivePoint);
    DisplayPower(true);
    SetState(CharacterState::Idle);
    StopAllCoroutines();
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
    if (outcome.dies) {
        Die();
        // The death animation's "die" event will end the level once the skeletal runtime
        // plays it; until then the level is lost at once.
        if (GameController* controller = m_Controller.Get()) {
            controller->EndLevel(false, false);
        }
        return;
    }
    SubPower(power);
    SetState(CharacterState::Hurt);
    // The hurt animation's end event will bring the player back; until it exists, at once.
    SetState(CharacterState::Idle);
}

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

void PlayerController::SpawnPet(const PetData& petData) {
    // A pet spawned over another would be left behind, owned by no one.
    DestroyPet();
    engine::GameObject* pet = engine().Instantiate(petData.petTemplate, transform()->position());
    if (pet == nullptr) {
        spdlog::error("SpawnPet: the pet has no template");
        return;
    }
    m_Pet = pet;
    AddPower(petData.power);
}

void PlayerController::DestroyPet() {
    if (engine::GameObject* pet = m_Pet.Get()) {
        engine().Destroy(pet);
    }
    m_Pet.Reset();
}

void PlayerController::UpdateRender(int order) {
    for (const engine::Ref<engine::Renderer>& ref : m_Renderers) {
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
        case SlotType::Enemy:
        case SlotType::Boss:
            break;
    }
    // A trap that killed has lost the level; the same take must not also win it.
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
    if (controller != nullptr && controller->CheckResult()) {
        SetState(CharacterState::Victory);
        controller->EndLevel(true, false);
        return;
    }
    m_Target.Reset();
    m_IsCombating = false;
    SetJoystickEnabled(true);
    AddPower(power);
}

void PlayerController::Combating(CharacterController* target) {
    // The fight itself comes with the fight animations; until then the player stands and may
    // walk on.
    if (target != nullptr) {
        FaceTarget(target->transform()->position());
    }
    SetState(CharacterState::Idle);
}

void PlayerController::Fighting(CharacterController* target) {
    Combating(target);
}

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
