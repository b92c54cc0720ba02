// UKVRMovementComponent: where the fighter will be, for the CPU (apex, floor, future positions).
#include "Core/Misc/FixedStep.h"
#include "Engine/Components/CapsuleComponent.h"
#include "KelvaranMaster/KVRMovementComponent.h"
#include "KelvaranMaster/KVRPawn.h"

namespace
{
constexpr float FramesPerSecond = static_cast<float>(FixedFramesPerSecond);

/** The ceiling of Frames, or 0 (no answer) when it is not a number one can count to. */
int32 CeilFramesOrNone(float Frames)
{
    return FMath::IsFinite(Frames) ? FMath::CeilToInt(Frames) : 0;
}
} // namespace

float UKVRMovementComponent::GravityPerFrame() const
{
    return bUseGravity ? Gravity / FramesPerSecond : 0.f;
}

int32 UKVRMovementComponent::FramesUntilApex() const
{
    // Without gravity there is no apex to count to.
    if (bOnGround || !bUseGravity || Gravity == 0.f)
    {
        return 0;
    }
    return CeilFramesOrNone(YSpeed * PredictionFramesPerSecond / Gravity);
}

int32 UKVRMovementComponent::FramesUntilFloor() const
{
    const float Feet =
        UpdatedComponent ? UpdatedComponent->GetComponentLocation().Z - GetScaledHalfHeight() : MAX_flt;
    const float PerFrameGravity = GravityPerFrame();
    if (bOnGround || !(Feet > StageOrigin.Z) ||
        (FMath::Abs(YSpeed) <= SMALL_NUMBER && FMath::Abs(PerFrameGravity) <= SMALL_NUMBER))
    {
        return 0;
    }
    const float Height = Feet - StageOrigin.Z;
    const float Step = YSpeed * OverallMovementScale / FramesPerSecond;
    const float Fall = PerFrameGravity * (OverallMovementScale / FramesPerSecond);
    if (FMath::Abs(PerFrameGravity) <= SMALL_NUMBER)
    {
        return Step == 0.f ? 0 : CeilFramesOrNone(-Height / Step);
    }
    if (Fall == 0.f)
    {
        return 0;
    }
    // The larger root n of Height + n Step - Fall n (n + 1) / 2 = 0.
    const float Discriminant = 4.f * Step * Step - 4.f * Fall * Step + Fall * Fall + 8.f * Fall * Height;
    if (!(Discriminant >= 0.f))
    {
        return 0;
    }
    const float Root = FMath::Sqrt(Discriminant);
    const float First = (2.f * Step - Fall + Root) / (2.f * Fall);
    const float Second = (2.f * Step - Fall - Root) / (2.f * Fall);
    return CeilFramesOrNone(FMath::Max(First, Second));
}

FVector UKVRMovementComponent::GetFuturePosition(int32 Frames) const
{
    const FVector Feet = UpdatedComponent ? UpdatedComponent->GetComponentLocation() -
                                                FVector::UpVector * GetScaledHalfHeight()
                                          : FVector(MAX_flt, MAX_flt, MAX_flt);
    const FVector Forward = OwnerPawn ? OwnerPawn->GetActorForwardVector() : FVector::ForwardVector;
    const float Time = static_cast<float>(Frames) * OverallMovementScale / FramesPerSecond;
    FVector Position = Feet + Forward * XSpeed * Time + FVector::UpVector * YSpeed * Time;
    if (!bOnGround && bUseGravity)
    {
        // Formed wide: the triangular number of a large frame count does not fit 32 bits.
        const int64 Triangle = static_cast<int64>(Frames) * (static_cast<int64>(Frames) + 1) / 2;
        Position -= FVector::UpVector * static_cast<float>(Triangle) *
                    (OverallMovementScale / FramesPerSecond) * (Gravity / FramesPerSecond);
    }
    return Position;
}

FVector UKVRMovementComponent::GetFutureDistance(UKVRMovementComponent* Other, int32 Frames) const
{
    if (!Other)
    {
        return FVector::ZeroVector;
    }
    return Other->GetFuturePosition(Frames) - GetFuturePosition(Frames);
}
