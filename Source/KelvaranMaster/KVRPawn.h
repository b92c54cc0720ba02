// AKVRPawn: the fighter, with its components, meters, state, combo bookkeeping and animation slots.
#pragma once

#include "Core/Misc/FixedStep.h"
#include "CoreUObject/CoreUObject.h"
#include "Engine/GameFramework/Controller.h"
#include "Engine/GameFramework/Pawn.h"
#include "Engine/Timer/TimerManager.h"
#include "KelvaranMaster/Input/KVRInput.h"
#include "KelvaranMaster/KVRHitTypes.h"
#include "KelvaranMaster/KVRPawnAnimationSlots.h"
#include "KelvaranMaster/KVRPawnState.h"
#include "MoveNetworkRuntime/KVRInputTypes.h"
#include "MoveNetworkRuntime/KVRMove.h"

#include <iterator>
#include <limits>

class AKVRAIController;
class AKVRCamera;
class AKVRCinematicScript;
class AKVRGameMode;
class AKVRPlayerController;
class AKVRProjectile;
class UAnimMontage;
class UAnimSequenceBase;
class UAnimationAsset;
class UAudioComponent;
class UCapsuleComponent;
class UKVRAnimNotify_Movement;
class UKVRAnimSingleNodeInstance;
class UKVRFighterInputs;
class UKVRGameInstance;
class UKVRHitbox;
class UKVRHurtbox;
class UKVRMovementComponent;
class UKVRSkeletalMeshComponent;
class UMNNode;
class UMNNode_Move;
class UMoveNetwork;
class UParticleSystem;
class UQTVMirrorAnimationMirrorTable;
class USkeletalMeshComponent;
class USoundBase;

// Expansions of the slot list: a field, its name, a pointer to the field.
#define KVR_DECLARE_ANIMATION_SLOT(Name) UAnimationAsset* Name = nullptr;
#define KVR_ANIMATION_SLOT_NAME(Name) #Name,
#define KVR_ANIMATION_SLOT_MEMBER(Name) &AKVRPawn::Name,

/** Raised by hit reception when a fighter is hit or blocks; content binds it. */
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FPawnHitDelegate);
/** Raised when a fighter lands from a launch, touches a wall, techs or bursts (bTech, feet location). */
DECLARE_MULTICAST_DELEGATE_TwoParams(FKVRThrowCollisionDelegate, bool, FVector);

class AKVRPawn : public APawn
{
    UCLASS_BODY(AKVRPawn, APawn)

    /** Makes the capsule, meshes, charge sound and movement component; a subclass may suppress "Mesh". */
    explicit AKVRPawn(const FObjectInitializer& ObjectInitializer);

    // Meter units.
    static constexpr int32 SuperPointsPerBar = 1000000;
    static constexpr int32 MaxSuperPoints = 5000000;
    static constexpr int32 MaxTransformPoints = 500000;
    static constexpr int32 TransformReadyPoints = 125000;
    static constexpr int32 StartingRings = 50;
    /** Seconds after a voluntary return during which the fighter may not transform again. */
    static constexpr float TransformCooldownSeconds = 5.f;
    /** Animation frames are counted at the simulation's frame rate of playing time. */
    static constexpr float AnimationFramesPerSecond = static_cast<float>(FixedFramesPerSecond);
    /** Index of the custom primitive data float the depth-layer material reads. */
    static constexpr int32 DepthLayerDataIndex = 3;

    UKVRMovementComponent* MovementComponent = nullptr;
    TObjectPtr<UKVRGameInstance> GameInstance;
    UCapsuleComponent* Capsule = nullptr;
    UKVRSkeletalMeshComponent* SkeletalMesh = nullptr;
    UKVRSkeletalMeshComponent* SecondaryMesh = nullptr;
    UAudioComponent* ChargeSoundLoop = nullptr;
    TObjectPtr<AKVRPawn> Opponent;
    TObjectPtr<AKVRPawn> Transformed;
    /** Seconds per charge step. */
    float ChargeDrainInterval = 0.2f;
    /** Health moved into the transform meter per charge step. */
    int32 ChargeDrainAmount = 100;
    bool bIsPerformingMove = false;
    int32 MaxHealth = 1000000;
    int32 Health = 1000000;
    /** Ceiling up to which health can be regained. */
    int32 Regen = 1000000;
    int32 HealthRegenAmount = 100;
    int32 Rings = StartingRings;
    /** 1,000,000 points per bar, at most 5,000,000. */
    int32 SuperPts = 0;
    TObjectPtr<AKVRCinematicScript> CinematicScript;
    /** Transform meter, at most 500,000. */
    int32 Transform = 0;
    float TransformGain = 1.f;
    float SuperGain = 1.f;
    /** Seconds during which transformation is locked out. */
    float TransformLockout = 0.f;
    bool DefensiveTransform = false;
    bool bCanAct = false;
    UMNNode_Move* CurrentNode = nullptr;
    UMNNode_Move* ChildNode = nullptr;
    UMNNode_Move* ReadiedInputNode = nullptr;
    /** The buffered input that started the current move (native only: the match trace and tests read it). */
    FKVRInputMove LastMoveInput;
    EKVRInputDir BufferedJumpDir = EKVRInputDir::KVRID_None;
    EKVRInputDir BufferedDashDir = EKVRInputDir::KVRID_None;
    TObjectPtr<AKVRCamera> Camera;
    bool bFlightAvailable = true;
    FVector FlightBlendTarget = FVector::ZeroVector;
    FVector FlightBlendInput = FVector::ZeroVector;
    double WallTechStart = 0.0;
    float WallTechTimeLeft = 0.f;
    bool bIgnoreMovementNotifies = false;
    bool bIsLyingDown = false;
    bool bIsPerformingSuper = false;
    bool bBlockSuper = false;
    bool bDebugHitboxes = false;
    bool bDebugHurtboxes = false;
    FColor HitboxDebugColor = FColor(255, 0, 0, 255);
    FColor HurtboxDebugColor = FColor(0, 255, 0, 255);
    float HBDebugThickness = 1.f;
    /** A left-facing fighter mirrors its pose through MirrorTable instead of a negative mesh scale. */
    bool bMirrored = false;
    /** Flies without the flight time limit. */
    bool FlyingCharacter = false;
    float GroundMovementSpeed = 5.f;
    float AirMovementSpeed = 2.5f;
    float FlightMovementSpeed = 5.f;
    float FlightAccel = 10.f;
    FVector2D JumpSpeed = FVector2D(3.f, 4.f);
    FVector2D DoubleJumpSpeed = FVector2D(2.f, 3.f);
    int32 MaxAirJumps = 0;
    FVector2D SuperJumpSpeed = FVector2D(5.f, 10.f);
    float SuperJumpXAccelFW = 5.f;
    float SuperJumpXAccelBW = 2.f;
    float HeightThresholdUp = 200.f;
    float HeightThresholdDown = 200.f;
    EKVRPawnState PawnState = EKVRPawnState::KVRPS_Idle;
    EKVRCounter Counter = EKVRCounter::KVRCT_None;
    EKVRGrab GrabType = EKVRGrab::KVRGR_Any;
    bool bDefeated = false;
    bool bDefeatWaitForIdle = false;
    /** The fighter may only walk; content clears it when the fighter may fight. */
    bool WalkOnly = true;
    UParticleSystem* BlockParticle = nullptr;
    USoundBase* BlockSound = nullptr;
    float PushBlockAmt = 10.f;
    UParticleSystem* TransformAbsorbParticle = nullptr;
    USoundBase* TransformAbsorbSound = nullptr;
    /** Kept for content; the game does not read it. */
    TArray<FKVRMove> MoveList;
    UMoveNetwork* MoveNetwork = nullptr;
    UQTVMirrorAnimationMirrorTable* MirrorTable = nullptr;
    bool bHasLandedAttack = false;
    bool bHasMadeContact = false;
    bool bSpecialCancel = false;
    bool bSpecialCancelRequiresAttackLanded = false;
    int32 SuperArmor = 0;
    int32 HyperArmor = 0;
    bool bBlockBurst = false;
    bool bTechWindow = false;
    double TechWindowStart = 0.0;
    bool bGrabbed = false;
    bool bLandFrozen = false;
    bool bGrabRotate = false;
    FRotator GrabRot = FRotator::ZeroRotator;
    FRotator RotOffset = FRotator::ZeroRotator;
    float InterpSpd = 0.f;
    bool SocketRot = false;
    FName GrabSocket;
    UParticleSystem* TechParticle = nullptr;
    USoundBase* TechSound = nullptr;
    bool bMeterBlocked = false;
    bool JumpTrackX = false;
    bool JumpTrackY = false;
    /** Custom primitive data value of the front depth layer. */
    float DepthOffset = 10.f;
    bool bIsInFrontDepthLayer = false;
    FKVRThrowCollisionDelegate ThrowCollisionDelegate;
    int32 HitCount = 0;
    float ComboDamageScale = 1.f;
    float HitStunScale = 1.f;
    FPawnHitDelegate OnPawnHit;
    FPawnHitDelegate OnPawnBlock;
    UKVRAnimNotify_Movement* ActiveMovementNotify = nullptr;
    /** Kept for content; the game does not read it. */
    float ChargeTime = 1.f;
    /** 0 for player 1, 1 for player 2. */
    int32 PlayerIndex = 0;

    // Animation slots; an empty slot never matches CurrentAnimation and makes the PlayAnim naming it fail.
    KVR_PAWN_ANIMATION_SLOTS(KVR_DECLARE_ANIMATION_SLOT)
    /** The slots' names, in the list's order (the names content and the reflection use). */
    static constexpr const char* AnimationSlotNames[] = {KVR_PAWN_ANIMATION_SLOTS(KVR_ANIMATION_SLOT_NAME)};
    static constexpr int32 NumAnimationSlots = static_cast<int32>(std::size(AnimationSlotNames));

    /** The asset last started by PlayAnim; states are recognised by comparing it with the slots. */
    UAnimationAsset* CurrentAnimation = nullptr;
    bool bNotifyInvincible = false;
    bool bInvincibilityEnding = false;
    bool bFreezeInvincible = false;
    /** Air jumps and air dashes left in this airtime. */
    uint8 AirActions = 0;
    uint8 FloorBounces = 0;
    uint8 WallBounces = 0;
    uint8 Spirals = 0;
    uint8 AirHits = 0;
    uint8 AirSpecials = 0;
    uint8 AirEXs = 0;
    bool bSpiralCounted = false;
    bool bComboExtension = false;
    bool bResetComboExtensions = false;
    bool bFrozen = false;
    bool bFreezeTwitch = false;
    FVector FrozenLocation = FVector::ZeroVector;
    FTimerHandle FreezeTimer;
    FTimerHandle FlightTimer;
    float HitLagTimeLeft = 0.f;
    float ChargeDrainTimer = 0.f;
    /** The next frame tick first forces a pose update of SkeletalMesh. */
    bool bRefreshPose = false;
    bool bTransformCinematicShown = false;
    /** World seconds of the last voluntary return from the transformed form. */
    float LastDetransformTime = 0.f;
    /** Damage of the last hit taken, or chip damage of the last blocked hit. */
    int32 LastDamage = 0;
    TObjectPtr<AKVRGameMode> GameMode;

    // Play.
    void BeginPlay() override;
    void PossessedBy(AController* NewController) override;
    void UnPossessed() override;
    /** The fighter's frame: hit-lag, facing, the move buffer, flight limit, freeze twitch, charge, lockout,
     *  defeat, air-combo breaks and the flight blend, in that order. */
    void Tick(float DeltaSeconds) override;
    void BeginDestroy() override;

    // Queries.
    /** The controller when it is a human controller; else the human attached to a CPU controller in its
     *  Human action; else null. */
    AKVRPlayerController* GetPlayerController() const;
    /** The input buffer the fighter consumes: its human's, else its CPU controller's in the CPU action. */
    UKVRFighterInputs* GetFighterInputs() const;
    /** True while a CPU controller in the Human action waits for a human controller. */
    bool WantsPlayerController() const;
    /** The movement component's stage origin (its Z is the floor height); zero without one. */
    FVector GetStageOrigin() const;
    /** Whole super bars. */
    int32 GetSuperLevel() const;
    /** Points in the bar being filled (a full meter shows a full last bar). */
    int32 GetCurrentSuperPoints() const;
    int32 GetHitCount() const { return HitCount; }
    /** Frames of the playing animation since its start, at 60 per second of playing time. */
    int32 AnimationFramesElapsed() const;
    /** Frames of the playing animation left, at 60 per second of playing time. */
    int32 AnimationFramesRemaining() const;
    /** Direction turned to the fighter's frame: by the side it faces when bUseActualFacing, else by the side
     *  it should face; None without a movement component. */
    EKVRMoveDir ResolveDirection(EKVRInputDir Direction, bool bUseActualFacing) const;

    // Commands.
    /** Adds Points × SuperGain (floored) to the super meter, capped at 5,000,000; no lower bound. */
    void AddSuperPts(int32 Points);
    /** The camera's follow target (null clears it); nothing without a camera. */
    void SetActorToFollow(AKVRPawn* ActorToFollow);
    /** Gives the human controller's local player the controller id; false without one. */
    bool SetControllerId(int32 Id);

    // Facing and depth layer.
    /** Shows the movement component's bIsFacingRight on the mesh (mirror flag or negative scale, yaw). */
    void RefreshFacing();
    /** Moves this fighter (and its twin) into the front depth layer and the opponent to the back. */
    void BringToFront();
    /** Moves this fighter (and its twin) into the back depth layer and the opponent to the front. */
    void SendToBack();

    // State machine.
    /** The state setter: plays the animations of Idle, ChargeTransform and Defeat unless bSkipAnims. */
    void SetPawnState(EKVRPawnState NewState, bool bSkipAnims);
    bool IsFloored() const { return PawnState == EKVRPawnState::KVRPS_Floored; }
    bool IsStunned() const { return PawnState == EKVRPawnState::KVRPS_Stun; }
    bool IsLaunched() const { return PawnState == EKVRPawnState::KVRPS_Launch; }
    bool IsTransforming() const { return PawnState == EKVRPawnState::KVRPS_Transform; }
    bool IsFrozen() const { return bFrozen; }
    /** In Move, SpecialMove or HyperMove, or performing a move found by the move search. */
    bool IsPerformingMove() const;
    bool IsPerformingUltra() const;
    /** Getting up: a stand, roll or quick-recovery animation plays. */
    bool IsRecovering() const;
    bool IsLanding() const;
    bool IsNeutral() const;
    bool IsInputAllowed() const;
    bool IsInvincible() const;
    /** Whether a match timer should stand still: a knock-out, a super or ultra, or the walk-only phase. */
    bool IsPausingMatchTimer() const;
    /** An attack's hitbox hangs directly on SkeletalMesh. */
    bool IsAttackActive() const;
    bool WasKilled() const;

    // Animation playback.
    /**
     * Plays an asset on SkeletalMesh (as a montage on the "Default" slot unless it is a montage or blend
     * space already) and makes it CurrentAnimation; DesiredDuration above 0 stretches a montage to that
     * length. False when refused (no asset, mesh, movement component or opponent; InstantDeath playing).
     */
    bool PlayAnim(UAnimationAsset* AnimationAsset, bool bLoop, float DesiredDuration, float BlendInTime,
                  float BlendOutTime, bool bIgnoreMovNotifs, bool bDisableBlending);
    /**
     * Makes SkeletalMesh run the fighter's own instance in custom mode, wired to this fighter: its montage
     * blend-outs reach the state machine, root motion comes from everything, and its proxy holds MirrorTable
     * and (for a mirrored fighter) the facing. Every path that may replace the instance goes through here.
     */
    void EnsureCustomAnimInstance();

    // Movement actions.
    /** Walks at full speed for any non-zero axis, steers a super jump, accelerates a flight. */
    void MoveHorizontal(float AxisValue);
    /** Accelerates a flight up or down. */
    void MoveVertical(float AxisValue);
    bool Crouch();
    void Uncrouch();
    /** A jump by the held direction, a double jump in the air, or a super jump just after a Down press. */
    bool Jump(bool bForce, bool bSkipMoveCheck);
    bool SuperJump();
    /** Enters or leaves flight; a non-flying character's flight ends after FlightLimitSeconds. */
    void SetFlightModeEnabled(bool bEnabled);
    /** Ends a non-flying character's flight unless a move is under way. */
    void UnFly();
    /** A ground dash, or a two- or eight-way air dash, toward Direction. */
    void Dash(EKVRInputDir Direction);
    /** The eight-way air dash. */
    void AirDash(EKVRInputDir Direction);
    /** Pushes the opponent away while blocking. */
    void PushBlock();
    /** Neither stunned, launched, dashing, floored, transforming, in a move, frozen nor recovering. */
    bool IsAvailable() const;
    /** The feet are above Up while rising, above Down otherwise. */
    bool IsPawnHighEnough(float Up, float Down) const;

    // Meters.
    /** Less than or exactly five seconds since the last voluntary return from the transformed form. */
    bool IsTransformCoolingDown() const;
    bool IsTransformLockedOut() const { return TransformLockout > 0.f; }
    void RefillTransform() { Transform = MaxTransformPoints; }
    /** Health, meters and rings refilled for training, then OnTrainingRefill. */
    void TrainingRefill();

    // Walls and bounces.
    /** The movement component ran into a wall or pulled the fighter back at the distance limit. */
    void OnWallTouch();
    /** Gets a lying fighter up, standing or rolling by the held direction. */
    void WakeUp(bool bFaceDown, bool bForceRoll);
    /** The jump a landing with Up held asks for, a moment after touch-down. */
    void AutoJump();
    /** Seconds after touch-down at which a landing with Up held jumps. */
    static constexpr float AutoJumpDelaySeconds = 0.05f;

    // Move selection.
    /** Offers one buffered input to the move search; true when the input was used. */
    bool CheckInputMove(FKVRInputMove Input, UKVRFighterInputs* Inputs);
    /**
     * Looks through Nodes, in their order, for the move Input triggers; true when one was found (in Found).
     * bStartingSeries skips follow-up-only moves and reroute nodes and allows throws; bSuperUltraOnly keeps
     * only supers and ultras. Reroute nodes of a follow-up search are searched through.
     */
    bool FindMoveNode(const TArray<UMNNode*>& Nodes, UMNNode_Move*& Found, const FKVRInputMove& Input,
                      bool bAir, bool bStartingSeries, bool bSuperUltraOnly) const;
    /** Readies Node unless it is a super that may not be readied now, or the readied move ranks as high. */
    void SetReadiedInputNode(UMNNode_Move* Node);
    /** Drops the child, the readied move and the buffered jump and dash. */
    void ResetReadiedMoves();
    /** Performs Node unless one of its vetoes holds: turns, pays its bars and plays its animation. */
    void PerformMove(UMNNode_Move* Node, bool bChild);
    /** Performs the prepared child move; false without one. */
    bool PerformChildMove();
    /** The first move reached from Parent through its first children becomes the child move. */
    void PrepareChildMove(UMNNode* Parent);
    /** The chase jump after an upward launch, aimed at the opponent's apex. */
    void TryPostLaunchJump(bool bForce);
    /** Restarts meshes, movement and effects once no hit-lag is left. */
    void TryHitLagEnd();

    // Native events (content overrides them; the _Implementation bodies are the defaults).
    void OnTurnaround();
    virtual void OnTurnaround_Implementation();
    void OnKVRAnimNotify(UAnimationAsset* AnimSequence, FName NotifName);
    virtual void OnKVRAnimNotify_Implementation(UAnimationAsset* AnimSequence, FName NotifName);
    void OnAnimationEnd(UAnimationAsset* AnimSequence);
    virtual void OnAnimationEnd_Implementation(UAnimationAsset* AnimSequence);
    void OnTrainingRefill();
    virtual void OnTrainingRefill_Implementation();
    void OnWallHit(bool bTech);
    virtual void OnWallHit_Implementation(bool bTech);
    void OnLanded();
    virtual void OnLanded_Implementation();

    // Transformation; the transformed and burst forms override these.
    virtual void TransformPressed();
    virtual void TransformReleased();
    virtual void Kill();
    /** True when the fighter plays none of the built-in defeat animations. */
    virtual bool HasCustomDefeat() const;
    /** The cooldown is over, no lockout runs and the meter holds at least 125,000 points. */
    virtual bool IsTransformReady() const;
    virtual void StartTransform();
    virtual void FinishTransform();

    /** Seconds a non-flying character may fly. */
    static constexpr float FlightLimitSeconds = 3.f;
    /** A jump within this many seconds of a Down press becomes a super jump. */
    static constexpr double SuperJumpWindowSeconds = 0.25;

    // Hitboxes and hurtboxes.
    /**
     * A hitbox of HitboxType at SocketName of InMesh (SkeletalMesh when null), placed at Offset and Rotation
     * from the socket, with the given hit parameters; a left-facing mirrored fighter uses the socket of the
     * other side. Null for a class that is not a hitbox or without SkeletalMesh.
     */
    UKVRHitbox* AddHitbox(USkeletalMeshComponent* InMesh, TSubclassOf<UKVRHitbox> HitboxType, FVector Offset,
                          FRotator Rotation, float HalfHeight, float Radius, bool bGrab, bool bForceGrab,
                          FName GrabSock, UParticleSystem* HitParticle, USoundBase* HitSound, bool bBurst,
                          int32 Damage, float HitStun, float SelfHitLag, float OpponentHitLag,
                          float BlockStun, float PushFactor, float Frz, bool FrzTw, bool bOTG, bool bOH,
                          bool bAutoChild, bool bDontCancel, bool bUnblockable, bool bAntiArmor,
                          bool bAntiProjectile, EKVRHitHeight HitHeight, EKVRInputAttack Attack,
                          EKVRLaunchType Launch, bool bForceComboExtension, bool bResetComboExtensions,
                          EKVRDirectionMode Direction, FVector2D LaunchSpd, bool bForceTryPostLaunchJump,
                          FName SocketName);
    /** A permanent hurtbox at BoneSocket of SkeletalMesh; null without SkeletalMesh. */
    UKVRHurtbox* AddHurtbox(FName BoneSocket, float CapsuleRadius, float CapsuleHalfHeight);
    /** Shows or hides every box on SkeletalMesh, and the boxes made from now on. */
    void HitboxVisibility(bool Visible);

    // Launches.
    /** Throws the fighter into the air with Speed (X along the push direction, Y up) and Type's animation. */
    void Launch(FVector2D Speed, EKVRLaunchType Type);

    // Hits.
    /** Seconds of transformation lockout a landed offensive burst puts on its victim. */
    static constexpr float BurstLockoutSeconds = 7.f;
    /**
     * The victim's side of a hit: a block (with chip damage), a counter, armour or a reaction, then the
     * damage. Damage and HitStun come already combo-scaled. True when the hit landed (a counter included),
     * false when it was blocked or the fighter lacks a movement component or an opponent with one.
     */
    bool GetHit(EKVRHitHeight HitHeight, EKVRInputAttack Attack, bool bUnblockable, bool bOverhead,
                EKVRLaunchType LaunchType, FVector2D LaunchSpeed, bool bForceComboExtension,
                bool bResetExtensions, bool bAntiArmor, int32 Damage, int32 ChipDamage, float HitStun,
                float BlockStun, bool bProjectile, bool& bCountered, bool bSuperProjectile);
    /** Frames left of the stun, launch or floor animation; 0 in any other state. */
    int32 GetHitStunRemaining() const;
    /** Restarts the match camera's hit shake with the attack's strength times Scale; nothing without one. */
    void CameraShake(EKVRInputAttack Attack, float Scale);
    /** The transformation lockout of a landed offensive burst. */
    float LockoutTime() const { return BurstLockoutSeconds; }
    /** Adds the floor of Points to the super meter, capped at 5,000,000; no lower bound. */
    void AddSuperPointsFloored(float Points);
    /** Adds the floor of Points to the transform meter, capped at 500,000. */
    void AddTransformPointsFloored(float Points);
    /** Takes the floor of Points off the transform meter, never below 0. */
    void RemoveTransformPointsFloored(float Points);

    // Hit-lag and freeze.
    /** Stops the meshes, movement and the fighter's effects for Seconds of the fighter's own time. */
    void SetHitLag(float Seconds);
    /** Stops the fighter through time dilation for Duration seconds (until Unfreeze when negative). */
    void Freeze(float Duration, bool bTwitch, bool bInvincible);
    /** Ends a freeze; the meshes stay stopped while hit-lag remains. */
    void Unfreeze();

    // Hit-stop switches.
    /** Hit-lag time is left. */
    bool IsInHitLag() const;
    /** Sets the meshes', movement's, effects' and projectiles' switches and the actor dilation from the
     *  freeze and hit-lag that still hold, so the end of one never releases what the other holds. */
    void ApplyHitStopSwitches();

    // Wall bounces and techs.
    /** Seconds a human fighter has to tech out of a wall bounce. */
    static constexpr float WallTechWindowSeconds = 0.1f;
    /** Speeds of a wall bounce and of a wall tech: away from the wall, and up. */
    static constexpr float WallBounceXSpeed = 1.5f;
    static constexpr float WallBounceYSpeed = 8.f;
    /** A teched throw: the techer's pop-up speed, the reactions' length and the push apart. */
    static constexpr float ThrowTechPopUpSpeed = 6.f;
    static constexpr float TechReactionSeconds = 0.5f;
    static constexpr float ThrowTechPushDistance = 8.f;
    /** Platform-clock stamp of the input history entry that last teched a throw; only a newer one techs. */
    double LastThrowTechInputTime = std::numeric_limits<double>::lowest();
    /** The throw tech and the wall tech of a fighter with a human player controller. */
    void TickTechs();
    /** Counts an open wall-tech window down; its close raises OnWallHit(false). Every fighter counts. */
    void TickWallTechWindow(float DeltaSeconds);
    /** The steps of the frame after the actor tick, up to the techs. */
    void TickFrameSteps(float DeltaSeconds);
    /** A LaunchBackFar fighter bounces off the wall and, when human, gets its tech window. */
    void BounceOffWall();
    /** Tells a grab holding the fighter where its back met the wall. */
    void BroadcastWallImpact();
    /** The newest entry of Human's input history; null when the history is empty. */
    static const FKVRInput* NewestInputOf(const AKVRPlayerController& Human);
    /** Breaks the opponent's throw: both let go, the thrower reels or recovers, both are pushed apart. */
    void TechThrow(AKVRPlayerController& Human);
    /** Leaves the wall bounce upright, away from the wall. */
    void TechWall(AKVRPlayerController& Human);
    /** The tech particle and sound, and the controller's dash tap and waiting attack dropped. */
    void PlayTechEffects(AKVRPlayerController& Human);

    // Charging and the swap between forms.
    /** Hands control, meters and links to the twin; nothing without a world, the match's game mode, a
     *  controller, a movement component or a twin. */
    void SwapPawns();
    /** A due charge step: health into the transform meter, or the end of the charge when health runs short;
     *  a full meter starts the transformation. */
    void ChargeExchange();
    /** The slot the next transformation plays: the cinematic one the first time, then the plain one. */
    UAnimationAsset* NextTransformationAnimation() const;

    // Projectiles.
    /**
     * Fires a projectile of Class from InMesh (SkeletalMesh when null) at Offset, mirrored for a fighter
     * facing left, with the given flight and hit parameters. Null without a world, SkeletalMesh or a
     * projectile class.
     */
    AKVRProjectile* AddProjectile(
        USkeletalMeshComponent* InMesh, TSubclassOf<AKVRProjectile> Class, int32 NumberOfHits, float HitTime,
        float Lifetime, FVector2D Speed, FVector Offset, FRotator Rotation, bool bGrab, bool bForceGrab,
        FName GrabSock, UParticleSystem* HitParticle, USoundBase* HitSound, UParticleSystem* DeathParticle,
        USoundBase* DeathSound, int32 Damage, float HitStun, float SelfHitLag, float OpponentHitLag,
        float BlockStun, float PushFactor, float Frz, bool FrzTw, bool bOTG, bool bOH, bool bAutoChild,
        bool bDontCancel, bool bUnblockable, bool bAntiArmor, bool bAntiProjectile, EKVRHitHeight HitHeight,
        EKVRInputAttack Attack, EKVRLaunchType Launch, bool bForceComboExtension, bool bResetComboExtensions,
        EKVRDirectionMode Direction, FVector2D LaunchSpd, bool bForceTryPostLaunchJump);

    /** Keeps a hitbox of this fighter that ended its window, to serve a later one instead of a new object. */
    void RetireHitbox(UKVRHitbox& Hitbox);

private:
    struct FRetiredHitbox
    {
        UKVRHitbox* Hitbox = nullptr;
        /** The end of frame it was retired before: raw pointers taken to it until then still see it gone. */
        uint32 PurgeCount = 0;
    };
    /** A retired hitbox of exactly this class made new, or null. */
    UKVRHitbox* TakeRetiredHitbox(const UClass& Class);

    TArray<FRetiredHitbox> RetiredHitboxes;

    /** SwapPawns, telling whether the swap happened. */
    bool SwapToTwin();

    /** Bound to the montage blending-out event: what an ended animation leads to. */
    void CallAnimEndEvent(UAnimMontage* Montage, bool Interrupted);

    // State machine steps.
    /** Drops any queued follow-up: child, readied move and buffered jump and dash. */
    void ClearQueuedFollowUps();
    /** Stores a plain state unless the fighter is defeated without waiting for idle. */
    void StorePlainState(EKVRPawnState NewState);
    void EnterChargeTransform(bool bSkipAnims);
    void EnterDefeat();
    void EnterIdle(bool bSkipAnims);
    /** Idle's animation: crouch or jump by the held direction, idle, flight, or a fall. */
    void PlayIdleAnimation();
    /** Fall, FallF or FallB by the horizontal speed, as entering Idle in the air chooses it. */
    void PlayFallAnimation();
    /** A move ended: back to the state the move left the fighter in. */
    void EndMove(EKVRInputDir HeldDirection);
    /** The air jump of Jump: refused in flight, without air actions, too low, dashing or without animations.
     */
    bool DoubleJumpInAir(const UKVRFighterInputs* Inputs);
    /** Straight for a vertical jump; else Forward toward the side the fighter shows, Backward away from it.
     */
    void PlayJumpAnimation(EKVRInputDir Direction, UAnimationAsset* Straight, UAnimationAsset* Forward,
                           UAnimationAsset* Backward);
    /** Turns to the side the fighter should face. */
    void TurnToShouldFace();
    /** The follow-up of an ended animation A when no earlier rule applied. */
    void FollowAnimationEnd(UAnimationAsset* Ended, EKVRInputDir HeldDirection);
    /** Whether the current animation is Slot (an empty slot never matches). */
    bool IsPlaying(const UAnimationAsset* Slot) const;
    /** The held direction of the fighter's inputs (None without inputs). */
    EKVRInputDir GetHeldDirection() const;

    // Frame tick steps.
    /** The mesh follows the opponent's rotating grab or the facing; and the rotation a fighter grabbed by
     *  this one would take. */
    void TickMeshOrientation();
    /** States and animations in which the tick consumes no input. */
    bool IsBusyForInput() const;
    /** Offers the fresh buffered inputs to the move search, or takes a push-block press while blocking. */
    void TickMoveBuffer(UKVRFighterInputs& Inputs);
    /** The readied move, or a buffered jump and dash. */
    void TickBufferedActions();
    /** A non-flying character's flight ends with its timer. */
    void TickFlightLimit();
    /** A frozen fighter jitters along its facing axis around where it froze. */
    void TickFreezeTwitch();
    /** The charge timer and the transformation lockout count down the frame's time. */
    void TickChargeAndLockout(float DeltaSeconds);
    /** Health below 1 defeats the fighter, except in training with auto-refill. */
    void TickDefeat();
    /** A launched fighter falling out of LaunchUpFar or a repeated Spiral breaks the air combo. */
    void TickAirComboBreak();
    /** The flight blend input eases toward its target. */
    void TickFlightBlend(float DeltaSeconds);

    // Landing steps.
    /** The bounce, floor state or wake-up of a launched fighter, by its launch animation and the combo's
     *  bounce counters. */
    void LandFromLaunch();
    /** The bounce of a fighter defeated in the air; no counter moves. */
    void LandDefeated();
    /** Hit-stun in the air ends with an air-hit bounce or a wake-up. */
    void LandStunned();
    /** A move that lands goes on (untouched or with its landing animation); false when the landing is an
     *  ordinary one. */
    bool LandInMove();
    /** The jump with Up held, Land or LandTurn, and Idle. */
    void LandOrdinarily();
    /** Leaves queued follow-ups and enters a hit state without animation (Launch or Floored). */
    void EnterLandingState(EKVRPawnState NewState);
    /** Counts a bounce counter unless the combo's counters are held. */
    void CountBounce(uint8& Counter) const;

    // Movement action steps.
    /** Walking and flight steering are refused in the fighter's state and situation. */
    bool IsWalkRefused() const;
    /** A dash is refused in the fighter's state and situation. */
    bool IsDashRefused() const;
    /** The ground dash toward Direction (none for straight up or down). */
    void DashOnGround(EKVRInputDir Direction);
    /** An air dash, two-way or, with any diagonal or vertical slot filled, eight-way. */
    void DashInAir(EKVRInputDir Direction);
    /** A started dash: stores Dash and ends any move; an air dash also uses up an air action. */
    void EnterDash(bool bAirDash);

    // Move selection steps.
    /** Readies a found move; a move the readying takes remembers Input as what started it. */
    void ReadyFoundMove(UMNNode_Move* Found, const FKVRInputMove& Input);
    /** The cancel search during a move: the current move's children, or a buffered jump or dash cancel. */
    bool CheckCancelMove(const FKVRInputMove& Input, bool bAir);
    /** Buffers the current move's jump or dash cancel for an input that found no follow-up. */
    void BufferCancel(const FKVRInputMove& Input);
    /** Whether the opponent stands where a throw can take it: close, level, on the same footing, open. */
    bool CanThrowOpponent() const;
    /** An actor carrying the move's block tag that the opponent does not own vetoes the move. */
    bool IsVetoedByActorTag(const FKVRMove& Move) const;
    /** An airborne fighter outside flight needs the air-action height, except for another's child move. */
    bool IsHighEnoughForMove(bool bChild) const;
    /** A flight move without flight left ends the flight and the controller's waiting input; false then. */
    bool CheckFlightMove(const FKVRMove& Move);
    /** An air EX or air special still allowed in this airtime. */
    bool HasAirMoveLeft(const FKVRMove& Move) const;
    /** Turns, resets the attack, plays the animation; true when the move started. */
    bool StartMove(UMNNode_Move& Node);
    /** The opponent's height and speed give the chase jump's speeds; Direction scales the horizontal one. */
    void AimPostLaunchJump(float Direction);

    // Animation helpers.
    /** Plays Slot once or looping with natural length, no blends, movement notifies honoured. */
    bool PlaySlot(UAnimationAsset* Slot, bool bLoop);
    /** Writes DepthValue into every primitive of the fighter. */
    void SetDepthLayerValue(float DepthValue);
    /** Frames of Seconds of asset time at the current rate; 0 when the rate is 0 or the result not finite. */
    int32 AnimationFramesOf(float Seconds) const;

    /** The instance EnsureCustomAnimInstance last wired; a new instance is wired once. */
    TWeakObjectPtr<UKVRAnimSingleNodeInstance> WiredAnimInstance;
    /** The buffered input that readied ReadiedInputNode; it becomes LastMoveInput when that move starts. */
    FKVRInputMove ReadiedInput;
};

/** The fighter's animation slots as members, in the order of AKVRPawn::AnimationSlotNames. */
inline constexpr UAnimationAsset* AKVRPawn::*KVRAnimationSlots[] = {
    KVR_PAWN_ANIMATION_SLOTS(KVR_ANIMATION_SLOT_MEMBER)};
static_assert(std::size(KVRAnimationSlots) == AKVRPawn::NumAnimationSlots);
