// AKVRProjectile: registration, initialisation, flight and beams, contacts, clashes, lifetime, children,
// freezes and the end with effects.
#include "KelvaranMaster/Combat/KVRProjectile.h"

#include "Animation/SkeletalMeshComponent.h"
#include "Engine/Audio/Audio.h"
#include "Engine/Effects/Effects.h"
#include "Engine/Kismet/GameplayStatics.h"
#include "Engine/Materials/MaterialInstanceDynamic.h"
#include "Engine/World/World.h"
#include "KelvaranMaster/Animation/KVRSkeletalMeshComponent.h"
#include "KelvaranMaster/KVRMovementComponent.h"
#include "KelvaranMaster/KVRPawn.h"

namespace
{
// Flies a shot or stretches a beam, counts down its hits and ends it with effects. Initialize
// passes the attack's parameters to the head box and the beam box and binds their reports; Tick
// then moves the actor, and contacts arrive through OnContact for hits on the opponent or
// ProjectileBeginOverlap for clashes. Both spend a hit and start the re-arm timer, whose callback
// resets the boxes so that they can register again. The last hit, a lost clash or the lifetime
// timer leads to DestroyWithEffects. SourceActor has to be set before Initialize, which derives
// the owning fighter and the travel direction from it.
constexpr EPropertyFlags Edit = CPF_Edit | CPF_BlueprintVisible;
constexpr EPropertyFlags VisibleComponent =
    CPF_Edit | CPF_EditConst | CPF_BlueprintVisible | CPF_BlueprintReadOnly | CPF_InstancedReference;
constexpr EFunctionFlags Callable = FUNC_BlueprintCallable;

bool IsFacingLeft(const AKVRPawn* Fighter)
{
    // Without a fighter or its movement component the answer is false, so such shots count as
    // facing right.
    return Fighter && Fighter->MovementComponent && !Fighter->MovementComponent->bIsFacingRight;
}

FVector RootForwardOf(const AActor* Actor)
{
    const USceneComponent* Root = Actor ? Actor->GetRootComponent() : nullptr;
    // Falls back to world X when there is no actor or no root.
    return Root ? Root->GetForwardVector() : FVector(1.f, 0.f, 0.f);
}

/** Hidden unless shown; the rest of the debug look as given. */
void ApplyDebugLook(UKVRHitbox& Box, bool bShown, const FLinearColor& Color)
{
    Box.SetHiddenInGame(!bShown, true);
    Box.bDebug = bShown;
    Box.DebugColor = Color;
    Box.DebugThickness = AKVRProjectile::DebugThickness;
}

void SetEffectsDilation(const AActor& Actor, bool bStopped)
{
    // Cascade emitters are slowed through their dilation, while Niagara systems are paused and
    // resumed outright.
    Actor.ForEachComponent<UParticleSystemComponent>(
        [bStopped](UParticleSystemComponent* Particle)
        { Particle->CustomTimeDilation = bStopped ? AKVRProjectile::StoppedDilation : 1.f; });
    Actor.ForEachComponent<UNiagaraComponent>([bStopped](UNiagaraComponent* System)
                                              { System->SetPaused(bStopped); });
}
} // namespace

IMPLEMENT_CLASS(AKVRProjectile, "/Script/KelvaranMaster")
{
    REFLECT_PROPERTY(Hitbox, VisibleComponent);
    REFLECT_PROPERTY(BeamBox, VisibleComponent);
    REFLECT_PROPERTY(bPawnVelocityLaunch, Edit);
    REFLECT_PROPERTY(bPrjXLaunch, Edit);
    REFLECT_PROPERTY(PrjXLaunchMultiplier, Edit);
    REFLECT_PROPERTY(bPrjYLaunch, Edit);
    REFLECT_PROPERTY(PrjYLaunchMultiplier, Edit);
    REFLECT_PROPERTY(bIsBeam, Edit);
    REFLECT_PROPERTY(InitLocation, Edit);
    REFLECT_PROPERTY(InitRelative, Edit);
    REFLECT_PROPERTY(BeamRoot, Edit);
    REFLECT_PROPERTY(Speed, Edit);
    REFLECT_PROPERTY(OGSpeed, Edit);
    REFLECT_PROPERTY(bLockBeam, Edit);
    REFLECT_PROPERTY(bProtected, Edit);
    REFLECT_PROPERTY(TimesHit, Edit);
    REFLECT_PROPERTY(bIsSuper, Edit);
    REFLECT_PROPERTY(bOneHitKO, Edit);
    REFLECT_PROPERTY(bDeceleration, Edit);
    REFLECT_FUNCTION(Initialize, Callable, "NHits", "HitTime", "Lifetime", "Spd", "FW", "bGrab", "bForceGrab",
                     "GrabSock", "HitParticle", "HitSFX", "DeathParticle", "DeathSound", "bBrst", "Damage",
                     "HitStun", "SelfHitLag", "OpponentHitLag", "BlockStun", "PushFactor", "Frz", "FrzTw",
                     "bOTG", "bOH", "bAutoChild", "bDontCancel", "bUnblockable", "bAntiArmor",
                     "bAntiProjectile", "Height", "Att", "Launch", "bForceExtension", "bResetExtensions",
                     "Direction", "LaunchSpd", "bForceTryPostLaunchJump");
    REFLECT_FUNCTION(SpawnChild, Callable, "Class", "NumberOfHits", "HitTime", "Lifetime", "Speed", "Offset",
                     "Rotation", "bGrab", "bForceGrab", "GrabSock", "HitParticle", "HitSound",
                     "DeathParticle", "DeathSound", "Damage", "HitStun", "SelfHitLag", "OpponentHitLag",
                     "BlockStun", "PushFactor", "Frz", "FrzTw", "bOTG", "bOH", "bAutoChild", "bDontCancel",
                     "bUnblockable", "bAntiArmor", "bAntiProjectile", "HitHeight", "Attack", "Launch",
                     "bForceComboExtension", "bResetComboExtensions", "Direction", "LaunchSpd",
                     "bForceTryPostLaunchJump");
    REFLECT_FUNCTION(ResetLifetime, Callable, "NewLifetime");
    // The handlers bound with AddUniqueDynamic have to be reflected, because dynamic delegates
    // find their functions by name.
    REFLECT_FUNCTION(DestroyWithEffects, FUNC_None);
    REFLECT_FUNCTION(OnContact, FUNC_None, "OverlapInfo");
    REFLECT_FUNCTION(ProjectileBeginOverlap, FUNC_None, "ThisComp", "OtherActor", "OtherComp");
    REFLECT_EVENT(ProjectileDeath);
    REFLECT_EVENT(OnOpponentHit, "OverlapInfo");
    REFLECT_EVENT(OnTimeOut);
    Builder.SetConfig("Engine");
}

AKVRProjectile::AKVRProjectile(const FObjectInitializer& ObjectInitializer)
{
    PrimaryActorTick.bCanEverTick = true;
    Hitbox = ObjectInitializer.CreateDefaultSubobject<UKVRHitbox>("Hitbox");
    // The head box is the root, so the sweep in Tick moves this capsule and the beam box follows
    // as its child.
    SetRootComponent(Hitbox);
    BeamBox = ObjectInitializer.CreateDefaultSubobject<UKVRHitbox>("BeamBox");
    BeamBox->SetupAttachment(Hitbox);
}

void AKVRProjectile::Initialize(int32 NHits, float HitTime, float Lifetime, FVector2D Spd, FVector FW,
                                bool bGrab, bool bForceGrab, FName GrabSock, UParticleSystem* InHitParticle,
                                USoundBase* HitSFX, UParticleSystem* InDeathParticle,
                                USoundBase* InDeathSound, bool bBrst, int32 Damage, float HitStun,
                                float SelfHitLag, float OpponentHitLag, float BlockStun, float PushFactor,
                                float Frz, bool FrzTw, bool bOTG, bool bOH, bool bAutoChild, bool bDontCancel,
                                bool bUnblockable, bool bAntiArmor, bool bAntiProjectile,
                                EKVRHitHeight Height, EKVRInputAttack Att, EKVRLaunchType Launch,
                                bool bForceExtension, bool bResetExtensions, EKVRDirectionMode Direction,
                                FVector2D LaunchSpd, bool bForceTryPostLaunchJump)
{
    // A projectile's hitboxes are never burst hitboxes.
    (void)bBrst;
    Speed = Spd;
    // Speed is the working value that clashes and content may change; OGSpeed is what Tick puts
    // back.
    OGSpeed = Spd;
    if (!bIsBeam && BeamBox)
    {
        // A plain shot strikes with its head only.
        BeamBox->bEnabled = false;
    }
    OwnerPawn = Cast<AKVRPawn>(SourceActor);
    // FW is given for a fighter facing right: (1, 0, 0) becomes (-1, 0, 0) when the fighter faces
    // left.
    TravelDirection = IsFacingLeft(OwnerPawn) ? -FW : FW;
    UWorld* World = GetWorld();
    // A lifetime of zero or less sets no timer, and the projectile then lasts until something else
    // ends it.
    if (Lifetime > 0.f && World)
    {
        World->GetTimerManager().SetTimer(LifetimeTimer, this, &AKVRProjectile::ProjectileTimeOut, Lifetime);
    }
    if (!Hitbox || !BeamBox)
    {
        return;
    }
    // A shot with no hits still flies and times out, but its head ignores the hitbox channel and
    // neither the hit parameters nor the contact handlers are set.
    if (NHits == 0)
    {
        Hitbox->SetCollisionResponseToChannel(KVRHitboxChannel, ECR_Ignore);
        return;
    }
    for (UKVRHitbox* Box : {Hitbox, BeamBox})
    {
        // The two -1 values keep the capsule sizes the boxes already have.
        Box->Initialize(-1.f, -1.f, bGrab, bForceGrab, GrabSock, InHitParticle, HitSFX, false, Damage,
                        HitStun, SelfHitLag, OpponentHitLag, BlockStun, PushFactor, Frz, FrzTw, bOTG, bOH,
                        bAutoChild, bDontCancel, bUnblockable, bAntiArmor, bAntiProjectile, Height, Att,
                        Launch, bForceExtension, bResetExtensions, Direction, LaunchSpd,
                        bForceTryPostLaunchJump);
        // Both boxes report to the same handler, and the unique binding keeps a repeated
        // Initialize from counting a hit twice.
        Box->OnOpponentPostHit.AddUniqueDynamic(this, &AKVRProjectile::OnContact);
        Box->UseHitboxCollision();
    }
    Hitbox->OnComponentBeginOverlap.AddUniqueDynamic(this, &AKVRProjectile::ProjectileBeginOverlap);
    OnActorHit.AddUniqueDynamic(this, &AKVRProjectile::DestroyWithEffects);
    NumberOfHits = NHits;
    // A shorter interval is ignored and TimeBetweenHits keeps its present value.
    if (HitTime > MinTimeBetweenHits)
    {
        TimeBetweenHits = HitTime;
    }
    // Kept apart from the boxes' own PushFactor, which RefreshProjectileLaunch overwrites with
    // this value times the sign of the flight. A base of 2 gives -2 while Speed.X is negative.
    BasePushFactor = PushFactor;
    HitParticle = InHitParticle;
    HitSound = HitSFX;
    DeathParticle = InDeathParticle;
    DeathSound = InDeathSound;
}

void AKVRProjectile::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    UWorld* World = GetWorld();
    if (!World || bFrozen)
    {
        return;
    }
    // X runs along the travel direction and Y straight up. Speed (600, 100) with direction (-1, 0,
    // 0) moves the shot by (-12, 0, 2) in 0.02 seconds.
    const FVector Velocity = Speed.X * TravelDirection + Speed.Y * FVector(0.f, 0.f, 1.f);
    FHitResult Hit;
    AddActorWorldOffset(Velocity * DeltaSeconds, true, &Hit);
    // The swept move can raise overlaps whose handlers destroy this actor, so nothing below may
    // run on it afterwards.
    if (IsActorBeingDestroyed())
    {
        return;
    }
    // A clash holds the projectile still only until it is re-armed; content's own changes last one tick.
    if (!World->GetTimerManager().IsTimerActive(RearmTimer) && !bDeceleration)
    {
        Speed = OGSpeed;
    }
    if (bIsBeam)
    {
        // Done after the move, so the beam reaches the head's new position.
        StretchBeam();
    }
}

void AKVRProjectile::StretchBeam()
{
    // A locked beam follows the fighter's mesh every tick, an unlocked one stays rooted where it
    // was fired, and a fighterless one uses its initial location alone.
    if (OwnerPawn && bLockBeam && OwnerPawn->SkeletalMesh)
    {
        BeamRoot = OwnerPawn->SkeletalMesh->GetComponentLocation() + InitRelative;
    }
    else if (OwnerPawn)
    {
        BeamRoot = InitLocation + InitRelative;
    }
    else
    {
        BeamRoot = InitLocation;
    }
    if (!BeamBox)
    {
        return;
    }
    const FVector Head = GetActorLocation();
    const FVector Axis = (Head - BeamRoot).GetSafeNormal();
    // A capsule's long axis is its local Z, so Z is turned along the line from root to head.
    BeamBox->SetWorldRotation(FRotationMatrix::MakeFromZ(Axis).Rotator());
    // Half the distance, centred on the midpoint: a root at (0, 0, 100) and a head at (400, 0,
    // 100) give a half height of 200 around (200, 0, 100).
    BeamBox->SetCapsuleHalfHeight(FVector::Dist(BeamRoot, Head) * 0.5f);
    BeamBox->SetWorldLocation((BeamRoot + Head) * 0.5f);
}

// Called after a box has registered a hit. With three hits the first two contacts lower the count
// to 1 and re-arm the boxes, and the third ends the projectile with TimesHit at 3. A negative
// count moves away from 1, so contacts do not end such a shot.
void AKVRProjectile::OnContact(FKVROverlapInfo OverlapInfo)
{
    if (!GetWorld())
    {
        return;
    }
    OnOpponentHit(OverlapInfo);
    if (NumberOfHits == 1)
    {
        // Counted before the end, so the death event already sees the final number.
        ++TimesHit;
        DestroyWithEffects();
        return;
    }
    StartRearm();
    --NumberOfHits;
    ++TimesHit;
}

void AKVRProjectile::StartRearm()
{
    if (UWorld* World = GetWorld())
    {
        // Setting the timer on the same handle restarts a running wait. While it is active, Tick
        // also leaves Speed alone, which is how long a stopped shot stays still.
        World->GetTimerManager().SetTimer(RearmTimer, this, &AKVRProjectile::ResetProjectileHit,
                                          TimeBetweenHits);
    }
}

void AKVRProjectile::ResetProjectileHit()
{
    if (Hitbox)
    {
        // A box registers one hit per activation, so without this reset a multi-hit projectile
        // would strike only once.
        Hitbox->ResetHitbox();
    }
    if (bIsBeam && BeamBox)
    {
        BeamBox->ResetHitbox();
    }
}

// Ends a shot that cannot survive a clash and returns true, after which the caller must stop
// touching it. A protected shot always survives; another one ends on its last hit, or at once with
// bOneHitKO. With three hits left and no bOneHitKO it returns false and the caller takes one hit
// away.
bool AKVRProjectile::EndsOnClash()
{
    if (bProtected || (NumberOfHits != 1 && !bOneHitKO))
    {
        return false;
    }
    DestroyWithEffects();
    return true;
}

// Reached only by a shot that survives the clash; one that ends plays its death effects instead.
void AKVRProjectile::PlayClashEffects() const
{
    UGameplayStatics::PlaySound2D(this, HitSound);
    if (bIsBeam)
    {
        UGameplayStatics::SpawnEmitterAtLocation(this, HitParticle, GetActorLocation());
    }
}

// Settles this projectile's side of a meeting with another shot or with a fighter's
// anti-projectile attack. Overlaps with ordinary hurtboxes pass through without effect here, since
// hits on the opponent arrive by way of OnContact.
void AKVRProjectile::ProjectileBeginOverlap(UPrimitiveComponent* ThisComp, AActor* OtherActor,
                                            UPrimitiveComponent* OtherComp)
{
    (void)ThisComp;
    if (!GetWorld() || !OtherActor || IsActorBeingDestroyed())
    {
        return;
    }
    AKVRProjectile* Other = Cast<AKVRProjectile>(OtherActor);
    if (!Other && !OtherActor->GetOwner() && !Cast<AKVRPawn>(OtherActor))
    {
        return;
    }
    // Nothing of our own side: the same fighter's shots, or, for fighterless shots, each other.
    if (Cast<AKVRPawn>(OtherActor->GetOwner()) == OwnerPawn)
    {
        return;
    }
    if (Other)
    {
        // Only the other shot's striking box clashes (the head, or a beam's body), so one meeting counts once
        // and a shot whose boxes were switched off clashes no more.
        const UKVRHitbox* OtherBox = Cast<UKVRHitbox>(OtherComp);
        // A child shot's owner is its parent projectile, so the owner test above does not
        // recognise it and SourceActor has to. EndsOnClash stands last because it may destroy this
        // projectile, which must not happen before the other conditions have passed.
        if (!OtherBox || !OtherBox->bEnabled || Other->SourceActor == SourceActor || EndsOnClash())
        {
            return;
        }
        PlayClashEffects();
        // An ordinary shot stops at the clash. A super shot flies on through an ordinary one, and
        // against another super it keeps moving only if its head is anti-projectile and the
        // other's is not.
        if (!bIsSuper)
        {
            // The stop is temporary unless bDeceleration is set: Tick restores OGSpeed once the
            // re-arm timer has run out.
            Speed = FVector2D::ZeroVector;
        }
        else if (Other->bIsSuper)
        {
            const bool bOverpowers =
                Hitbox && Hitbox->bAntiProjectile && !(Other->Hitbox && Other->Hitbox->bAntiProjectile);
            if (bOverpowers)
            {
                for (UKVRHitbox* Box : {Other->Hitbox, Other->BeamBox})
                {
                    if (Box)
                    {
                        // The overpowered shot is not destroyed here; its boxes merely stop
                        // registering hits and clashes.
                        Box->bEnabled = false;
                    }
                }
            }
            else
            {
                Speed = FVector2D::ZeroVector;
            }
        }
    }
    else
    {
        const UKVRHitbox* Striker = Cast<UKVRHitbox>(OtherComp);
        // Only another fighter's anti-projectile hitbox counts, so plain hitboxes and hurtboxes
        // leave the shot untouched.
        if (!Striker || Striker->GetOwner() == OwnerPawn || !Striker->bAntiProjectile || EndsOnClash())
        {
            return;
        }
        UGameplayStatics::PlaySound2D(this, HitSound);
    }
    // Both kinds of clash end here for a survivor: the boxes re-arm after the interval and one hit
    // is spent, unless the shot is protected. TimesHit rises either way.
    StartRearm();
    if (!bProtected)
    {
        --NumberOfHits;
    }
    ++TimesHit;
}

void AKVRProjectile::ProjectileTimeOut()
{
    // Content hears of the timeout before the death event and the destruction.
    OnTimeOut();
    DestroyWithEffects();
}

void AKVRProjectile::ResetLifetime(float NewLifetime)
{
    UWorld* World = GetWorld();
    // Replaces the remaining time, or starts a lifetime for a shot that had none. Zero or less
    // leaves the current timer as it is.
    if (World && NewLifetime > 0.f)
    {
        World->GetTimerManager().SetTimer(LifetimeTimer, this, &AKVRProjectile::ProjectileTimeOut,
                                          NewLifetime);
    }
}

void AKVRProjectile::DestroyWithEffects()
{
    // A projectile ends once: a contact and a blocking hit in the same frame must not run its death twice.
    if (!GetWorld() || IsActorBeingDestroyed())
    {
        return;
    }
    // Content's event runs first, while the boxes and the actor still exist.
    ProjectileDeath();
    UGameplayStatics::SpawnEmitterAtLocation(this, DeathParticle, GetActorLocation());
    UGameplayStatics::PlaySound2D(this, DeathSound);
    // Boxes of a projectile the world keeps end with it rather than before it.
    const bool bKeepBoxes = CanBeRecycled();
    if (Hitbox)
    {
        // Has to be set before DestroyHitbox, which would otherwise end the component ahead of its
        // owner.
        Hitbox->bEndsWithOwner = bKeepBoxes;
        Hitbox->DestroyHitbox();
    }
    if (bIsBeam && BeamBox)
    {
        BeamBox->bEndsWithOwner = bKeepBoxes;
        BeamBox->DestroyHitbox();
    }
    // Last, because the effects above need the actor's world and location.
    Destroy();
}

bool AKVRProjectile::CanBeRecycled() const
{
    // A subclass of native code may keep state of its own; a box's other inner objects would not be made
    // again by it.
    if (GetClass()->GetNativeClass() != StaticClass())
    {
        return false;
    }
    for (const UKVRHitbox* Box : {Hitbox, BeamBox})
    {
        if (!IsValid(Box))
        {
            return false;
        }
        for (const UObject* Inner : Box->GetInnerObjects())
        {
            // Dynamic material instances are the one kind of inner object a box may hold and still
            // be recycled.
            if (!Cast<UMaterialInstanceDynamic>(Inner))
            {
                return false;
            }
        }
    }
    return true;
}

// Restores from the class defaults what reflection does not cover. A field added without
// REFLECT_PROPERTY belongs here too, or a recycled projectile starts with the value of its
// previous flight.
void AKVRProjectile::ResetUnreflectedState()
{
    const AKVRProjectile* Defaults = GetClass()->GetDefaultObject<AKVRProjectile>();
    SourceActor = Defaults->SourceActor;
    OwnerPawn = Defaults->OwnerPawn;
    TravelDirection = Defaults->TravelDirection;
    NumberOfHits = Defaults->NumberOfHits;
    TimeBetweenHits = Defaults->TimeBetweenHits;
    HitParticle = Defaults->HitParticle;
    HitSound = Defaults->HitSound;
    DeathParticle = Defaults->DeathParticle;
    DeathSound = Defaults->DeathSound;
    // With the handles invalid, Tick's question about the re-arm timer cannot refer to a timer of
    // the earlier flight.
    RearmTimer.Invalidate();
    LifetimeTimer.Invalidate();
    FreezeTimer.Invalidate();
    bFrozen = Defaults->bFrozen;
    BasePushFactor = Defaults->BasePushFactor;
    for (UKVRHitbox* Box : {Hitbox, BeamBox})
    {
        // Each box is matched by name with its counterpart in the class default object, so it
        // returns to the defaults of this projectile class rather than those of a bare hitbox.
        const UKVRHitbox* Archetype =
            Box ? Cast<UKVRHitbox>(Defaults->GetDefaultSubobjectByName(Box->GetFName())) : nullptr;
        if (Archetype)
        {
            Box->ResetForRevivedOwner(*Archetype);
        }
    }
}

// Spawns a shot that belongs to this projectile but acts for the same source actor. Spawning is
// deferred so that parameters, debug look and beam root are in place before FinishSpawning.
// Returns null without a world or class, or when the spawn fails.
AKVRProjectile* AKVRProjectile::SpawnChild(
    TSubclassOf<AKVRProjectile> Class, int32 NHits, float HitTime, float Lifetime, FVector2D Spd,
    FVector Offset, FRotator Rotation, bool bGrab, bool bForceGrab, FName GrabSock,
    UParticleSystem* InHitParticle, USoundBase* InHitSound, UParticleSystem* InDeathParticle,
    USoundBase* InDeathSound, int32 Damage, float HitStun, float SelfHitLag, float OpponentHitLag,
    float BlockStun, float PushFactor, float Frz, bool FrzTw, bool bOTG, bool bOH, bool bAutoChild,
    bool bDontCancel, bool bUnblockable, bool bAntiArmor, bool bAntiProjectile, EKVRHitHeight HitHeight,
    EKVRInputAttack Attack, EKVRLaunchType Launch, bool bForceComboExtension, bool bResetComboExtensions,
    EKVRDirectionMode Direction, FVector2D LaunchSpd, bool bForceTryPostLaunchJump)
{
    UWorld* World = GetWorld();
    UClass* ChildClass = Class.Get();
    if (!World || !ChildClass)
    {
        return nullptr;
    }
    FVector Placed = Offset;
    if (OwnerPawn)
    {
        // A child's offset is given in the opposite sense of a fighter's shot.
        if (!IsFacingLeft(OwnerPawn))
        {
            Placed.X = -Placed.X;
        }
    }
    else
    {
        // Without a fighter X and Y change places: (10, 50, 20) becomes (50, 10, 20).
        Placed = FVector(Offset.Y, Offset.X, Offset.Z);
    }
    const FVector Location = GetActorLocation() + Placed;
    const FTransform Transform(Rotation, Location, FVector::OneVector);
    AKVRProjectile* Child = World->SpawnActorDeferred<AKVRProjectile>(ChildClass, Transform, this, nullptr);
    if (!Child)
    {
        return nullptr;
    }
    // Must precede Initialize, which reads SourceActor to find the fighter and the facing.
    Child->SourceActor = SourceActor;
    Child->Initialize(NHits, HitTime, Lifetime, Spd, RootForwardOf(SourceActor), bGrab, bForceGrab, GrabSock,
                      InHitParticle, InHitSound, InDeathParticle, InDeathSound, false, Damage, HitStun,
                      SelfHitLag, OpponentHitLag, BlockStun, PushFactor, Frz, FrzTw, bOTG, bOH, bAutoChild,
                      bDontCancel, bUnblockable, bAntiArmor, bAntiProjectile, HitHeight, Attack, Launch,
                      bForceComboExtension, bResetComboExtensions, Direction, LaunchSpd,
                      bForceTryPostLaunchJump);
    if (Child->Hitbox && Hitbox)
    {
        ApplyDebugLook(*Child->Hitbox, Hitbox->bDebug, Hitbox->DebugColor);
    }
    Child->InitLocation = Location;
    Child->InitRelative = FVector::ZeroVector;
    if (Child->bIsBeam)
    {
        if (Child->BeamBox)
        {
            const bool bShown = OwnerPawn && OwnerPawn->bDebugHitboxes;
            ApplyDebugLook(*Child->BeamBox, bShown,
                           OwnerPawn ? FLinearColor(OwnerPawn->HitboxDebugColor)
                                     : Child->BeamBox->DebugColor);
        }
        if (Child->Hitbox)
        {
            // A child beam strikes with its body alone; its head only marks the far end.
            Child->Hitbox->bEnabled = false;
        }
    }
    else if (Child->BeamBox)
    {
        Child->BeamBox->SetHiddenInGame(true, true);
    }
    Child->BeamRoot = Child->InitLocation + Child->InitRelative;
    // The child's location and beam root are already stored when the spawn completes with the same
    // transform.
    Child->FinishSpawning(Transform);
    return Child;
}

// Halts flight, effects and the two gameplay timers. A negative duration sets no timer, so the
// freeze then lasts until Unfreeze is called.
void AKVRProjectile::Freeze(float Duration)
{
    UWorld* World = GetWorld();
    if (!World)
    {
        return;
    }
    FTimerManager& Timers = World->GetTimerManager();
    for (const FTimerHandle& Timer : {RearmTimer, LifetimeTimer})
    {
        if (Timers.TimerExists(Timer) && !Timers.IsTimerPaused(Timer))
        {
            // Paused rather than cleared, so the remaining re-arm time and lifetime carry on
            // afterwards. FreezeTimer is left out of this list, as it has to keep running to end
            // the freeze.
            Timers.PauseTimer(Timer);
        }
    }
    if (Duration >= 0.f)
    {
        Timers.SetTimer(FreezeTimer, this, &AKVRProjectile::Unfreeze, Duration);
    }
    SetEffectsDilation(*this, true);
    bFrozen = true;
    CustomTimeDilation = StoppedDilation;
}

void AKVRProjectile::Unfreeze()
{
    UWorld* World = GetWorld();
    if (!World)
    {
        return;
    }
    FTimerManager& Timers = World->GetTimerManager();
    for (const FTimerHandle& Timer : {RearmTimer, LifetimeTimer})
    {
        if (Timers.IsTimerPaused(Timer))
        {
            Timers.UnPauseTimer(Timer);
        }
    }
    // When Unfreeze is called early, this drops the automatic call still pending.
    Timers.ClearTimer(FreezeTimer);
    SetEffectsDilation(*this, false);
    bFrozen = false;
    CustomTimeDilation = 1.f;
}

// Lighter than Freeze: it stops skeletal animation and slows the actor, but leaves the timers, the
// particle effects and bFrozen alone.
void AKVRProjectile::SetHitLagStopped(bool bStopped)
{
    ForEachComponent<USkeletalMeshComponent>([bStopped](USkeletalMeshComponent* Mesh)
                                             { Mesh->bPauseAnims = bStopped; });
    CustomTimeDilation = bStopped ? StoppedDilation : 1.f;
}

TArray<AKVRProjectile*> AKVRProjectile::GetProjectilesOwnedBy(const AActor& Owner)
{
    TArray<AKVRProjectile*> Owned;
    // Collects into a separate array, so a caller can destroy projectiles while walking through
    // the result.
    ForEachProjectileOwnedBy(Owner, [&Owned](AKVRProjectile& Projectile) { Owned.Add(&Projectile); });
    return Owned;
}

const TArray<AActor*>* AKVRProjectile::GetActorsOfWorld(const AActor& Owner)
{
    const UWorld* World = Owner.GetWorld();
    return World ? &World->GetActors() : nullptr;
}

AKVRProjectile* AKVRProjectile::AsLiveProjectileOf(AActor* Actor, const AActor& Owner)
{
    AKVRProjectile* Projectile = Cast<AKVRProjectile>(Actor);
    // Tests the direct owner only, so a child shot is found through its parent projectile and not
    // through the fighter.
    return Projectile && !Projectile->IsActorBeingDestroyed() && Projectile->GetOwner() == &Owner ? Projectile
                                                                                                  : nullptr;
}

void AKVRProjectile::ProjectileDeath()
{
    EVENT_BODY(ProjectileDeath);
}
void AKVRProjectile::OnOpponentHit(FKVROverlapInfo OverlapInfo)
{
    EVENT_BODY(OnOpponentHit, OverlapInfo);
}
void AKVRProjectile::OnTimeOut()
{
    EVENT_BODY(OnTimeOut);
}

// Empty defaults of the three events, so a projectile works without content that handles them.
void AKVRProjectile::ProjectileDeath_Implementation() {}
void AKVRProjectile::OnOpponentHit_Implementation(FKVROverlapInfo OverlapInfo)
{
    (void)OverlapInfo;
}
void AKVRProjectile::OnTimeOut_Implementation() {}
