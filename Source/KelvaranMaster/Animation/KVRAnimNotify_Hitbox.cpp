// The attack notifies: reflection, the hitbox of each player's fighter, the preview box, and the renewal of
// multi-hit boxes.
#include "KelvaranMaster/Animation/KVRAnimNotify_Hitbox.h"

#include "Animation/AnimSequenceBase.h"
#include "Animation/SkeletalMeshComponent.h"
#include "Engine/Audio/Audio.h"
#include "Engine/Effects/Effects.h"
#include "Engine/Kismet/GameplayStatics.h"
#include "Engine/World/World.h"
#include "KelvaranMaster/Combat/KVRHitbox.h"
#include "KelvaranMaster/KVRBlueprintFunctionLibrary.h"
#include "KelvaranMaster/KVRPawn.h"

namespace
{
// Makes, replaces and ends an attack's hitbox while its animation window runs. The begin leads to
// SpawnHitbox, which hands the edited properties to a new box, either through the fighter or, for
// a mesh without one in a preview world, through SpawnPreviewHitbox. The end leads to
// DestroyHitbox. Both work on Slots, with FindSlot choosing the entry from the fighter's
// PlayerIndex. The multi-hit notify drives the same two calls from its tick, using a clock per
// slot, and inherits its end.
constexpr EPropertyFlags Edit = CPF_Edit;
constexpr EPropertyFlags EditVisible = CPF_Edit | CPF_BlueprintVisible;

/** Tests and tools play animations in worlds without a game; every game world has its game instance. */
bool IsPreviewWorld(const UWorld* World)
{
    // A null world counts as no preview, so no box is made for it.
    return World && !World->GetGameInstance();
}
} // namespace

IMPLEMENT_CLASS(UKVRAnimNotify_Hitbox, "/Script/KelvaranMaster")
{
    REFLECT_PROPERTY(HitboxType, Edit);
    REFLECT_PROPERTY(Radius, Edit);
    REFLECT_PROPERTY(HalfHeight, Edit);
    REFLECT_PROPERTY(bGrabMode, EditVisible);
    REFLECT_PROPERTY(bForceGrab, Edit);
    REFLECT_PROPERTY(GrabSocket, Edit);
    REFLECT_PROPERTY(Location, Edit);
    REFLECT_PROPERTY(Rotation, Edit);
    REFLECT_PROPERTY(SocketName, Edit);
    REFLECT_PROPERTY(HitParticle, Edit);
    REFLECT_PROPERTY(HitSound, Edit);
    REFLECT_PROPERTY(bBurst, Edit);
    REFLECT_PROPERTY(Damage, Edit);
    REFLECT_PROPERTY(HitStun, Edit);
    REFLECT_PROPERTY(BlockStun, Edit);
    REFLECT_PROPERTY(SelfHitLag, Edit);
    REFLECT_PROPERTY(OpponentHitLag, Edit);
    REFLECT_PROPERTY(PushFactor, Edit);
    REFLECT_PROPERTY(Freeze, Edit);
    REFLECT_PROPERTY(FreezeTwitch, Edit);
    REFLECT_PROPERTY(bOffTheGround, Edit);
    REFLECT_PROPERTY(bOverhead, Edit);
    REFLECT_PROPERTY(bAutoPerformChildMove, Edit);
    REFLECT_PROPERTY(bDontCancel, Edit);
    REFLECT_PROPERTY(bUnblockable, Edit);
    REFLECT_PROPERTY(bAntiArmor, Edit);
    REFLECT_PROPERTY(bAntiProjectile, Edit);
    REFLECT_PROPERTY(HitHeight, Edit);
    REFLECT_PROPERTY(AttackType, Edit);
    REFLECT_PROPERTY(Launch, Edit);
    REFLECT_PROPERTY(bForceComboExtension, Edit);
    REFLECT_PROPERTY(bResetComboExtensions, Edit);
    REFLECT_PROPERTY(DirectionMode, Edit);
    REFLECT_PROPERTY(LaunchSpeed, Edit);
    REFLECT_PROPERTY(bForceTryPostLaunchJump, Edit);
}

// Only the number of boxes is edited; the interval, clocks and counts are runtime state and stay
// unregistered.
IMPLEMENT_CLASS(UKVRAnimNotify_MultiHitbox, "/Script/KelvaranMaster")
{
    REFLECT_PROPERTY(NumHitboxes, Edit);
}

// The default class is set here because the header only forward-declares UKVRHitbox, and
// StaticClass needs the full type.
UKVRAnimNotify_Hitbox::UKVRAnimNotify_Hitbox() : HitboxType(UKVRHitbox::StaticClass()) {}

int32 UKVRAnimNotify_Hitbox::FindSlot(const AKVRPawn* Fighter)
{
    // A mesh without a fighter shares slot 0 with player 1. An index such as -1 or 2 gives
    // INDEX_NONE.
    const int32 Slot = Fighter ? Fighter->PlayerIndex : 0;
    return Slot >= 0 && Slot < PlayerSlotCount ? Slot : INDEX_NONE;
}

UKVRHitbox* UKVRAnimNotify_Hitbox::GetSlotHitbox(int32 Slot) const
{
    // This range check also lets SpawnHitbox pass INDEX_NONE straight in and get null back.
    if (Slot < 0 || Slot >= PlayerSlotCount)
    {
        return nullptr;
    }
    UKVRHitbox* Hitbox = Slots[Slot].Get();
    return IsValid(Hitbox) && !Hitbox->IsBeingDestroyed() ? Hitbox : nullptr;
}

void UKVRAnimNotify_Hitbox::NotifyBegin(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation,
                                        float TotalDuration)
{
    Super::NotifyBegin(MeshComp, Animation, TotalDuration);
    SpawnHitbox(MeshComp);
}

void UKVRAnimNotify_Hitbox::NotifyEnd(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation)
{
    Super::NotifyEnd(MeshComp, Animation);
    DestroyHitbox(MeshComp);
}

void UKVRAnimNotify_Hitbox::SpawnHitbox(USkeletalMeshComponent* MeshComp)
{
    if (!MeshComp)
    {
        return;
    }
    AKVRPawn* Fighter = UKVRBlueprintFunctionLibrary::GetKVRPawnOwner(MeshComp);
    const int32 Slot = FindSlot(Fighter);
    // A box this notify made earlier and nothing ended yet would otherwise outlive its window.
    if (UKVRHitbox* Previous = GetSlotHitbox(Slot))
    {
        Previous->DestroyHitbox();
    }
    UKVRHitbox* Hitbox = nullptr;
    if (Fighter)
    {
        // The arguments are positional, with long runs of floats and bools, so two swapped ones
        // would still compile. BlockStun follows the two hit lags here, unlike in the class, where
        // it follows HitStun. A new property has to be added both here and in the preview's
        // Initialize call.
        Hitbox = Fighter->AddHitbox(
            MeshComp, HitboxType, Location, Rotation, HalfHeight, Radius, bGrabMode, bForceGrab, GrabSocket,
            HitParticle, HitSound, bBurst, Damage, HitStun, SelfHitLag, OpponentHitLag, BlockStun, PushFactor,
            Freeze, FreezeTwitch, bOffTheGround, bOverhead, bAutoPerformChildMove, bDontCancel, bUnblockable,
            bAntiArmor, bAntiProjectile, HitHeight, AttackType, Launch, bForceComboExtension,
            bResetComboExtensions, DirectionMode, LaunchSpeed, bForceTryPostLaunchJump, SocketName);
    }
    else if (IsPreviewWorld(MeshComp->GetWorld()))
    {
        Hitbox = SpawnPreviewHitbox(*MeshComp);
    }
    // A failed spawn leaves the slot as it is; GetSlotHitbox filters out a box that has already
    // been destroyed.
    if (Slot != INDEX_NONE && Hitbox)
    {
        Slots[Slot] = Hitbox;
    }
}

UKVRHitbox* UKVRAnimNotify_Hitbox::SpawnPreviewHitbox(USkeletalMeshComponent& MeshComp) const
{
    UClass* Class = HitboxType.Get();
    if (!Class)
    {
        return nullptr;
    }
    UKVRHitbox* Hitbox = NewObject<UKVRHitbox>(&MeshComp, Class);
    // Snapping clears the relative transform, so Location and Rotation are applied further down,
    // after the attachment. They are therefore offsets from the socket.
    Hitbox->AttachToComponent(&MeshComp, FAttachmentTransformRules::SnapToTargetIncludingScale, SocketName);
    Hitbox->PrimaryComponentTick.bCanEverTick = true;
    Hitbox->SetVisibility(true);
    Hitbox->SetHiddenInGame(false);
    // Takes the same values as AddHitbox, without the mesh, class, offset and socket, which this
    // function handles itself. It runs before registration, so the box is registered with its size
    // and hit data in place.
    Hitbox->Initialize(HalfHeight, Radius, bGrabMode, bForceGrab, GrabSocket, HitParticle, HitSound, bBurst,
                       Damage, HitStun, SelfHitLag, OpponentHitLag, BlockStun, PushFactor, Freeze,
                       FreezeTwitch, bOffTheGround, bOverhead, bAutoPerformChildMove, bDontCancel,
                       bUnblockable, bAntiArmor, bAntiProjectile, HitHeight, AttackType, Launch,
                       bForceComboExtension, bResetComboExtensions, DirectionMode, LaunchSpeed,
                       bForceTryPostLaunchJump);
    Hitbox->bDebug = true;
    Hitbox->DebugColor = FLinearColor(FColor::Red);
    Hitbox->DebugThickness = PreviewDebugThickness;
    // RegisterComponent finds the world through the owning actor; a mesh without an owner has to
    // name the world itself.
    if (MeshComp.GetOwner())
    {
        Hitbox->RegisterComponent();
    }
    else
    {
        Hitbox->RegisterComponentWithWorld(MeshComp.GetWorld());
    }
    Hitbox->SetRelativeLocation(Location);
    Hitbox->SetRelativeRotation(Rotation);
    return Hitbox;
}

void UKVRAnimNotify_Hitbox::DestroyHitbox(USkeletalMeshComponent* MeshComp)
{
    if (!MeshComp)
    {
        return;
    }
    const int32 Slot = FindSlot(UKVRBlueprintFunctionLibrary::GetKVRPawnOwner(MeshComp));
    if (Slot == INDEX_NONE)
    {
        return;
    }
    if (UKVRHitbox* Hitbox = GetSlotHitbox(Slot))
    {
        Hitbox->DestroyHitbox();
    }
    // Cleared even when the box was already gone, so no stale pointer stays behind.
    Slots[Slot].Reset();
}

void UKVRAnimNotify_MultiHitbox::NotifyBegin(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation,
                                             float TotalDuration)
{
    // Zero is refused before it can reach the division below. The base NotifyBegin is not called,
    // because RenewHitbox already makes the first box and the base would make another.
    if (NumHitboxes == 0 || !MeshComp || !Animation)
    {
        return;
    }
    for (int32& SlotCount : Count)
    {
        SlotCount = NumHitboxes;
    }
    // A window of 0.8 seconds with 4 hitboxes gives 0.2: the first box comes at the begin, and
    // renewals are due near 0.2, 0.4 and 0.6.
    Interval = TotalDuration / static_cast<float>(NumHitboxes);
    RenewHitbox(MeshComp);
}

void UKVRAnimNotify_MultiHitbox::RenewHitbox(USkeletalMeshComponent* MeshComp)
{
    const int32 Slot = FindSlot(UKVRBlueprintFunctionLibrary::GetKVRPawnOwner(MeshComp));
    if (Slot == INDEX_NONE)
    {
        return;
    }
    DestroyHitbox(MeshComp);
    SpawnHitbox(MeshComp);
    // Clock keeps running from one window to the next, so only its distance from LastSpawn has
    // meaning. Setting the mark here makes each window start its first interval from zero.
    LastSpawn[Slot] = Clock[Slot];
}

void UKVRAnimNotify_MultiHitbox::NotifyTick(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation,
                                            float FrameDeltaTime)
{
    if (NumHitboxes == 0 || !MeshComp || !Animation)
    {
        return;
    }
    const int32 Slot = FindSlot(UKVRBlueprintFunctionLibrary::GetKVRPawnOwner(MeshComp));
    if (Slot == INDEX_NONE)
    {
        return;
    }
    // The clock counts animation time: the delta comes without the global dilation, which slows the
    // animation.
    Clock[Slot] += UGameplayStatics::GetGlobalTimeDilation(MeshComp) * FrameDeltaTime * Animation->RateScale;
    // At most one renewal happens per tick, and the next interval counts from that tick, not from
    // the moment it was due. With an interval of 0.1 and steps of 0.03, boxes are renewed at about
    // 0.12 and 0.24.
    if (Clock[Slot] - LastSpawn[Slot] >= Interval && Count[Slot] > 0)
    {
        RenewHitbox(MeshComp);
    }
}
