// AKVRCamera: registration, construction, the viewport aspect and the per-tick framing with its shakes.
#include "KelvaranMaster/Match/KVRCamera.h"

#include "Engine/Components/CapsuleComponent.h"
#include "Engine/GameFramework/PlayerController.h"
#include "Engine/World/World.h"
#include "KelvaranMaster/KVRPawn.h"
#include "KelvaranMaster/Match/KVRCameraArmShaker.h"
#include "KelvaranMaster/Match/KVRGameMode.h"

IMPLEMENT_CLASS(AKVRCamera, "/Script/KelvaranMaster")
{
    REFLECT_PROPERTY(HitShaker, CPF_Transient | CPF_NativeAccessSpecifierPrivate);
    REFLECT_PROPERTY(BounceShaker, CPF_Transient | CPF_NativeAccessSpecifierPrivate);
    REFLECT_FUNCTION(GetDistance, FUNC_BlueprintCallable | FUNC_BlueprintPure);
}

namespace
{
// The zoom biases are tuned per 100 units of pull-back.
constexpr float ZoomBiasPerUnit = 0.01f;
// The camera looks along -Y, at the stage plane from its positive side.
constexpr float FramingYaw = -90.f;
} // namespace

AKVRCamera::AKVRCamera(const FObjectInitializer& ObjectInitializer)
{
    PrimaryActorTick.bCanEverTick = true;
    if (CameraComponent)
    {
        // Unconstrained, the view fills the whole viewport without bars, so its shape varies with
        // the window.
        CameraComponent->bConstrainAspectRatio = false;
    }
    HitShaker = ObjectInitializer.CreateDefaultSubobject<UKVRHitShaker>("HitShaker");
    BounceShaker = ObjectInitializer.CreateDefaultSubobject<UKVRBounceShaker>("BounceShaker");
}

float AKVRCamera::GetInverseAspectRatio() const
{
    const UWorld* World = GetWorld();
    const APlayerController* Viewer = World ? World->GetFirstPlayerController() : nullptr;
    if (!Viewer)
    {
        return DefaultInverseAspectRatio;
    }
    int32 SizeX = 0;
    int32 SizeY = 0;
    Viewer->GetViewportSize(SizeX, SizeY);
    // Both sizes start at zero, so a viewport that reports nothing lands here too, and the
    // division below never sees a zero width. A 1920 by 1080 viewport passes and gives 0.5625.
    if (SizeX <= 0 || SizeY <= 0)
    {
        return DefaultInverseAspectRatio;
    }
    return static_cast<float>(SizeY) / static_cast<float>(SizeX);
}

float AKVRCamera::GetDistance() const
{
    return GetRootComponent() ? GetActorLocation().X : 0.f;
}

float AKVRCamera::GetHalfFieldTangent() const
{
    const float Own = CameraComponent ? CameraComponent->FieldOfView : AKVRGameMode::FallbackFieldOfView;
    // Outside (0, 180) the tangent is 0, negative or unbounded and the framing would divide by it.
    return FMath::Tan((IsUsableFieldOfView(Own) ? Own : AKVRGameMode::FallbackFieldOfView) *
                      HalfDegreeInRadians);
}

void AKVRCamera::ShowUsableFieldOfView()
{
    // What is shown must be what was framed; a field of view the framing cannot use is not shown either.
    if (CameraComponent && !IsUsableFieldOfView(CameraComponent->FieldOfView))
    {
        CameraComponent->SetFieldOfView(AKVRGameMode::FallbackFieldOfView);
    }
}

float AKVRCamera::FramingMinDistance() const
{
    // A camera closer than the stage plane itself has no meaning; the plane is the nearest it frames.
    return MinDistance > 0.f ? MinDistance : 0.f;
}

void AKVRCamera::ShakeForHit(const EKVRInputAttack Attack, const float Scale)
{
    if (BounceShaker)
    {
        BounceShaker->Stop();
    }
    if (HitShaker)
    {
        HitShaker->Start(UKVRHitShaker::StrengthOf(Attack) * Scale);
    }
}

void AKVRCamera::Tick(const float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    if (!bActive)
    {
        return;
    }
    FFramedFighter First;
    FFramedFighter Second;
    if (!MeasureFighters(First, Second))
    {
        return;
    }
    ShowUsableFieldOfView();
    // Ties make player 2 the left fighter.
    const bool bFirstIsLeft = First.X < Second.X;
    const FFramedFighter& Left = bFirstIsLeft ? First : Second;
    const FFramedFighter& Right = bFirstIsLeft ? Second : First;
    const FVector Target = FrameFighters(Left, Right, FollowedHeight(First, Second));
    EaseToward(Target, DeltaSeconds);
    ApplyShakenView(Target, DeltaSeconds);
}

void AKVRCamera::Reset()
{
    const FVector Location = GetActorLocation();
    TargetLocation = FVector(0.f, Location.Y, Location.Z);
    SetActorLocation(TargetLocation);
    ActorToFollow = nullptr;
}

bool AKVRCamera::MeasureFighters(FFramedFighter& OutPlayer1, FFramedFighter& OutPlayer2) const
{
    auto Measure = [](const AKVRPawn* Fighter, FFramedFighter& Out)
    {
        const UCapsuleComponent* Capsule = Fighter ? Fighter->Capsule : nullptr;
        if (!IsValid(Capsule))
        {
            return false;
        }
        const FVector Location = Fighter->GetActorLocation();
        Out.X = Location.X;
        Out.Radius = Capsule->GetScaledCapsuleRadius();
        Out.Top = Location.Z + Capsule->GetScaledCapsuleHalfHeight();
        return true;
    };
    return Measure(Player1.Get(), OutPlayer1) && Measure(Player2.Get(), OutPlayer2);
}

float AKVRCamera::FollowedHeight(const FFramedFighter& First, const FFramedFighter& Second) const
{
    if (const AKVRPawn* Followed = ActorToFollow.Get())
    {
        // Only the followed fighter's slot counts: its twin may be the one on the stage.
        return Followed->PlayerIndex != 0 ? Second.Top : First.Top;
    }
    return First.Top > Second.Top ? First.Top : Second.Top;
}

FVector AKVRCamera::FrameFighters(const FFramedFighter& Left, const FFramedFighter& Right,
                                  const float FollowedTop)
{
    const float TanHalfField = GetHalfFieldTangent();
    const float Near = Left.X - Left.Radius - HScrollPadding;
    const float Far = Right.X + Right.Radius + HScrollPadding;
    const float Distance = FMath::Max(FMath::Abs(Far - Near) * 0.5f / TanHalfField, FramingMinDistance());
    const float HalfWidth = Distance * TanHalfField;
    const float HalfHeight = GetInverseAspectRatio() * HalfWidth;

    // Scroll only when a padded extent leaves the view, and then just enough to bring it back.
    float X = TargetLocation.X;
    if (Near < X - HalfWidth)
    {
        X = Near + HalfWidth;
    }
    else if (Far > X + HalfWidth)
    {
        X = Far - HalfWidth;
    }
    // A view wider than the stage allows takes the right limit unless it is left of the left one.
    const float Lowest = LeftLimit - Left.Radius - HScrollPadding + HalfWidth;
    const float Highest = RightLimit + Right.Radius + HScrollPadding - HalfWidth;
    X = X < Lowest ? Lowest : FMath::Min(Highest, X);

    // The followed capsule top stays VScrollPadding below the view's top edge, between floor and ceiling.
    const float Followed = FollowedTop + VScrollPadding - HalfHeight;
    const float Floor = MinHeight + HalfHeight;
    const float Z = Followed < Floor ? Floor : FMath::Min(CeilingHeight - HalfHeight, Followed);

    TargetLocation = FVector(X, Distance, Z);
    return TargetLocation;
}

void AKVRCamera::EaseToward(const FVector& Target, const float DeltaSeconds)
{
    const float PullBack = Target.Y - FramingMinDistance();
    const FVector LocationGoal(Target.X, Target.Y, Target.Z + PullBack * ZoomLiftBias * ZoomBiasPerUnit);
    const FRotator RotationGoal(-PullBack * ZoomPitchBias * ZoomBiasPerUnit, FramingYaw, 0.f);
    CurrentLocation = FMath::VInterpTo(CurrentLocation, LocationGoal, DeltaSeconds, Speed);
    CurrentRotation = FMath::RInterpTo(CurrentRotation, RotationGoal, DeltaSeconds, Speed);
}

void AKVRCamera::ApplyShakenView(const FVector& Target, const float DeltaSeconds)
{
    // The pivot runs from the framed point on the stage plane (k = 0) to the camera itself (k = 1), so
    // the orbit keeps that point where it is in the view.
    const float K = ShakeOrbitOffset;
    const FVector Pivot(Target.X + (CurrentLocation.X - Target.X) * K, CurrentLocation.Y * K,
                        Target.Z + (CurrentLocation.Z - Target.Z) * K);
    FVector Location = CurrentLocation;
    FRotator Rotation = CurrentRotation;
    if (HitShaker)
    {
        HitShaker->UpdateShake(DeltaSeconds, Pivot, Location, Rotation);
    }
    if (BounceShaker)
    {
        BounceShaker->UpdateShake(DeltaSeconds, Pivot, Location, Rotation);
    }
    SetActorTransform(FTransform(Rotation, Location, FVector(1.f, 1.f, 1.f)));
}
