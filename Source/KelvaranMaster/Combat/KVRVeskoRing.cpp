// AKVRVeskoRing: registration, components, the frame-counted tick (spin, blink, loss, movement and bounces),
// collection and freezes.
#include "KelvaranMaster/Combat/KVRVeskoRing.h"

#include "Engine/Audio/Audio.h"
#include "Engine/Components/BoxComponent.h"
#include "Engine/Components/SphereComponent.h"
#include "Engine/Components/StaticMeshComponent.h"
#include "Engine/Effects/Effects.h"
#include "Engine/World/World.h"
#include "KelvaranMaster/KVRMovementComponent.h"
#include "KelvaranMaster/KVRPawn.h"
#include "KelvaranMaster/KVRPawnState.h"
#include "KelvaranMaster/KVRPawn_Transformed.h"

namespace
{
constexpr EPropertyFlags Edit = CPF_Edit;
constexpr EPropertyFlags Component = CPF_Edit | CPF_InstancedReference;
constexpr EFunctionFlags Callable = FUNC_BlueprintCallable;

/** A ring reaches only fighters. */
void OverlapPawnsOnly(UPrimitiveComponent& Shape)
{
    // The blanket ignore has to come first; in the reverse order it would wipe out the pawn
    // response and no fighter could touch the shape.
    Shape.SetCollisionResponseToAllChannels(ECR_Ignore);
    Shape.SetCollisionResponseToChannel(ECC_Pawn, ECR_Overlap);
}

/** -1, 0 or +1. */
float SignOf(float Value)
{
    return Value > 0.f ? 1.f : (Value < 0.f ? -1.f : 0.f);
}

// Fighters that are launched, floored, stunned or transforming cannot collect; in the remaining
// states IsRecovering decides. A refused touch changes nothing on the ring, so a later
// begin-overlap is judged afresh.
bool RefusesRings(const AKVRPawn& Fighter)
{
    switch (Fighter.PawnState)
    {
    case EKVRPawnState::KVRPS_Launch:
    case EKVRPawnState::KVRPS_Floored:
    case EKVRPawnState::KVRPS_Stun:
    case EKVRPawnState::KVRPS_Transform:
        return true;
    default:
        return Fighter.IsRecovering();
    }
}
} // namespace

IMPLEMENT_UENUM(EKVRVeskoRingMode, "/Script/KelvaranMaster", RM_Stationary, RM_Attraction, RM_Free)

IMPLEMENT_CLASS(AKVRVeskoRing, "/Script/KelvaranMaster")
{
    REFLECT_PROPERTY(Mesh, Component);
    REFLECT_PROPERTY(Sparkle, Component);
    REFLECT_PROPERTY(Box, Component);
    REFLECT_PROPERTY(Sphere, Component);
    REFLECT_PROPERTY(RingSound, Component);
    REFLECT_PROPERTY(Mode, Edit);
    REFLECT_PROPERTY(Acceleration, Edit);
    REFLECT_PROPERTY(MaxSpeed, Edit);
    REFLECT_PROPERTY(HealthRecover, Edit);
    REFLECT_PROPERTY(TransformRecover, Edit);
    REFLECT_PROPERTY(DefaultDisableTime, Edit, NonNegative);
    REFLECT_PROPERTY(LifeTime, Edit, NonNegative);
    REFLECT_FUNCTION(DistanceFromPawn, Callable, "Pawn");
    REFLECT_FUNCTION(IsTooFarFromPawn, Callable, "Pawn");
    REFLECT_FUNCTION(Freeze, Callable, "Duration");
    REFLECT_FUNCTION(Unfreeze, Callable);
    REFLECT_EVENT(OnCollected, "Pawn");
    REFLECT_FUNCTION(OnBoxOverlap, FUNC_Private, "Component", "OtherActor", "OtherComponent");
    REFLECT_FUNCTION(OnSphereOverlap, FUNC_Private, "Component", "OtherActor", "OtherComponent");
    REFLECT_FUNCTION(OnSparkleFinish, FUNC_Private);
    Builder.SetConfig("Engine");
}

AKVRVeskoRing::AKVRVeskoRing(const FObjectInitializer& ObjectInitializer)
{
    PrimaryActorTick.bCanEverTick = true;
    Box = ObjectInitializer.CreateDefaultSubobject<UBoxComponent>("Bounds");
    SetRootComponent(Box);
    OverlapPawnsOnly(*Box);
    Sphere = ObjectInitializer.CreateDefaultSubobject<USphereComponent>("AttractionField");
    Sphere->SetupAttachment(Box);
    Sphere->SetSphereRadius(AttractionRadius, false);
    OverlapPawnsOnly(*Sphere);
    Mesh = ObjectInitializer.CreateDefaultSubobject<UStaticMeshComponent>("Mesh");
    Mesh->SetupAttachment(Box);
    Mesh->SetCollisionResponseToAllChannels(ECR_Ignore);
    RingSound = ObjectInitializer.CreateDefaultSubobject<UAudioComponent>("Sound");
    RingSound->SetupAttachment(Box);
    RingSound->bAutoActivate = false;
    Sparkle = ObjectInitializer.CreateDefaultSubobject<UParticleSystemComponent>("Sparkle");
    Sparkle->SetupAttachment(Box);
    // Sparkle must wait for the pickup: its finish event destroys the ring, so starting by itself
    // would end a ring nobody has collected.
    Sparkle->bAutoActivate = false;
}

bool AKVRVeskoRing::CanBeRecycled() const
{
    // A subclass of native code may keep state of its own.
    return GetClass()->GetNativeClass() == StaticClass();
}

// Restores by hand the state that has no REFLECT_PROPERTY entry above. A new field of that kind
// belongs here too, or a reused ring starts with its predecessor's value. SpinRate and
// RemainingLife are only provisional, since BeginPlay sets both again.
void AKVRVeskoRing::ResetUnreflectedState()
{
    AttractionTarget = nullptr;
    SpinRate = DefaultSpinRate;
    Velocity = FVector::ZeroVector;
    DisableTime = 0.f;
    RemainingLife = DefaultLifeTime;
    FreezeTimer.Invalidate();
    bFrozen = false;
    if (Sparkle)
    {
        Sparkle->OnSystemFinished.Clear();
    }
    if (RingSound)
    {
        RingSound->OnAudioFinished.Clear();
    }
}

void AKVRVeskoRing::OnConstruction(const FTransform& Transform)
{
    Super::OnConstruction(Transform);
    // Without a mesh asset the bounds have no size, and a box of no size could hardly be touched.
    if (Mesh && Mesh->GetStaticMesh() && Box)
    {
        // BoxExtent is a half size, and its height serves all three axes, so the pickup box is a
        // cube: a half height of 20 gives a box 40 units wide, deep and high.
        const float Extent = Mesh->Bounds.BoxExtent.Z;
        Box->SetBoxExtent(FVector(Extent, Extent, Extent), true);
    }
}

void AKVRVeskoRing::BeginPlay()
{
    Super::BeginPlay();
    if (Box)
    {
        // This binding doubles as the "not yet collected" flag: OnBoxOverlap clears it and Tick
        // looks it up before blinking.
        Box->OnComponentBeginOverlap.AddUniqueDynamic(this, &AKVRVeskoRing::OnBoxOverlap);
    }
    if (Sparkle)
    {
        Sparkle->OnSystemFinished.AddUniqueDynamic(this, &AKVRVeskoRing::OnSparkleFinish);
    }
    if (Sphere)
    {
        Sphere->OnComponentBeginOverlap.AddUniqueDynamic(this, &AKVRVeskoRing::OnSphereOverlap);
    }
    // LifeTime is copied here so that a value edited on the ring before play counts. It is
    // measured in frames, not seconds, and only MoveFree spends it.
    RemainingLife = LifeTime;
    // Turns per second, drawn per ring so that rings dropped together do not spin in step.
    SpinRate = FMath::FRandRange(0.75f, 1.25f);
}

void AKVRVeskoRing::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    // A frozen ring leaves before any countdown or distance check, so neither its lifetime nor its
    // disable time runs meanwhile.
    if (bFrozen)
    {
        return;
    }
    const float Frames = DeltaSeconds * FramesPerSecond;
    // Subtracting the smaller value stops the count at exactly zero: with 2 frames left and a step
    // of 3, it takes off 2.
    DisableTime -= FMath::Min(DisableTime, Frames);
    if (Mesh)
    {
        Mesh->AddRelativeRotation(FQuat(FVector(0.f, 0.f, 1.f), 2.f * PI * SpinRate * DeltaSeconds));
        const bool bCollected =
            !Box || !Box->OnComponentBeginOverlap.IsAlreadyBound(this, &AKVRVeskoRing::OnBoxOverlap);
        if (RemainingLife < BlinkFrames && !bCollected)
        {
            // Two frames shown, two hidden: 5.2 frames left gives 5 % 4 = 1, visible; 7.5 gives 7
            // % 4 = 3, hidden. A collected ring is excluded because this call would show its
            // hidden mesh again.
            Mesh->SetVisibility(static_cast<int32>(RemainingLife) % 4 < 2, true);
        }
    }
    if (IsLost())
    {
        Destroy();
        return;
    }
    switch (Mode)
    {
    case EKVRVeskoRingMode::RM_Attraction:
        MoveAttracted(DeltaSeconds, Frames);
        break;
    case EKVRVeskoRingMode::RM_Free:
        MoveFree(DeltaSeconds, Frames);
        break;
    default:
        break;
    }
}

// Either fighter being too far away is enough. A ring whose owner is not a fighter is never lost,
// and a missing opponent counts as near.
bool AKVRVeskoRing::IsLost() const
{
    AKVRPawn* Fighter = Cast<AKVRPawn>(GetOwner());
    return Fighter && (IsTooFarFromPawn(Fighter) || IsTooFarFromPawn(Fighter->Opponent.Get()));
}

void AKVRVeskoRing::MoveAttracted(float DeltaSeconds, float Frames)
{
    if (!AttractionTarget)
    {
        return;
    }
    const FVector Toward = (AttractionTarget->GetActorLocation() - GetActorLocation()).GetSafeNormal(1e-8f);
    for (int32 Axis = 0; Axis < 3; ++Axis)
    {
        const float Wanted = SignOf(Toward[Axis]);
        const float Moving = SignOf(Velocity[Axis]);
        // Only the sign of each axis matters, not the distance. An axis that is at rest or moving
        // away from the target gets AttractionTurn; once it moves the right way it gets
        // AttractionPull. With Wanted at 0 nothing is added.
        Velocity[Axis] += Wanted * (Wanted != Moving ? AttractionTurn : AttractionPull) * Frames;
    }
    AddActorWorldOffset(Velocity * DeltaSeconds * MoveScale);
}

// Returns false only when the lifetime ran out and the ring destroyed itself. The exact comparison
// with zero works because the subtraction above it cannot overshoot.
bool AKVRVeskoRing::MoveFree(float DeltaSeconds, float Frames)
{
    RemainingLife -= FMath::Min(RemainingLife, Frames);
    if (RemainingLife == 0.f)
    {
        Destroy();
        return false;
    }
    Velocity.Z -= Gravity * Frames;
    FHitResult Hit;
    AddActorWorldOffset(Velocity * DeltaSeconds * MoveScale, true, &Hit);
    if (!Hit.IsValidBlockingHit())
    {
        return true;
    }
    FVector Normal = FMath::VRandCone(Hit.ImpactNormal, FMath::DegreesToRadians(BounceSpreadDegrees));
    // The bounce stays in the ring's plane; the normal is not made unit again.
    const USceneComponent* Root = GetRootComponent();
    const FVector Right = Root ? Root->GetRightVector() : FVector(0.f, 1.f, 0.f);
    Normal -= (Normal | Right) * Right;
    // Mirrors the velocity on the normal: falling at -10 onto (0, 0, 1) gives +10. A normal
    // shortened by the flattening bounces weaker: with Z at 0.9 the result is -10 + 2 * 9 * 0.9 =
    // 6.2.
    Velocity -= 2.f * (Velocity | Normal) * Normal;
    if (Normal.Z > FloorNormalZ)
    {
        Velocity.Z *= FloorBounceKeep;
    }
    return true;
}

// Distance along the ring's forward axis only, without sign. With forward (1, 0, 0), a pawn at
// offset (300, 0, 400) is 300 away, not 500. A null pawn gives 0.
float AKVRVeskoRing::DistanceFromPawn(AKVRPawn* Pawn) const
{
    if (!Pawn)
    {
        return 0.f;
    }
    const USceneComponent* Root = GetRootComponent();
    const FVector Forward = Root ? Root->GetForwardVector() : FVector(1.f, 0.f, 0.f);
    const FVector ToPawn = Pawn->GetActorLocation() - GetActorLocation();
    return (((Forward | ToPawn) / (Forward | Forward)) * Forward).Size();
}

bool AKVRVeskoRing::IsTooFarFromPawn(AKVRPawn* Pawn) const
{
    if (!Pawn || !Pawn->MovementComponent)
    {
        return false;
    }
    return DistanceFromPawn(Pawn) >= LostDistanceFactor * Pawn->MovementComponent->MaxFighterDistance;
}

void AKVRVeskoRing::OnBoxOverlap(UPrimitiveComponent* Component, AActor* OtherActor,
                                 UPrimitiveComponent* OtherComponent)
{
    (void)Component;
    (void)OtherComponent;
    AKVRPawn* Fighter = Cast<AKVRPawn>(OtherActor);
    if (DisableTime > 0.f || !Fighter || RefusesRings(*Fighter))
    {
        return;
    }
    // Stopping the movement also stops the lifetime countdown, which could otherwise destroy the
    // ring before its sparkle has finished.
    Mode = EKVRVeskoRingMode::RM_Stationary;
    if (Mesh)
    {
        Mesh->SetVisibility(false, true);
    }
    if (RingSound)
    {
        RingSound->Play(0.f);
    }
    if (Sparkle)
    {
        Sparkle->Activate(true);
    }
    else
    {
        // Without a sparkle no finish event will come, so the ring ends here; the rewards below
        // are still paid.
        Destroy();
    }
    // Runs before the rewards, so content sees the fighter's Rings and Health from before the
    // pickup.
    OnCollected(Fighter);
    Fighter->Rings += 1;
    // Healing stops at Regen: Health 900 with HealthRecover 200 and Regen 1000 ends at 1000.
    Fighter->Health = FMath::Min(Fighter->Health + HealthRecover, Fighter->Regen);
    if (Cast<AKVRPawn_Transformed>(Fighter))
    {
        Fighter->AddTransformPointsFloored(Fighter->TransformGain * static_cast<float>(TransformRecover));
    }
    if (Box)
    {
        // Removes every listener, so a second touch during the sparkle cannot pay out again.
        Box->OnComponentBeginOverlap.Clear();
    }
}

void AKVRVeskoRing::OnSphereOverlap(UPrimitiveComponent* Component, AActor* OtherActor,
                                    UPrimitiveComponent* OtherComponent)
{
    // The attraction field has no effect of its own: content decides what a fighter entering it does.
    (void)Component;
    (void)OtherActor;
    (void)OtherComponent;
}

void AKVRVeskoRing::OnSparkleFinish()
{
    Destroy();
}

void AKVRVeskoRing::Freeze(float Duration)
{
    UWorld* World = GetWorld();
    if (!World)
    {
        return;
    }
    // A negative duration sets no timer, and the ring then waits for a call to Unfreeze.
    if (Duration >= 0.f)
    {
        World->GetTimerManager().SetTimer(FreezeTimer, this, &AKVRVeskoRing::Unfreeze, Duration);
    }
    bFrozen = true;
    CustomTimeDilation = FrozenDilation;
}

void AKVRVeskoRing::Unfreeze()
{
    UWorld* World = GetWorld();
    if (!World)
    {
        return;
    }
    // Needed when Unfreeze is called early: the old timer would otherwise fire later and cut short
    // a new freeze.
    World->GetTimerManager().ClearTimer(FreezeTimer);
    bFrozen = false;
    CustomTimeDilation = 1.f;
}

void AKVRVeskoRing::OnCollected(AKVRPawn* Pawn)
{
    EVENT_BODY(OnCollected, Pawn);
}
// Empty by default; the rewards are paid in OnBoxOverlap, so an override cannot lose them.
void AKVRVeskoRing::OnCollected_Implementation(AKVRPawn* Pawn)
{
    (void)Pawn;
}
