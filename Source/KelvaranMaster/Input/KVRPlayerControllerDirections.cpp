// AKVRPlayerController: keys to directions and attacks, diagonals from held neighbour keys, the two axes.
#include "Core/HAL/PlatformTime.h"
#include "KelvaranMaster/Input/KVRFighterInputs.h"
#include "KelvaranMaster/Input/KVRPlayerController.h"
#include "KelvaranMaster/KVRPawn.h"

namespace
{
using EDir = EKVRInputDir;

// Directions on the ring are numbered 1 to 8, with 0 for None. In this file anticlockwise means
// the next lower number and clockwise the next higher.
constexpr uint8 RingSize = 8;

/** One step anticlockwise on the ring (Right wraps to DownRight); None stays None. */
EDir StepAntiClockwise(EDir Dir)
{
    const uint8 Value = static_cast<uint8>(Dir);
    // Without this test None would become -1, which is off the ring.
    if (Value == 0)
    {
        return EDir::KVRID_None;
    }
    // For example 5 gives 4, and 1 wraps to 8.
    return static_cast<EDir>(Value == 1 ? RingSize : Value - 1);
}

/** One step clockwise on the ring (DownRight wraps to Right); None stays None, so no phantom Right. */
EDir StepClockwise(EDir Dir)
{
    const uint8 Value = static_cast<uint8>(Dir);
    if (Value == 0)
    {
        return EDir::KVRID_None;
    }
    return static_cast<EDir>(Value == RingSize ? 1 : Value + 1);
}

bool IsCardinal(EDir Dir)
{
    // Cardinals hold the odd numbers 1, 3, 5 and 7 and diagonals the even ones; None is 0 and so
    // does not count as a cardinal.
    return static_cast<uint8>(Dir) % 2 == 1;
}

/** Up and its two diagonals. */
bool IsUpward(EDir Dir)
{
    return Dir == EDir::KVRID_UpRight || Dir == EDir::KVRID_Up || Dir == EDir::KVRID_UpLeft;
}
} // namespace

void AKVRPlayerController::KeyPressed(FKey Key)
{
    if (HandleDirectionKey(Key, &AKVRPlayerController::DirPressed))
    {
        return;
    }
    const EKVRInputAttack* Attack = AttackByKey.Find(Key);
    if (!Attack)
    {
        return;
    }
    // The transform button branches off before AttackPressed, so it never opens an attack window
    // or reaches the motion processors as an attack.
    if (*Attack == EKVRInputAttack::KVRIA_Transform)
    {
        TransformPressed();
        return;
    }
    AttackPressed(*Attack);
}

void AKVRPlayerController::KeyReleased(FKey Key)
{
    if (HandleDirectionKey(Key, &AKVRPlayerController::DirReleased))
    {
        return;
    }
    const EKVRInputAttack* Attack = AttackByKey.Find(Key);
    if (!Attack)
    {
        return;
    }
    if (*Attack == EKVRInputAttack::KVRIA_Transform)
    {
        TransformReleased();
        return;
    }
    AttackReleased(*Attack);
}

bool AKVRPlayerController::HandleDirectionKey(const FKey& Key,
                                              void (AKVRPlayerController::*Handler)(EKVRInputDir, FKey, FKey))
{
    const EDir* Found = DirectionByKey.Find(Key);
    if (!Found)
    {
        return false;
    }
    // A key in both maps is a direction key only, even when its neighbours leave it without effect.
    const EDir Dir = *Found;
    if (!IsCardinal(Dir))
    {
        return true;
    }
    // Two steps from a cardinal reach the next cardinal on that side: from 1 they go 8, 7 one way
    // and 2, 3 the other. The diagonals 8 and 2 lie between and are what a held neighbour
    // produces.
    const FKey* ACWKey = DirectionBindings.Find(StepAntiClockwise(StepAntiClockwise(Dir)));
    const FKey* CWKey = DirectionBindings.Find(StepClockwise(StepClockwise(Dir)));
    if (ACWKey && CWKey)
    {
        (this->*Handler)(Dir, *ACWKey, *CWKey);
    }
    return true;
}

// Shared by bound keys, through HandleDirectionKey, and by the stick, through DirectionFromAxis.
// The down stamp is set before the direction step, so whatever that step runs already sees it.
void AKVRPlayerController::DirPressed(EKVRInputDir InputDir, FKey ACWNeighborKey, FKey CWNeighborKey)
{
    if (!CanHandleInput())
    {
        return;
    }
    if (InputDir == EDir::KVRID_Down)
    {
        Inputs->LastDownTime = FPlatformTime::Seconds();
    }
    ProcessDirPressed(InputDir, ACWNeighborKey, CWNeighborKey);
    // Tested again because the step above can end in a dash, and the pawn may be gone after it.
    if (InputDir == EDir::KVRID_Up && PossessedPawn)
    {
        PossessedPawn->Jump(false, false);
    }
    // Judged by the resulting direction, not by the pressed key: a sideways press with Up held can
    // give an upward diagonal and so an entry, but no jump.
    if (IsUpward(Inputs->DPadState))
    {
        // The fighter reads this entry for jump cancels.
        FKVRInputMove UpEntry;
        UpEntry.Direction = Inputs->DPadState;
        UpEntry.Time = FPlatformTime::Seconds();
        Inputs->MoveBuffer.Insert(UpEntry, 0);
    }
}

void AKVRPlayerController::DirReleased(EKVRInputDir InputDir, FKey ACWNeighborKey, FKey CWNeighborKey)
{
    if (!CanHandleInput())
    {
        return;
    }
    ProcessDirReleased(InputDir, ACWNeighborKey, CWNeighborKey);
}

void AKVRPlayerController::ProcessDirPressed(EKVRInputDir Dir, FKey ACW, FKey CW)
{
    // The anticlockwise neighbour wins when both are held.
    const bool bACWDown = IsInputKeyDown(ACW);
    // Pressing 5 with the key of 3 held gives 4, and with the key of 7 held it gives 6.
    if (bACWDown || IsInputKeyDown(CW))
    {
        const EDir Diagonal = bACWDown ? StepAntiClockwise(Dir) : StepClockwise(Dir);
        // A diagonal already held adds no record and does not step the dash detector.
        if (Diagonal != Inputs->DPadState)
        {
            RecordDirection(Diagonal);
        }
        return;
    }
    // A plain press records even an unchanged direction, so it steps the dash detector.
    RecordDirection(Dir);
}

void AKVRPlayerController::ProcessDirReleased(EKVRInputDir Dir, FKey ACW, FKey CW)
{
    (void)Dir;
    // The step starts from the current direction. Letting go of 3 in diagonal 2 while 1 is held
    // goes from 2 to 1; letting go of 1 while 3 is held goes from 2 to 3.
    if (IsInputKeyDown(ACW))
    {
        RecordDirection(StepAntiClockwise(Inputs->DPadState));
        return;
    }
    if (IsInputKeyDown(CW))
    {
        RecordDirection(StepClockwise(Inputs->DPadState));
        return;
    }
    // A return to neutral leaves no history record, so two taps of one direction stay adjacent for
    // CheckDash to compare. A first tap after a long pause sets DashTapCount to 1, the release
    // sees the same two records and leaves it at 1, and a second tap 0.2 s after the first dashes.
    CheckDash(Inputs->DPadState, EDir::KVRID_None);
    Inputs->DPadState = EDir::KVRID_None;
}

void AKVRPlayerController::RecordDirection(EKVRInputDir Direction)
{
    // The order matters: CheckDash reads this record as the newest one and needs the old
    // DPadState, which is therefore overwritten last.
    RecordInput(Direction, EKVRInputAttack::KVRIA_None);
    CheckDash(Inputs->DPadState, Direction);
    Inputs->DPadState = Direction;
}

void AKVRPlayerController::HorizontalAxisPressed(float Value)
{
    if (!CanHandleInput())
    {
        return;
    }
    // Gets the raw stick value, before the keyboard fallback below. Bound keys already reach
    // DirPressed through KeyPressed and would otherwise be counted twice.
    DirectionFromHorizontalAxis(Value);
    if (Value == 0.f)
    {
        Value = GetHorizontalAxis();
    }
    if (PossessedPawn)
    {
        PossessedPawn->MoveHorizontal(Value);
    }
}

void AKVRPlayerController::VerticalAxisPressed(float Value)
{
    if (!CanHandleInput())
    {
        return;
    }
    DirectionFromVerticalAxis(Value);
    if (Value == 0.f)
    {
        Value = GetVerticalAxis();
    }
    if (!PossessedPawn)
    {
        return;
    }
    // Runs every frame: rest stands the fighter up and a negative value crouches, while a positive
    // one calls neither.
    if (Value == 0.f)
    {
        PossessedPawn->Uncrouch();
    }
    else if (Value < 0.f)
    {
        PossessedPawn->Crouch();
    }
    if (PossessedPawn)
    {
        PossessedPawn->MoveVertical(Value);
    }
}

void AKVRPlayerController::DirectionFromHorizontalAxis(float Value)
{
    DirectionFromAxis(Value, LastHorizontalAxis, EDir::KVRID_Right, EDir::KVRID_Left);
}

void AKVRPlayerController::DirectionFromVerticalAxis(float Value)
{
    DirectionFromAxis(Value, LastVerticalAxis, EDir::KVRID_Up, EDir::KVRID_Down);
}

void AKVRPlayerController::DirectionFromAxis(float Value, float& LastValue, EKVRInputDir Positive,
                                             EKVRInputDir Negative)
{
    // The stick's own direction keys make its diagonals, whatever this player's bindings are.
    auto StickKey = [](EDir Dir) -> FKey
    {
        switch (Dir)
        {
        case EDir::KVRID_Right:
            return EKeys::Gamepad_LeftStick_Right;
        case EDir::KVRID_Up:
            return EKeys::Gamepad_LeftStick_Up;
        case EDir::KVRID_Left:
            return EKeys::Gamepad_LeftStick_Left;
        case EDir::KVRID_Down:
            return EKeys::Gamepad_LeftStick_Down;
        default:
            return EKeys::Invalid;
        }
    };
    const float Last = LastValue;
    // Only a change between zero and nonzero counts: 0 to 0.6 is a press, 0.6 to 0.3 nothing, 0.3
    // to 0 a release.
    if ((Last == 0.f) == (Value == 0.f))
    {
        // Still at rest, or still deflected: a flip of sign within one frame changes nothing.
        LastValue = Value;
        return;
    }
    // A press takes its sign from the new value; on a release that is zero, so the last one
    // decides.
    const EDir Dir = (Last == 0.f ? Value : Last) > 0.f ? Positive : Negative;
    const FKey ACW = StickKey(StepAntiClockwise(StepAntiClockwise(Dir)));
    const FKey CW = StickKey(StepClockwise(StepClockwise(Dir)));
    if (Last == 0.f)
    {
        DirPressed(Dir, ACW, CW);
    }
    else
    {
        DirReleased(Dir, ACW, CW);
    }
    LastValue = Value;
}

float AKVRPlayerController::GetHorizontalAxis() const
{
    if (IsDirectionKeyDown(EDir::KVRID_Right))
    {
        return 1.f;
    }
    return IsDirectionKeyDown(EDir::KVRID_Left) ? -1.f : 0.f;
}

float AKVRPlayerController::GetVerticalAxis() const
{
    if (IsDirectionKeyDown(EDir::KVRID_Up))
    {
        return 1.f;
    }
    return IsDirectionKeyDown(EDir::KVRID_Down) ? -1.f : 0.f;
}

bool AKVRPlayerController::IsDirectionKeyDown(EKVRInputDir Dir) const
{
    const FKey* Key = DirectionBindings.Find(Dir);
    // A direction without a bound key counts as not held.
    return Key && IsInputKeyDown(*Key);
}
