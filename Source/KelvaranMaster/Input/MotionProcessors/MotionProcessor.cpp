// UMotionProcessor: attempts, the shared attack and tick rules, ring arithmetic and circle reading.
#include "KelvaranMaster/Input/MotionProcessors/MotionProcessor.h"

#include "Core/HAL/PlatformTime.h"

IMPLEMENT_CLASS(UMotionProcessor, "/Script/KelvaranMaster")
{
    REFLECT_PROPERTY(InputProgress, CPF_NativeAccessSpecifierProtected);
    Builder.SetClassFlags(CLASS_Abstract);
}

namespace
{
constexpr uint8 RingSize = 8;

/** A plain set of buttons (values 0 to 15), as opposed to a named input such as Transform. */
bool IsButtonSet(EKVRInputAttack Attack)
{
    return static_cast<uint8>(Attack) <= KVRInputAttackButtonMask;
}
} // namespace

UMotionProcessor::UMotionProcessor()
{
    InputProgress.Reserve(DefaultMaxProgress);
}

void UMotionProcessor::Tick(float DeltaTime)
{
    for (FMotionProgress& Progress : InputProgress)
    {
        if (Progress.Step > 0)
        {
            Progress.StepTime += DeltaTime;
        }
        if (Progress.bComplete)
        {
            Progress.HeldTime += DeltaTime;
        }
    }
}

void UMotionProcessor::AttackInput(EKVRInputAttack Attack)
{
    if (InputProgress.Num() > 0 && InputProgress[0].Step == CompletedMotionIndex() - 1)
    {
        FMotionProgress& First = InputProgress[0];
        First.Step += 1;
        First.bComplete = true;
        First.HeldTime = 0.f;
        CompletedMove.PatternType = GetPatternType();
        CompletedMove.DirPattern = GetPattern();
        CompletedMove.Direction = Direction;
        CompletedMove.Attack = Attack;
        CompletedMove.Time = FPlatformTime::Seconds();
    }
    // Presses that follow the completing one within the hold join its entry; a named input (Transform, EX
    // and the rest) is no button set and is never mixed with one.
    if (InputProgress.Num() > 0 && IsMotionComplete(InputProgress[0]) && IsButtonSet(Attack) &&
        IsButtonSet(CompletedMove.Attack))
    {
        CompletedMove.Attack = CombineAttacks(CompletedMove.Attack, Attack);
    }
}

void UMotionProcessor::SetDirection(EKVRInputDir Dir)
{
    Direction = Dir;
}

bool UMotionProcessor::IsMotionComplete(FMotionProgress Progress) const
{
    return Progress.Step == CompletedMotionIndex();
}

void UMotionProcessor::AddProgress()
{
    if (InputProgress.Num() > 0 && IsMotionComplete(InputProgress[0]))
    {
        return;
    }
    // Of neighbouring attempts at the same step only the newest survives.
    for (int32 Index = InputProgress.Num() - 2; Index >= 0; --Index)
    {
        if (InputProgress[Index].Step == InputProgress[Index + 1].Step)
        {
            InputProgress.RemoveAt(Index);
        }
    }
    while (InputProgress.Num() > 0 && InputProgress.Num() >= MaxProgress)
    {
        InputProgress.RemoveAt(InputProgress.Num() - 1);
    }
    FMotionProgress Started;
    Started.Step = 1;
    InputProgress.Add(Started);
}

EKVRInputDir UMotionProcessor::GetNeighbor(EKVRInputDir Dir, EKVRInputNeighbor Kind) const
{
    const uint8 Value = static_cast<uint8>(Dir);
    if (Value < 1 || Value > RingSize)
    {
        return EKVRInputDir::KVRID_None;
    }
    switch (Kind)
    {
    case EKVRInputNeighbor::KVRIN_Clockwise:
        return static_cast<EKVRInputDir>(Value == RingSize ? 1 : Value + 1);
    case EKVRInputNeighbor::KVRIN_AntiClockwise:
        return static_cast<EKVRInputDir>(Value == 1 ? RingSize : Value - 1);
    case EKVRInputNeighbor::KVRIN_Opposite:
        return static_cast<EKVRInputDir>(Value + 4 <= RingSize ? Value + 4 : Value - 4);
    case EKVRInputNeighbor::KVRIN_Mirror:
        return static_cast<EKVRInputDir>(MirrorRingDirection(Value));
    }
    return EKVRInputDir::KVRID_None;
}

void UMotionProcessor::AdvanceAttemptsAt(int32 Step)
{
    for (FMotionProgress& Progress : InputProgress)
    {
        if (Progress.Step == Step)
        {
            Progress.Step += 1;
        }
    }
}

void UMotionProcessor::StartCircle(EKVRInputDir Old, const FKVRCirclePattern& Pattern)
{
    if (Old == CircleScreenDir(Pattern.Start))
    {
        AddProgress();
    }
}

void UMotionProcessor::AdvanceCircle(EKVRInputDir New, const FKVRCirclePattern& Pattern)
{
    const int32 StepCount = static_cast<int32>(Pattern.Steps.size());
    for (FMotionProgress& Progress : InputProgress)
    {
        // The direction that takes this attempt from its step to the next; completed and ready attempts
        // are past the last one.
        const int32 Next = Progress.Step - 1;
        if (Next >= 0 && Next < StepCount && New == CircleScreenDir(Pattern.Steps[Next]))
        {
            Progress.Step += 1;
        }
    }
}

EKVRInputDir UMotionProcessor::CircleScreenDir(EKVRMoveDir Dir) const
{
    return MoveDirToInputDir(Dir, Direction != EKVRInputDir::KVRID_Left);
}

EKVRInputDir CircleFacingOf(EKVRInputDir Dir)
{
    return Dir == EKVRInputDir::KVRID_Left ? EKVRInputDir::KVRID_Left : EKVRInputDir::KVRID_Right;
}
