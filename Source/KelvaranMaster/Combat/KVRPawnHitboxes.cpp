// AKVRPawn: making hitboxes and hurtboxes on the fighter's mesh, and showing them.
#include "Animation/SkeletalMeshComponent.h"
#include "CoreUObject/UObject/ObjectArray.h"
#include "KelvaranMaster/Animation/KVRSkeletalMeshComponent.h"
#include "KelvaranMaster/Combat/KVRHitbox.h"
#include "KelvaranMaster/Combat/KVRHitbox_Grab.h"
#include "KelvaranMaster/KVRMovementComponent.h"
#include "KelvaranMaster/KVRPawn.h"

namespace
{
/** Socket names of one side carry this, those of the other its counterpart. */
const FString RightSocketTag(TEXT("RSocket"));
const FString LeftSocketTag(TEXT("LSocket"));

/** The same socket on the other side of the body; the name itself when it has no side. */
FName OtherSideSocket(FName SocketName)
{
    FString Name = SocketName.ToString();
    int32 Replaced = Name.ReplaceInline(RightSocketTag, LeftSocketTag, ESearchCase::IgnoreCase);
    // The second replacement runs only if the first found nothing, otherwise it would undo the
    // swap. Hand_RSocket becomes Hand_LSocket and the reverse, while TorsoSocket contains neither
    // tag and comes back unchanged.
    if (Replaced == 0)
    {
        Replaced = Name.ReplaceInline(LeftSocketTag, RightSocketTag, ESearchCase::IgnoreCase);
    }
    return Replaced > 0 ? FName(Name) : SocketName;
}

/** Hidden unless the fighter shows boxes of this kind; the rest of the debug look comes from the fighter. */
void ApplyDebugLook(UKVRHurtbox& Box, bool bShown, const FColor& Color, float Thickness)
{
    Box.SetHiddenInGame(!bShown, true);
    Box.bDebug = bShown;
    Box.DebugColor = FLinearColor(Color);
    Box.DebugThickness = Thickness;
}
} // namespace

// Takes a retired box of exactly this class if one is available and creates a component otherwise,
// then treats both alike: attach, enable the tick, store the hit parameters, place, register.
// Returns null without a class or a skeletal mesh.
UKVRHitbox* AKVRPawn::AddHitbox(
    USkeletalMeshComponent* InMesh, TSubclassOf<UKVRHitbox> HitboxType, FVector Offset, FRotator Rotation,
    float HalfHeight, float Radius, bool bGrab, bool bForceGrab, FName GrabSock, UParticleSystem* HitParticle,
    USoundBase* HitSound, bool bBurst, int32 Damage, float HitStun, float SelfHitLag, float OpponentHitLag,
    float BlockStun, float PushFactor, float Frz, bool FrzTw, bool bOTG, bool bOH, bool bAutoChild,
    bool bDontCancel, bool bUnblockable, bool bAntiArmor, bool bAntiProjectile, EKVRHitHeight HitHeight,
    EKVRInputAttack Attack, EKVRLaunchType Launch, bool bForceComboExtension, bool bResetComboExtensions,
    EKVRDirectionMode Direction, FVector2D LaunchSpd, bool bForceTryPostLaunchJump, FName SocketName)
{
    UClass* Class = HitboxType.Get();
    if (!Class || !SkeletalMesh)
    {
        return nullptr;
    }
    UKVRHitbox* Hitbox = TakeRetiredHitbox(*Class);
    if (!Hitbox)
    {
        Hitbox = NewObject<UKVRHitbox>(this, Class);
    }
    if (!Hitbox)
    {
        return nullptr;
    }
    USkeletalMeshComponent* Parent = InMesh ? InMesh : SkeletalMesh;
    // A mirrored pose swaps the sides of the body, so the attack's socket is the other side's.
    const bool bSidesSwapped =
        bMirrored && MovementComponent && !MovementComponent->bIsFacingRight && MirrorTable;
    // Swapped only while a mirrored fighter with a mirror table faces left; an attack without a
    // socket stays at the mesh itself.
    const FName Socket = bSidesSwapped && !SocketName.IsNone() ? OtherSideSocket(SocketName) : SocketName;
    Hitbox->AttachToComponent(Parent, FAttachmentTransformRules::SnapToTargetIncludingScale, Socket);
    Hitbox->PrimaryComponentTick.bCanEverTick = true;
    Hitbox->SetComponentTickEnabled(true);
    Hitbox->Initialize(HalfHeight, Radius, bGrab, bForceGrab, GrabSock, HitParticle, HitSound, bBurst, Damage,
                       HitStun, SelfHitLag, OpponentHitLag, BlockStun, PushFactor, Frz, FrzTw, bOTG, bOH,
                       bAutoChild, bDontCancel, bUnblockable, bAntiArmor, bAntiProjectile, HitHeight, Attack,
                       Launch, bForceComboExtension, bResetComboExtensions, Direction, LaunchSpd,
                       bForceTryPostLaunchJump);
    ApplyDebugLook(*Hitbox, bDebugHitboxes, HitboxDebugColor, HBDebugThickness);
    // Set after the attachment, since snapping to the socket would overwrite an offset and
    // rotation given earlier.
    Hitbox->SetRelativeLocation(Offset);
    Hitbox->SetRelativeRotation(Rotation);
    // Registration comes last, so the box enters the world with its size, parameters and place
    // already set.
    Hitbox->RegisterComponent();
    return Hitbox;
}

namespace
{
/** The classes whose whole state RenewAsNew knows; any other is made new each time. */
bool IsRenewable(const UClass* Class)
{
    // Compares exact classes, so a subclass is refused even though it inherits RenewAsNew. A class
    // added here must reset every field of its own there.
    return Class == UKVRHitbox::StaticClass() || Class == UKVRHitbox_Grab::StaticClass();
}
} // namespace

// Keeps a finished box for a later AddHitbox. A box that belongs to another object, a fighter that
// is itself going away, or a class that cannot be renewed leads to plain destruction instead.
void AKVRPawn::RetireHitbox(UKVRHitbox& Hitbox)
{
    if (Hitbox.GetOuter() != this || !IsValid(this) || !IsRenewable(Hitbox.GetClass()))
    {
        Hitbox.DestroyComponent(false);
        return;
    }
    Hitbox.RetireComponent();
    // The current purge count is stored with the box, and TakeRetiredHitbox uses it to tell
    // whether a purge has happened since.
    RetiredHitboxes.Add(FRetiredHitbox{&Hitbox, FUObjectArray::Get().GetPurgeCount()});
}

UKVRHitbox* AKVRPawn::TakeRetiredHitbox(const UClass& Class)
{
    const uint32 PurgeCount = FUObjectArray::Get().GetPurgeCount();
    for (int32 Index = RetiredHitboxes.Num() - 1; Index >= 0; --Index)
    {
        const FRetiredHitbox& Retired = RetiredHitboxes[Index];
        // A box retired at purge count 7 is passed over while the count is still 7 and can be
        // taken once it reads 8. Until then AddHitbox creates a new component.
        if (Retired.PurgeCount == PurgeCount || Retired.Hitbox->GetClass() != &Class)
        {
            continue;
        }
        // Retired refers into the array, so the pointer is copied out before RemoveAt makes that
        // reference stale.
        UKVRHitbox* Hitbox = Retired.Hitbox;
        RetiredHitboxes.RemoveAt(Index);
        Hitbox->RenewAsNew();
        return Hitbox;
    }
    return nullptr;
}

void AKVRPawn::BeginDestroy()
{
    // Retired hitboxes read as destroyed already; unflagged, they go with the fighter's other inner objects.
    for (const FRetiredHitbox& Retired : RetiredHitboxes)
    {
        Retired.Hitbox->ClearFlags(RF_PendingKill);
    }
    RetiredHitboxes.Reset();
    Super::BeginDestroy();
}

// Same order as AddHitbox, but hurtboxes have no retired list: each successful call creates a
// component.
UKVRHurtbox* AKVRPawn::AddHurtbox(FName BoneSocket, float CapsuleRadius, float CapsuleHalfHeight)
{
    if (!SkeletalMesh)
    {
        return nullptr;
    }
    UKVRHurtbox* Hurtbox = NewObject<UKVRHurtbox>(this);
    if (!Hurtbox)
    {
        return nullptr;
    }
    Hurtbox->UseHitboxCollision();
    Hurtbox->AttachToComponent(SkeletalMesh, FAttachmentTransformRules::SnapToTargetIncludingScale,
                               BoneSocket);
    Hurtbox->PrimaryComponentTick.bCanEverTick = true;
    Hurtbox->SetComponentTickEnabled(true);
    Hurtbox->SetCapsuleRadius(CapsuleRadius);
    Hurtbox->SetCapsuleHalfHeight(CapsuleHalfHeight);
    ApplyDebugLook(*Hurtbox, bDebugHurtboxes, HurtboxDebugColor, HBDebugThickness);
    Hurtbox->RegisterComponent();
    return Hurtbox;
}

void AKVRPawn::HitboxVisibility(bool Visible)
{
    if (SkeletalMesh)
    {
        for (USceneComponent* Child : SkeletalMesh->GetAttachChildren())
        {
            // Hitboxes derive from UKVRHurtbox, so this one cast finds both kinds among the mesh's
            // direct children.
            if (UKVRHurtbox* Box = Cast<UKVRHurtbox>(Child))
            {
                Box->SetHiddenInGame(!Visible, true);
            }
        }
    }
    // Remembered for boxes made later, which read these flags through ApplyDebugLook.
    bDebugHitboxes = Visible;
    bDebugHurtboxes = Visible;
}
