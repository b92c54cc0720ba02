// AKVRPawn: reflection, construction of the components, start of play and possession.
#include "KelvaranMaster/KVRPawn.h"

#include "Animation/AnimMontage.h"
#include "Animation/AnimationAsset.h"
#include "Engine/Audio/Audio.h"
#include "Engine/Collision/CollisionProfile.h"
#include "Engine/Components/CapsuleComponent.h"
#include "Engine/Effects/Effects.h"
#include "Engine/World/World.h"
#include "KelvaranMaster/Animation/KVRAnimSingleNodeInstance.h"
#include "KelvaranMaster/Animation/KVRAnimSingleNodeInstanceProxy.h"
#include "KelvaranMaster/Animation/KVRSkeletalMeshComponent.h"
#include "KelvaranMaster/Combat/KVRHitbox.h"
#include "KelvaranMaster/Combat/KVRProjectile.h"
#include "KelvaranMaster/Input/KVRFighterInputs.h"
#include "KelvaranMaster/Input/KVRPlayerController.h"
#include "KelvaranMaster/KVRCinematicScript.h"
#include "KelvaranMaster/KVRMovementComponent.h"
#include "KelvaranMaster/Match/KVRCamera.h"
#include "KelvaranMaster/Match/KVRGameInstance.h"
#include "KelvaranMaster/Match/KVRGameMode.h"
#include "MoveNetworkRuntime/MNNode.h"
#include "MoveNetworkRuntime/MoveNetwork.h"
#include "QTVMirrorAnimation/QTVMirrorAnimationMirrorTable.h"

namespace
{
// Access of the fighter's fields as content sees them.
constexpr EPropertyFlags Edit = CPF_Edit | CPF_BlueprintVisible;
// CPF_EditConst turns the editor field into a display, and CPF_BlueprintReadOnly does the same for
// graphs: they may get the value but not set it. Native code can still write it.
constexpr EPropertyFlags Visible = CPF_Edit | CPF_EditConst | CPF_BlueprintVisible | CPF_BlueprintReadOnly;
// The added flag marks the pointer as a subobject belonging to its instance, so a copied fighter
// refers to its own component instead of sharing the one of the default object.
constexpr EPropertyFlags VisibleComponent = Visible | CPF_InstancedReference;
// Without CPF_Edit the field stays out of the details panel, which suits values that the running
// match produces, such as LastDamage.
constexpr EPropertyFlags ReadOnly = CPF_BlueprintVisible | CPF_BlueprintReadOnly;
constexpr EFunctionFlags Callable = FUNC_BlueprintCallable;
// The pure flag qualifies a callable function, so both are set. Graphs show such a node without
// execution pins and may evaluate it once per use, so a function listed as Pure must not change
// the fighter.
constexpr EFunctionFlags Pure = FUNC_BlueprintCallable | FUNC_BlueprintPure;

constexpr float CapsuleRadius = 42.f;
// Measured from the centre to the tip, the round cap included: unscaled, the capsule is 192 units
// tall and the feet are 96 below its centre. The movement predictions subtract the scaled half
// height from the component's location to find the feet.
constexpr float CapsuleHalfHeight = 96.f;
} // namespace

IMPLEMENT_UENUM(EKVRCounter, "/Script/KelvaranMaster", KVRCT_None, KVRCT_Low, KVRCT_Mid, KVRCT_High,
                KVRCT_Super, KVRCT_Projectile, KVRCT_SuperProjectile)
IMPLEMENT_UENUM(EKVRGrab, "/Script/KelvaranMaster", KVRGR_Any, KVRGR_Ground, KVRGR_Air)

IMPLEMENT_DYNAMIC_DELEGATE(FPawnHitDelegate, "/Script/KelvaranMaster")

#define KVR_REFLECT_ANIMATION_SLOT(Name) REFLECT_PROPERTY(Name, Edit);

IMPLEMENT_CLASS(AKVRPawn, "/Script/KelvaranMaster")
{
    REFLECT_PROPERTY(MovementComponent, VisibleComponent);
    REFLECT_PROPERTY(Capsule, VisibleComponent);
    REFLECT_PROPERTY(SkeletalMesh, VisibleComponent);
    REFLECT_PROPERTY(SecondaryMesh, VisibleComponent);
    REFLECT_PROPERTY(ChargeSoundLoop, VisibleComponent);
    REFLECT_PROPERTY(Opponent, Visible);
    REFLECT_PROPERTY(Transformed, Visible);
    REFLECT_PROPERTY(ChargeDrainInterval, Edit);
    REFLECT_PROPERTY(ChargeDrainAmount, Edit);
    REFLECT_PROPERTY(bIsPerformingMove, Edit);
    REFLECT_PROPERTY(MaxHealth, Edit);
    // A Health or Regen value entered in the editor does not last into play, because BeginPlay
    // overwrites both with MaxHealth. Change MaxHealth to give a fighter more health.
    REFLECT_PROPERTY(Health, Edit);
    REFLECT_PROPERTY(Regen, Edit);
    REFLECT_PROPERTY(HealthRegenAmount, Edit);
    // Likewise replaced at the start of play, by StartingRings.
    REFLECT_PROPERTY(Rings, Edit);
    REFLECT_PROPERTY(SuperPts, Edit);
    REFLECT_PROPERTY(Transform, Edit);
    REFLECT_PROPERTY(TransformLockout, ReadOnly);
    REFLECT_PROPERTY(DefensiveTransform, Edit);
    REFLECT_PROPERTY(bCanAct, Edit);
    REFLECT_PROPERTY(CurrentNode, Edit);
    // Registered with no access flags: reflection knows the field, but neither the editor nor
    // graphs can reach it.
    REFLECT_PROPERTY(ReadiedInputNode, CPF_None);
    REFLECT_PROPERTY(bIsLyingDown, Edit);
    REFLECT_PROPERTY(bIsPerformingSuper, Edit);
    REFLECT_PROPERTY(bBlockSuper, Edit);
    REFLECT_PROPERTY(bDebugHitboxes, Edit);
    REFLECT_PROPERTY(bDebugHurtboxes, Edit);
    REFLECT_PROPERTY(HitboxDebugColor, Edit);
    REFLECT_PROPERTY(HurtboxDebugColor, Edit);
    REFLECT_PROPERTY(HBDebugThickness, Edit);
    REFLECT_PROPERTY(bMirrored, Edit);
    REFLECT_PROPERTY(FlyingCharacter, Edit);
    REFLECT_PROPERTY(GroundMovementSpeed, Edit);
    REFLECT_PROPERTY(AirMovementSpeed, Edit);
    REFLECT_PROPERTY(FlightMovementSpeed, Edit);
    REFLECT_PROPERTY(FlightAccel, Edit);
    REFLECT_PROPERTY(JumpSpeed, Edit);
    REFLECT_PROPERTY(DoubleJumpSpeed, Edit);
    // The range matches the cast to uint8 in BeginPlay. Outside it the count would wrap: 256 would
    // give 0 air actions and -1 would give 255.
    REFLECT_PROPERTY(MaxAirJumps, Edit, ValueRange(0, MAX_uint8));
    REFLECT_PROPERTY(SuperJumpSpeed, Edit);
    REFLECT_PROPERTY(SuperJumpXAccelFW, Edit);
    REFLECT_PROPERTY(SuperJumpXAccelBW, Edit);
    REFLECT_PROPERTY(HeightThresholdUp, Edit);
    REFLECT_PROPERTY(HeightThresholdDown, Edit);
    REFLECT_PROPERTY(PawnState, Edit);
    REFLECT_PROPERTY(Counter, Edit);
    REFLECT_PROPERTY(GrabType, Edit);
    REFLECT_PROPERTY(bDefeated, Edit);
    REFLECT_PROPERTY(bDefeatWaitForIdle, Edit);
    REFLECT_PROPERTY(WalkOnly, Edit);
    REFLECT_PROPERTY(BlockParticle, Edit);
    REFLECT_PROPERTY(BlockSound, Edit);
    REFLECT_PROPERTY(PushBlockAmt, Edit);
    REFLECT_PROPERTY(TransformAbsorbParticle, Edit);
    REFLECT_PROPERTY(TransformAbsorbSound, Edit);
    REFLECT_PROPERTY(MoveList, Edit);
    REFLECT_PROPERTY(MoveNetwork, Edit);
    REFLECT_PROPERTY(MirrorTable, Edit);
    REFLECT_PROPERTY(bHasLandedAttack, Edit);
    REFLECT_PROPERTY(bHasMadeContact, Edit);
    REFLECT_PROPERTY(bSpecialCancel, Edit);
    REFLECT_PROPERTY(bSpecialCancelRequiresAttackLanded, Edit);
    REFLECT_PROPERTY(SuperArmor, Edit);
    REFLECT_PROPERTY(HyperArmor, Edit);
    REFLECT_PROPERTY(bBlockBurst, Edit);
    REFLECT_PROPERTY(bTechWindow, Edit);
    REFLECT_PROPERTY(bGrabbed, Edit);
    REFLECT_PROPERTY(bLandFrozen, Edit);
    REFLECT_PROPERTY(bGrabRotate, Edit);
    REFLECT_PROPERTY(GrabRot, Edit);
    REFLECT_PROPERTY(RotOffset, Edit);
    REFLECT_PROPERTY(InterpSpd, Edit);
    REFLECT_PROPERTY(SocketRot, Edit);
    REFLECT_PROPERTY(GrabSocket, Edit);
    REFLECT_PROPERTY(TechParticle, Edit);
    REFLECT_PROPERTY(TechSound, Edit);
    REFLECT_PROPERTY(bMeterBlocked, Edit);
    REFLECT_PROPERTY(JumpTrackX, Edit);
    REFLECT_PROPERTY(JumpTrackY, Edit);
    REFLECT_PROPERTY(DepthOffset, Edit);
    REFLECT_PROPERTY(bIsInFrontDepthLayer, Edit);
    REFLECT_PROPERTY(HitStunScale, Visible);
    // Assignable but not editable: content binds its handlers to the two hit events and cannot
    // replace the delegate as a value.
    REFLECT_PROPERTY(OnPawnHit, CPF_BlueprintAssignable);
    REFLECT_PROPERTY(OnPawnBlock, CPF_BlueprintAssignable);
    REFLECT_PROPERTY(ChargeTime, Visible);
    REFLECT_PROPERTY(PlayerIndex, Edit);

    // The slot list applies the macro to each of its names, so a slot added to the list is
    // reflected as an Edit property without a new line here. The macro's body brings its own
    // semicolon, which is why none follows.
    KVR_PAWN_ANIMATION_SLOTS(KVR_REFLECT_ANIMATION_SLOT)

    REFLECT_PROPERTY(AirSpecials, Edit);
    REFLECT_PROPERTY(AirEXs, Edit);
    REFLECT_PROPERTY(LastDamage, ReadOnly);

    // The reflected interface, in the order content sees it.
    REFLECT_FUNCTION(AddHitbox, Callable, "InMesh", "HitboxType", "Offset", "Rotation", "HalfHeight",
                     "Radius", "bGrab", "bForceGrab", "GrabSock", "HitParticle", "HitSound", "bBurst",
                     "Damage", "HitStun", "SelfHitLag", "OpponentHitLag", "BlockStun", "PushFactor", "Frz",
                     "FrzTw", "bOTG", "bOH", "bAutoChild", "bDontCancel", "bUnblockable", "bAntiArmor",
                     "bAntiProjectile", "HitHeight", "Attack", "Launch", "bForceComboExtension",
                     "bResetComboExtensions", "Direction", "LaunchSpd", "bForceTryPostLaunchJump",
                     "SocketName");
    REFLECT_FUNCTION(AddHurtbox, Callable, "BoneSocket", "CapsuleRadius", "CapsuleHalfHeight");
    // From Damage to bForceTryPostLaunchJump the names and their order are those of AddHitbox. A
    // hit parameter added to one list usually concerns the other, and each name has to keep the
    // position of its parameter.
    REFLECT_FUNCTION(AddProjectile, Callable, "InMesh", "Class", "NumberOfHits", "HitTime", "Lifetime",
                     "Speed", "Offset", "Rotation", "bGrab", "bForceGrab", "GrabSock", "HitParticle",
                     "HitSound", "DeathParticle", "DeathSound", "Damage", "HitStun", "SelfHitLag",
                     "OpponentHitLag", "BlockStun", "PushFactor", "Frz", "FrzTw", "bOTG", "bOH", "bAutoChild",
                     "bDontCancel", "bUnblockable", "bAntiArmor", "bAntiProjectile", "HitHeight", "Attack",
                     "Launch", "bForceComboExtension", "bResetComboExtensions", "Direction", "LaunchSpd",
                     "bForceTryPostLaunchJump");
    REFLECT_FUNCTION(AddSuperPts, Callable, "Points");
    REFLECT_FUNCTION(AnimationFramesElapsed, Pure);
    REFLECT_FUNCTION(AnimationFramesRemaining, Pure);
    // Not callable from graphs, but reflected all the same, so that it can be found by name, which
    // is how dynamic delegates reach their handlers.
    REFLECT_FUNCTION(CallAnimEndEvent, FUNC_Private, "Montage", "Interrupted");
    REFLECT_FUNCTION(Crouch, Callable);
    REFLECT_FUNCTION(Dash, Callable, "Direction");
    REFLECT_FUNCTION(Freeze, Callable, "Duration", "bTwitch", "bInvincible");
    REFLECT_FUNCTION(GetCurrentSuperPoints, Pure);
    REFLECT_FUNCTION(GetFighterInputs, Pure);
    REFLECT_FUNCTION(GetHitCount, Pure);
    REFLECT_FUNCTION(GetHitStunRemaining, Pure);
    REFLECT_FUNCTION(GetPlayerController, Pure);
    REFLECT_FUNCTION(GetStageOrigin, Pure);
    REFLECT_FUNCTION(GetSuperLevel, Pure);
    REFLECT_FUNCTION(HitboxVisibility, Callable, "Visible");
    REFLECT_FUNCTION(IsAttackActive, Pure);
    REFLECT_FUNCTION(IsFloored, Pure);
    REFLECT_FUNCTION(IsFrozen, Pure);
    REFLECT_FUNCTION(IsInputAllowed, Pure);
    REFLECT_FUNCTION(IsLaunched, Pure);
    REFLECT_FUNCTION(IsPausingMatchTimer, Pure);
    REFLECT_FUNCTION(IsPerformingMove, Pure);
    REFLECT_FUNCTION(IsStunned, Pure);
    REFLECT_FUNCTION(IsTransforming, Pure);
    REFLECT_FUNCTION(IsTransformLockedOut, Pure);
    REFLECT_FUNCTION(IsTransformReady, Pure);
    REFLECT_FUNCTION(Jump, Callable, "bForce", "bSkipMoveCheck");
    REFLECT_FUNCTION(Kill, Callable);
    REFLECT_FUNCTION(LockoutTime, Pure);
    REFLECT_FUNCTION(MoveHorizontal, Callable, "AxisValue");
    REFLECT_FUNCTION(MoveVertical, Callable, "AxisValue");
    // Each event listed here has a wrapper further down that raises it by this name. An event
    // renamed in one place must be renamed in the other.
    REFLECT_EVENT(OnAnimationEnd, "AnimSequence");
    REFLECT_EVENT(OnLanded);
    REFLECT_EVENT(OnKVRAnimNotify, "AnimSequence", "NotifName");
    REFLECT_EVENT(OnTrainingRefill);
    REFLECT_EVENT(OnTurnaround);
    REFLECT_EVENT(OnWallHit, "bTech");
    REFLECT_FUNCTION(PerformChildMove, FUNC_None);
    REFLECT_FUNCTION(PlayAnim, Callable, "AnimationAsset", "bLoop", "DesiredDuration", "BlendInTime",
                     "BlendOutTime", "bIgnoreMovNotifs", "bDisableBlending");
    REFLECT_FUNCTION(PrepareChildMove, Callable, "Parent");
    REFLECT_FUNCTION(RefillTransform, Callable);
    REFLECT_FUNCTION(ResetReadiedMoves, Callable);
    REFLECT_FUNCTION(SetActorToFollow, Callable, "ActorToFollow");
    REFLECT_FUNCTION(SetControllerId, FUNC_None, "Id");
    REFLECT_FUNCTION(SetFlightModeEnabled, Callable, "bEnabled");
    REFLECT_FUNCTION(SetPawnState, Callable, "NewState", "bSkipAnims");
    REFLECT_FUNCTION(SuperJump, Callable);
    REFLECT_FUNCTION(SwapPawns, Callable);
    REFLECT_FUNCTION(TrainingRefill, Callable);
    REFLECT_FUNCTION(TransformPressed, FUNC_None);
    REFLECT_FUNCTION(TransformReleased, FUNC_None);
    REFLECT_FUNCTION(Uncrouch, Callable);
    REFLECT_FUNCTION(UnFly, Callable);
    REFLECT_FUNCTION(Unfreeze, Callable);
    REFLECT_FUNCTION(WantsPlayerController, Pure);
    REFLECT_FUNCTION(WasKilled, Pure);

    // The base class cannot be spawned or placed itself; a fighter is an instance of a concrete
    // subclass.
    Builder.SetClassFlags(CLASS_Abstract);
    // Selects the Game ini for config properties. None of the access flags used above marks a
    // property as config, so those values come from class defaults and instances.
    Builder.SetConfig("Game");
}

// Also runs for the class default object, where there is no match to ask, so whatever needs the
// world waits for BeginPlay. The capsule is made first because the other scene components hang
// from it, directly or through the mesh.
AKVRPawn::AKVRPawn(const FObjectInitializer& ObjectInitializer)
{
    PrimaryActorTick.bCanEverTick = true;
    // A late tick group, after the physics groups: the fighter's own tick sees what actors and
    // components in earlier groups did this frame.
    PrimaryActorTick.TickGroup = TG_PostUpdateWork;

    Capsule = ObjectInitializer.CreateDefaultSubobject<UCapsuleComponent>("CapsuleComponent");
    Capsule->SetCapsuleSize(CapsuleRadius, CapsuleHalfHeight);
    Capsule->SetCollisionProfileName(UCollisionProfile::Pawn_ProfileName);
    // Shape components are hidden during play by default; clearing the flag allows the capsule to
    // be drawn.
    Capsule->SetHiddenInGame(false);
    // As the root, the capsule defines the actor's location, which is therefore the middle of the
    // body and not the feet.
    RootComponent = Capsule;

    // Optional: a subclass may decline the subobject named "Mesh", and the pointer is then null.
    // Code using SkeletalMesh has to test it, as the lines below and BeginPlay do.
    SkeletalMesh = ObjectInitializer.CreateOptionalDefaultSubobject<UKVRSkeletalMeshComponent>("Mesh");
    if (SkeletalMesh)
    {
        SkeletalMesh->SetupAttachment(Capsule);
    }
    // A subclass without the main mesh still gets a second mesh that follows the fighter.
    SecondaryMesh = ObjectInitializer.CreateDefaultSubobject<UKVRSkeletalMeshComponent>("SecondaryMesh");
    // Both arms are cast to the shared base because the conditional operator finds no common type
    // for two unrelated pointer types.
    SecondaryMesh->SetupAttachment(SkeletalMesh ? static_cast<USceneComponent*>(SkeletalMesh)
                                                : static_cast<USceneComponent*>(Capsule));

    ChargeSoundLoop = ObjectInitializer.CreateDefaultSubobject<UAudioComponent>("ChargeSound");
    ChargeSoundLoop->SetupAttachment(Capsule);
    // Otherwise the loop would start with the fighter; this way it stays silent until something
    // plays it.
    ChargeSoundLoop->bAutoActivate = false;

    MovementComponent =
        ObjectInitializer.CreateDefaultSubobject<UKVRMovementComponent>("KVRMovementComponent");
    // Comes after the capsule and the mesh exist, since this call caches both along with the
    // owner. Moved further up, it would find null pointers to cache.
    MovementComponent->SetUpdatedComponent(Capsule);

    // Placeholders until BeginPlay, because MaxHealth may still be changed by a subclass or by
    // content after this constructor has run.
    Health = 0;
    Regen = 0;
    TransformGain = 0.f;
    SuperGain = 0.f;
}

// Fills in the state that depends on the world or on final property values. The base class goes
// first, and the steps after the world test do not depend on a game instance of the expected
// class.
void AKVRPawn::BeginPlay()
{
    Super::BeginPlay();
    UWorld* World = GetWorld();
    // Without a world the fighter keeps its constructed values: no game instance, no fresh
    // animation instance and no filled health.
    if (!World)
    {
        return;
    }
    // The cast yields null when the game runs another game instance class, so later users must
    // test the pointer.
    GameInstance = Cast<UKVRGameInstance>(World->GetGameInstance());
    if (SkeletalMesh)
    {
        // A fresh instance for the match; the helper makes it again should the mesh not run it, and wires it.
        SkeletalMesh->SetCustomAnimInstance();
        EnsureCustomAnimInstance();
    }
    Health = MaxHealth;
    Regen = MaxHealth;
    AirActions = static_cast<uint8>(MaxAirJumps);
    Rings = StartingRings;
    // Dated back by one full cooldown, so that the wait already counts as over when play starts.
    // With a cooldown of 10 seconds and a world time of 2, the stored time is -8, and 2 - (-8)
    // gives the full 10. A plain 0 would look like a recent detransform.
    LastDetransformTime = static_cast<float>(World->GetTimeSeconds()) - TransformCooldownSeconds;
}

void AKVRPawn::PossessedBy(AController* NewController)
{
    // Nothing is added, but the call has to stay: the base class records the new controller here.
    Super::PossessedBy(NewController);
}

void AKVRPawn::UnPossessed()
{
    Super::UnPossessed();
}

// Native events: the wrappers raise them through reflection, so that content overrides run.
void AKVRPawn::OnTurnaround()
{
    // Callers use this wrapper and not the _Implementation, which would bypass an override. An
    // override replaces the native body unless it calls its parent, so one that does not also
    // loses the turn animation below.
    EVENT_BODY(OnTurnaround);
}
void AKVRPawn::OnKVRAnimNotify(UAnimationAsset* AnimSequence, FName NotifName)
{
    EVENT_BODY(OnKVRAnimNotify, AnimSequence, NotifName);
}
void AKVRPawn::OnAnimationEnd(UAnimationAsset* AnimSequence)
{
    EVENT_BODY(OnAnimationEnd, AnimSequence);
}
void AKVRPawn::OnTrainingRefill()
{
    EVENT_BODY(OnTrainingRefill);
}
void AKVRPawn::OnWallHit(bool bTech)
{
    // Here an override that leaves out the parent call also stops the count of wall bounces.
    EVENT_BODY(OnWallHit, bTech);
}
void AKVRPawn::OnLanded()
{
    EVENT_BODY(OnLanded);
}

// An empty default, so that raising the event does nothing when content does not override it. The
// void casts mark the parameters as deliberately unused.
void AKVRPawn::OnKVRAnimNotify_Implementation(UAnimationAsset* AnimSequence, FName NotifName)
{
    (void)AnimSequence;
    (void)NotifName;
}

void AKVRPawn::OnAnimationEnd_Implementation(UAnimationAsset* AnimSequence)
{
    (void)AnimSequence;
}

void AKVRPawn::OnTrainingRefill_Implementation() {}

void AKVRPawn::OnWallHit_Implementation(bool bTech)
{
    (void)bTech;
    // While bResetComboExtensions is set, a wall hit leaves the count as it is. Whether the hit
    // was teched makes no difference here.
    if (!bResetComboExtensions)
    {
        ++WallBounces;
    }
}

// Chooses an animation and nothing else; the facing itself is not changed here.
void AKVRPawn::OnTurnaround_Implementation()
{
    // No turn animation plays in the air, or during either block state, where it would replace the
    // blocking pose. The null test stands first so that bOnGround is not read through a null
    // pointer; a fighter without movement is treated like an airborne one.
    if (!MovementComponent || !MovementComponent->bOnGround || PawnState == EKVRPawnState::KVRPS_Block ||
        PawnState == EKVRPawnState::KVRPS_CrouchBlock)
    {
        return;
    }
    // Crouching takes the crouched turn, and every other state that gets this far takes the
    // standing one. KVRPS_CrouchBlock never arrives here, having returned above.
    PlaySlot(PawnState == EKVRPawnState::KVRPS_Crouch ? CrouchTurn : StandTurn, false);
}
