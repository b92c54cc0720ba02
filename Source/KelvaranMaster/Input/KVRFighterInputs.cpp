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
