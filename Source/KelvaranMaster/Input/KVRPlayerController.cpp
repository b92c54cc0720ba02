// AKVRPlayerController: registration, construction, bindings, the frame, possession and the input history.
#include "KelvaranMaster/Input/KVRPlayerController.h"

#include "Core/HAL/PlatformTime.h"
#include "Engine/GameFramework/LocalPlayer.h"
#include "Engine/Input/InputComponent.h"
#include "Engine/World/World.h"
#include "KelvaranMaster/Input/KVRFighterInputs.h"
#include "KelvaranMaster/KVRPawn.h"
#include "KelvaranMaster/Match/KVRGameInstance.h"

namespace
{
// Flag sets for the registrations below; Pure carries FUNC_Const as well, and both functions
// registered with it are const methods.
constexpr EFunctionFlags ExecOnly = FUNC_None;
constexpr EFunctionFlags Callable = FUNC_BlueprintCallable;
constexpr EFunctionFlags Pure = FUNC_BlueprintCallable | FUNC_BlueprintPure | FUNC_Const;

const FName HorizontalAxisName("HorizontalAxis");
const FName VerticalAxisName("VerticalAxis");

/** The reverse of a key map, in the map's order: a key bound twice keeps the last value. */
template <typename ValueT>
void RebuildReverseMap(const TMap<ValueT, FKey>& Forward, TMap<FKey, ValueT>& Reverse)
{
    // Emptied first, so a key that lost its binding no longer resolves after a rebind.
    Reverse.Empty();
    for (const auto& Pair : Forward)
    {
        Reverse.Add(Pair.Value, Pair.Key);
    }
}
} // namespace

IMPLEMENT_CLASS(AKVRPlayerController, "/Script/KelvaranMaster")
{
    REFLECT_PROPERTY(Inputs, CPF_Edit | CPF_EditConst | CPF_BlueprintVisible | CPF_InstancedReference);

    REFLECT_FUNCTION(BuildBindingsFromSettings, Callable);
    REFLECT_FUNCTION(KeyPressed, ExecOnly, "Key");
    REFLECT_FUNCTION(KeyReleased, ExecOnly, "Key");
    REFLECT_FUNCTION(DirPressed, ExecOnly, "InputDir", "ACWNeighborKey", "CWNeighborKey");
    REFLECT_FUNCTION(DirReleased, ExecOnly, "InputDir", "ACWNeighborKey", "CWNeighborKey");
    REFLECT_FUNCTION(HorizontalAxisPressed, ExecOnly, "Value");
    REFLECT_FUNCTION(VerticalAxisPressed, ExecOnly, "Value");
    REFLECT_FUNCTION(AttackPressed, ExecOnly, "InputAttack");
    REFLECT_FUNCTION(AttackReleased, ExecOnly, "InputAttack");
    REFLECT_FUNCTION(TransformPressed, ExecOnly);
    REFLECT_FUNCTION(TransformReleased, ExecOnly);
    REFLECT_FUNCTION(GetInputBufferElement, Pure, "Element");
    REFLECT_FUNCTION(GetInputBufferSize, Pure);
}

AKVRPlayerController::AKVRPlayerController(const FObjectInitializer& ObjectInitializer)
{
    bAutoManageActiveCameraTarget = false;
    // Default records fill the history up front: RecordInput removes index 0 and GetRecentInput
    // indexes from the end, so both rely on a full array from the first press on.
    InputBuffer.SetNum(InputBufferLength);
    Inputs = ObjectInitializer.CreateDefaultSubobject<UKVRFighterInputs>("FighterInputs");
    Inputs->Owner = this;
}

void AKVRPlayerController::BeginPlay()
{
    Super::BeginPlay();
    if (Inputs)
    {
        Inputs->SetMotionProcessors();
    }
}

void AKVRPlayerController::SetupInputComponent()
{
    Super::SetupInputComponent();
    UInputComponent* Input = InputComponent.Get();
    if (!Input)
    {
        return;
    }
    // Every key reaches these two handlers and goes on to later bindings.
    FInputKeyBinding& Press =
        Input->BindKey(FInputChord(EKeys::AnyKey), IE_Pressed, this, &AKVRPlayerController::KeyPressed);
    Press.bConsumeInput = false;
    Press.bExecuteWhenPaused = false;
    FInputKeyBinding& Release =
        Input->BindKey(FInputChord(EKeys::AnyKey), IE_Released, this, &AKVRPlayerController::KeyReleased);
    Release.bConsumeInput = false;
    Release.bExecuteWhenPaused = false;
    // Only the maps are filled here. KeyPressed and KeyReleased look a key up when its event
    // arrives, so a later call with new settings takes effect without binding anything again.
    BuildBindingsFromSettings();
    Input->BindAxis(HorizontalAxisName, this, &AKVRPlayerController::HorizontalAxisPressed);
    Input->BindAxis(VerticalAxisName, this, &AKVRPlayerController::VerticalAxisPressed);
}

void AKVRPlayerController::BuildBindingsFromSettings()
{
    const UWorld* World = GetWorld();
    const UKVRGameInstance* GameInstance = World ? Cast<UKVRGameInstance>(World->GetGameInstance()) : nullptr;
    const ULocalPlayer* Player = GetLocalPlayer();
    // Guards the indexing below: an id outside the array, negative ones included, changes none of
    // the four maps.
    if (!GameInstance || !Player || !GameInstance->Bindings.IsValidIndex(Player->GetControllerId()))
    {
        return;
    }
    const FKVRPlayerBindings& Bindings = GameInstance->Bindings[Player->GetControllerId()];
    DirectionBindings = Bindings.Directions;
    // The reverse map has to follow its forward map at once: a key event is resolved through
    // DirectionByKey, but its neighbour keys come from DirectionBindings, so the two must describe
    // the same settings.
    RebuildReverseMap(DirectionBindings, DirectionByKey);
    AttackBindings = Bindings.Attacks;
    RebuildReverseMap(AttackBindings, AttackByKey);
}

void AKVRPlayerController::PlayerTick(float DeltaTime)
{
    Super::PlayerTick(DeltaTime);
    if (Inputs)
    {
        Inputs->Tick(DeltaTime);
    }
}

void AKVRPlayerController::OnPossess(APawn* InPawn)
{
    Super::OnPossess(InPawn);
    // A pawn of another class casts to null, which leaves CanHandleInput false and the input
    // handlers idle.
    PossessedPawn = Cast<AKVRPawn>(InPawn);
}

void AKVRPlayerController::OnUnPossess()
{
    Super::OnUnPossess();
    PossessedPawn = nullptr;
    if (Inputs)
    {
        // Written directly and not through CheckDash, so letting go of the fighter is no direction
        // step for the motion processors or the dash detector.
        Inputs->DPadState = EKVRInputDir::KVRID_None;
    }
}

bool AKVRPlayerController::CanHandleInput() const
{
    return PossessedPawn && Inputs;
}

FKVRInput AKVRPlayerController::GetInputBufferElement(int32 Element) const
{
    return InputBuffer.IsValidIndex(Element) ? InputBuffer[Element] : FKVRInput();
}

int32 AKVRPlayerController::GetInputBufferSize() const
{
    return InputBuffer.Num();
}

// Shifts the history by one: what was at index 1 moves to 0 and the new record lands at the end,
// index 31 for a length of 32. AttackPressed and CheckDash measure gaps from these times, so the
// stamp must stay on the platform clock they rely on.
void AKVRPlayerController::RecordInput(EKVRInputDir Direction, EKVRInputAttack Attack)
{
    // Removing first keeps the storage at its length, so a record never allocates.
    InputBuffer.RemoveAt(0);
    FKVRInput Record;
    Record.Direction = Direction;
    Record.Attack = Attack;
    Record.Time = FPlatformTime::Seconds();
    InputBuffer.Add(Record);
}

// Counts back from the end: with 32 entries, Age 0 reads index 31 and Age 1 index 30, so Age must
// lie between 0 and 31. The reference names a slot and not a record; do not keep it across a
// RecordInput, which shifts the array.
const FKVRInput& AKVRPlayerController::GetRecentInput(int32 Age) const
{
    return InputBuffer[InputBufferLength - 1 - Age];
}
