// UKVRFighterInputs: registration.
#include "KelvaranMaster/Input/KVRFighterInputs.h"

namespace
{
// Shown in the editor, read and written by content.
constexpr EPropertyFlags VisibleReadWrite = CPF_Edit | CPF_EditConst | CPF_BlueprintVisible;
} // namespace

IMPLEMENT_CLASS(UKVRFighterInputs, "/Script/KelvaranMaster")
{
    REFLECT_PROPERTY(MoveBuffer, VisibleReadWrite);
    REFLECT_PROPERTY(DPadState, VisibleReadWrite);
    REFLECT_PROPERTY(AttackState, VisibleReadWrite);
}

// The motion processors are not built yet: the calls only keep AttackState.
void UKVRFighterInputs::SetMotionProcessors()
{
}

void UKVRFighterInputs::AttackPressed(EKVRInputAttack InputAttack)
{
    AttackState = static_cast<EKVRInputAttack>(static_cast<uint8>(AttackState) | static_cast<uint8>(InputAttack));
}

void UKVRFighterInputs::AttackReleased(EKVRInputAttack InputAttack)
{
    AttackState = static_cast<EKVRInputAttack>(static_cast<uint8>(AttackState) & ~static_cast<uint8>(InputAttack));
}

void UKVRFighterInputs::CheckDirPatterns(EKVRInputDir Old, EKVRInputDir New)
{
    (void)Old;
    (void)New;
}

void UKVRFighterInputs::Tick(float DeltaTime)
{
    (void)DeltaTime;
}
