// UKVRGameInstance: registration, the default binding sets and the mode helpers.
#include "KelvaranMaster/Match/KVRGameInstance.h"

#include "KelvaranMaster/KVRPawn.h"
#include "KelvaranMaster/KVRPawn_Transformed.h"
#include "KelvaranMaster/Match/KVRArcadeLadder.h"

namespace
{
// Holds what the menus choose for a stage and builds the key binding sets. The constructor fills
// Bindings from the keyboard and gamepad defaults, and RestoreBindingDefaults later applies the
// same split by index. The default sets and the null set go through MakeBindings, which pairs a
// flat list of ten keys with the slots of BoundDirections and BoundAttacks, so the order of those
// two arrays is a contract with the key lists. The mode flags are plain state that match set-up
// reads to decide who is human and who is a CPU.
constexpr EPropertyFlags Edit = CPF_Edit | CPF_BlueprintVisible;
// Shown read-only in the editor, read and written by content.
constexpr EPropertyFlags Visible = CPF_Edit | CPF_EditConst | CPF_BlueprintVisible;
// Lacks CPF_Edit, so the property does not appear in the editor's details panels, and content can
// read it but not write it.
constexpr EPropertyFlags ReadOnly = CPF_BlueprintVisible | CPF_BlueprintReadOnly;
constexpr EFunctionFlags Callable = FUNC_BlueprintCallable;
constexpr EFunctionFlags Pure = FUNC_BlueprintCallable | FUNC_BlueprintPure;

// The slots every default set binds, in the order the maps are filled.
constexpr EKVRInputDir BoundDirections[] = {EKVRInputDir::KVRID_Up, EKVRInputDir::KVRID_Down,
                                            EKVRInputDir::KVRID_Left, EKVRInputDir::KVRID_Right};
// The order matters: MakeBindings takes keys 4 to 9 for these six slots, after the four
// directions. Reordering or adding a slot means changing the key lists and their size of 10 as
// well.
constexpr EKVRInputAttack BoundAttacks[] = {
    EKVRInputAttack::KVRIA_Light,   EKVRInputAttack::KVRIA_Medium,      EKVRInputAttack::KVRIA_Heavy,
    EKVRInputAttack::KVRIA_Special, EKVRInputAttack::KVRIA_MediumHeavy, EKVRInputAttack::KVRIA_Transform};
} // namespace

IMPLEMENT_CLASS(UKVRGameInstance, "/Script/KelvaranMaster")
{
    REFLECT_PROPERTY(P1ControllerID, Visible);
    REFLECT_PROPERTY(P2ControllerID, Visible);
    REFLECT_PROPERTY(MenuControllerID, Visible);
    REFLECT_PROPERTY(bDisclaimerAccepted, Visible);
    REFLECT_PROPERTY(bDisclaimerAcceptedOnce, Visible);
    REFLECT_PROPERTY(P1Char, Edit);
    REFLECT_PROPERTY(P1Transformed, Edit);
    REFLECT_PROPERTY(P2Char, Edit);
    REFLECT_PROPERTY(P2Transformed, Edit);
    REFLECT_PROPERTY(bTrainingMode, Edit);
    REFLECT_PROPERTY(bTrainingAutoRefill, Edit);
    REFLECT_PROPERTY(bVersusCPU, Edit);
    REFLECT_PROPERTY(bCPUVersusCPU, Edit);
    REFLECT_PROPERTY(bArcadeMode, Edit);
    REFLECT_PROPERTY(AILevel, Edit);
    REFLECT_PROPERTY(TrainingRingsRegen, Edit);
    REFLECT_PROPERTY(TrainingRingsIndex, Edit);
    REFLECT_PROPERTY(ArcadeLadder, Edit);
    REFLECT_PROPERTY(TransformGain, Edit);
    REFLECT_PROPERTY(SuperGain, Edit);
    REFLECT_PROPERTY(bAttackDataVisible, Edit);
    REFLECT_PROPERTY(bInputsVisible, Edit);
    // Content can only read this flag; it asks for a change through the game mode's ShowHitboxes,
    // which also updates the fighters' shapes.
    REFLECT_PROPERTY(bHitboxesVisible, ReadOnly);
    REFLECT_PROPERTY(bFrameDataVisible, Edit);
    REFLECT_PROPERTY(Bindings, Edit);
    REFLECT_FUNCTION(IsSinglePlayerMode, Pure);
    REFLECT_FUNCTION(ResetModeData, Callable);
    REFLECT_FUNCTION(RestoreBindingDefaults, Callable, "Index");
    REFLECT_FUNCTION(SetNullBindingsToDefaults, Callable);
    REFLECT_FUNCTION(GetNullBindings, Pure);
    REFLECT_FUNCTION(GetKeyboardDefaults, Pure);
    REFLECT_FUNCTION(GetGamepadDefaults, Pure);
    REFLECT_FUNCTION(GetInvalidKey, Pure);
}

UKVRGameInstance::UKVRGameInstance()
{
    // Must be added first: the position in Bindings is the controller id, and id 0 is the
    // keyboard.
    Bindings.Add(GetKeyboardDefaults());
    // Starts at 1 because the keyboard set already fills index 0; with DefaultBindingSets at 4
    // this adds the sets for ids 1, 2 and 3.
    for (int32 Index = 1; Index < DefaultBindingSets; ++Index)
    {
        Bindings.Add(GetGamepadDefaults());
    }
    AILevel = 1.f;
}

UKVRGameInstance::~UKVRGameInstance() = default;

// Taking the array by reference fixes its size, so a list declared with another length does not
// compile. The loops read 4 direction keys and then 6 attack keys, which uses up the ten exactly.
FKVRPlayerBindings UKVRGameInstance::MakeBindings(const FKey (&Keys)[10])
{
    FKVRPlayerBindings Result;
    int32 Next = 0;
    for (const EKVRInputDir Direction : BoundDirections)
    {
        Result.Directions.Add(Direction, Keys[Next++]);
    }
    for (const EKVRInputAttack Attack : BoundAttacks)
    {
        Result.Attacks.Add(Attack, Keys[Next++]);
    }
    return Result;
}

FKVRPlayerBindings UKVRGameInstance::GetKeyboardDefaults() const
{
    // In slot order the arrows are the directions, then A is Light, S Medium, D Heavy, Z Special,
    // V MediumHeavy and X Transform.
    const FKey Keys[10] = {EKeys::Up, EKeys::Down, EKeys::Left, EKeys::Right, EKeys::A,
                           EKeys::S,  EKeys::D,    EKeys::Z,    EKeys::V,     EKeys::X};
    return MakeBindings(Keys);
}

FKVRPlayerBindings UKVRGameInstance::GetGamepadDefaults() const
{
    // The face buttons left, top, right and bottom give Light, Medium, Heavy and Special; the
    // right trigger gives MediumHeavy and the right shoulder Transform.
    const FKey Keys[10] = {EKeys::Gamepad_DPad_Up,          EKeys::Gamepad_DPad_Down,
                           EKeys::Gamepad_DPad_Left,        EKeys::Gamepad_DPad_Right,
                           EKeys::Gamepad_FaceButton_Left,  EKeys::Gamepad_FaceButton_Top,
                           EKeys::Gamepad_FaceButton_Right, EKeys::Gamepad_FaceButton_Bottom,
                           EKeys::Gamepad_RightTrigger,     EKeys::Gamepad_RightShoulder};
    return MakeBindings(Keys);
}

// The result has entries in both maps, so SetNullBindingsToDefaults does not count it as empty.
FKVRPlayerBindings UKVRGameInstance::GetNullBindings() const
{
    const FKey Invalid = GetInvalidKey();
    const FKey Keys[10] = {Invalid, Invalid, Invalid, Invalid, Invalid,
                           Invalid, Invalid, Invalid, Invalid, Invalid};
    return MakeBindings(Keys);
}

FKey UKVRGameInstance::GetInvalidKey() const
{
    return EKeys::Invalid;
}

bool UKVRGameInstance::IsSinglePlayerMode() const
{
    // Arcade mode on its own does not count here; one of these three flags has to be set with it.
    return bTrainingMode || bVersusCPU || bCPUVersusCPU;
}

// With the flags cleared IsSinglePlayerMode is false, so a stage started now is set up for two
// human players unless a mode is chosen first.
void UKVRGameInstance::ResetModeData()
{
    bTrainingMode = false;
    bVersusCPU = false;
    bCPUVersusCPU = false;
    bArcadeMode = false;
}

void UKVRGameInstance::RestoreBindingDefaults(int32 Index)
{
    if (!Bindings.IsValidIndex(Index))
    {
        return;
    }
    const FKVRPlayerBindings Defaults = Index == 0 ? GetKeyboardDefaults() : GetGamepadDefaults();
    // Replaces both maps whole, so a player's own keys in this set are lost, not merged with the
    // defaults.
    Bindings[Index].Directions = Defaults.Directions;
    Bindings[Index].Attacks = Defaults.Attacks;
}

void UKVRGameInstance::SetNullBindingsToDefaults()
{
    // Runs over the actual length and not DefaultBindingSets, so an array that has been shortened
    // or extended is handled too.
    for (int32 Index = 0; Index < Bindings.Num(); ++Index)
    {
        if (Bindings[Index].Directions.Num() == 0 && Bindings[Index].Attacks.Num() == 0)
        {
            RestoreBindingDefaults(Index);
        }
    }
}
