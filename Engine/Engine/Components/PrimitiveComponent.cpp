// UPrimitiveComponent: collision settings, swept moves, hit dispatch, bounds and render state.
#include "Engine/Components/PrimitiveComponent.h"

#include "Engine/Collision/CollisionProfile.h"
#include "Engine/Collision/CollisionScene.h"
#include "Engine/GameFramework/Actor.h"
#include "Engine/Rendering/PrimitiveSceneProxy.h"
#include "Engine/Rendering/RenderScene.h"
#include "Engine/World/World.h"

// Keeps a component's collision settings, bounds and render proxy in step with its world's
// collision and render scenes. Setters store a value, refile the component in the collision scene
// where its object type or responses changed, and then update overlaps. A swept move asks the
// scene for the first blocking hit, shortens the move, applies it through the base class and only
// then reports the hit to both sides. CollisionSerial, nonzero while the component is in the
// collision scene, guards calls into that scene, and ShapeSizeSerial tells the shape cache when a
// size may have changed.
IMPLEMENT_CLASS(UPrimitiveComponent, "/Script/Engine")
{
    REFLECT_PROPERTY(CollisionProfileName, CPF_Edit);
    REFLECT_PROPERTY(bGenerateOverlapEvents, CPF_Edit);
    REFLECT_PROPERTY(Bounds, CPF_Transient);
    REFLECT_PROPERTY(CustomPrimitiveData);
    REFLECT_PROPERTY(OnComponentBeginOverlap, CPF_BlueprintAssignable);
    REFLECT_PROPERTY(OnComponentEndOverlap, CPF_BlueprintAssignable);
    REFLECT_PROPERTY(OnComponentHit, CPF_BlueprintAssignable);
    REFLECT_FUNCTION(SetGenerateOverlapEvents, FUNC_BlueprintCallable, "bInGenerateOverlapEvents");
    REFLECT_FUNCTION(SetCustomPrimitiveDataFloat, FUNC_BlueprintCallable, "DataIndex", "Value");
}

namespace
{
// How far a swept move stops short of what it hit, so that the next move does not start touching.
constexpr float SweepSkinDistance = 0.01f;
} // namespace

UPrimitiveComponent::UPrimitiveComponent()
{
    // Meshes and other primitives have no collision unless they ask for it; shapes set their own defaults.
    ApplyProfile(UCollisionProfile::NoCollision_ProfileName);
}

UPrimitiveComponent::~UPrimitiveComponent()
{
    // Null after DestroyRenderState, where delete does nothing. A proxy still held is deleted
    // directly, because a subclass's ReleaseSceneProxy can no longer be reached from this
    // destructor.
    delete SceneProxy;
}

void UPrimitiveComponent::PostInitProperties()
{
    Super::PostInitProperties();
    // Content may name a preset; code that set the fields one by one left the name "Custom".
    if (!CollisionProfileName.IsNone() &&
        CollisionProfileName != UCollisionProfile::CustomCollisionProfileName)
    {
        ApplyProfile(CollisionProfileName);
    }
    // Gives Bounds a value before registration, so a component that is never registered has one
    // too.
    UpdateBounds();
}

FCollisionScene* UPrimitiveComponent::GetCollisionScene() const
{
    const UWorld* World = GetWorld();
    return World ? World->GetCollisionScene() : nullptr;
}

bool UPrimitiveComponent::ApplyProfile(const FName ProfileName)
{
    FCollisionResponseTemplate Template;
    // The lookup fills a local template, so an unknown name returns before any field of the
    // component is touched.
    if (!UCollisionProfile::FindProfileTemplate(ProfileName, Template))
    {
        return false;
    }
    CollisionProfileName = Template.Name;
    CollisionEnabled = Template.CollisionEnabled;
    ObjectType = Template.ObjectType;
    Responses = Template.ResponseToChannels;
    // The scene files the component by object type, so it is told only after the new settings are
    // stored. Testing the serial first avoids asking for the world when the component is in no
    // scene.
    if (FCollisionScene* Scene = CollisionSerial != 0 ? GetCollisionScene() : nullptr)
    {
        Scene->RefileCollision(this);
    }
    // A preset can only switch overlap events on. Going from one that does to one that does not
    // leaves them on.
    if (Template.bTurnsOnOverlapEvents)
    {
        bGenerateOverlapEvents = true;
    }
    return true;
}

void UPrimitiveComponent::OnCollisionSettingsChanged()
{
    // An unregistered component needs no update here: OnRegister hands it to the scene with
    // whatever settings it has by then.
    if (IsRegistered())
    {
        UpdateOverlaps();
    }
}

void UPrimitiveComponent::SetCollisionEnabled(const ECollisionEnabled::Type NewType)
{
    // Setting the same value again returns before the preset name is replaced by "Custom" and
    // before any overlap work.
    if (CollisionEnabled == NewType)
    {
        return;
    }
    CollisionEnabled = NewType;
    CollisionProfileName = UCollisionProfile::CustomCollisionProfileName;
    OnCollisionSettingsChanged();
}

void UPrimitiveComponent::SetCollisionObjectType(const ECollisionChannel Channel)
{
    if (ObjectType == Channel)
    {
        return;
    }
    ObjectType = Channel;
    CollisionProfileName = UCollisionProfile::CustomCollisionProfileName;
    if (FCollisionScene* Scene = CollisionSerial != 0 ? GetCollisionScene() : nullptr)
    {
        Scene->RefileCollision(this);
    }
    OnCollisionSettingsChanged();
}

void UPrimitiveComponent::SetCollisionResponseToAllChannels(const ECollisionResponse NewResponse)
{
    SetCollisionResponseToChannels(FCollisionResponseContainer(NewResponse));
}

void UPrimitiveComponent::SetCollisionResponseToChannel(const ECollisionChannel Channel,
                                                        const ECollisionResponse NewResponse)
{
    // The change is made on a copy so that the comparison in SetCollisionResponseToChannels can
    // see a difference. Writing into Responses directly would make both sides equal and skip the
    // refiling and the overlap update.
    FCollisionResponseContainer NewResponses = Responses;
    NewResponses.SetResponse(Channel, NewResponse);
    SetCollisionResponseToChannels(NewResponses);
}

void UPrimitiveComponent::SetCollisionResponseToChannels(const FCollisionResponseContainer& NewResponses)
{
    if (Responses == NewResponses)
    {
        return;
    }
    Responses = NewResponses;
    CollisionProfileName = UCollisionProfile::CustomCollisionProfileName;
    if (FCollisionScene* Scene = CollisionSerial != 0 ? GetCollisionScene() : nullptr)
    {
        Scene->RefileCollision(this);
    }
    OnCollisionSettingsChanged();
}

void UPrimitiveComponent::SetCollisionProfileName(const FName InCollisionProfileName,
                                                  const bool bUpdateOverlaps)
{
    // With bUpdateOverlaps false the new settings are in force for later queries, but the overlap
    // list stays as it was until the next update.
    if (ApplyProfile(InCollisionProfileName) && bUpdateOverlaps)
    {
        OnCollisionSettingsChanged();
    }
}

void UPrimitiveComponent::SetGenerateOverlapEvents(const bool bInGenerateOverlapEvents)
{
    if (bGenerateOverlapEvents == bInGenerateOverlapEvents)
    {
        return;
    }
    bGenerateOverlapEvents = bInGenerateOverlapEvents;
    OnCollisionSettingsChanged();
}

void UPrimitiveComponent::UpdateOverlaps()
{
    // The serial first: a component may outlive the world it was registered with.
    if (CollisionSerial == 0)
    {
        return;
    }
    if (FCollisionScene* Scene = GetCollisionScene())
    {
        Scene->UpdateOverlaps(this);
    }
}

void UPrimitiveComponent::ClearComponentOverlaps(const bool bDoNotifies, const bool bSkipNotifySelf)
{
    if (CollisionSerial == 0)
    {
        return;
    }
    if (FCollisionScene* Scene = GetCollisionScene())
    {
        Scene->ClearOverlaps(this, bDoNotifies, bSkipNotifySelf);
    }
}

void UPrimitiveComponent::GetOverlappingComponents(
    TArray<UPrimitiveComponent*>& OutOverlappingComponents) const
{
    OutOverlappingComponents.Reset();
    for (UPrimitiveComponent* Other : OverlappingComponents)
    {
        // The list may still hold components that are being destroyed. This getter drops them and
        // keeps the order of the rest, while GetOverlappingComponentsUnsafe returns the list as it
        // is.
        if (IsValid(Other))
        {
            OutOverlappingComponents.Add(Other);
        }
    }
}

void UPrimitiveComponent::GetOverlappingActors(TArray<AActor*>& OutOverlappingActors,
                                               const UClass* ClassFilter) const
{
    OutOverlappingActors.Reset();
    for (UPrimitiveComponent* Other : OverlappingComponents)
    {
        AActor* OtherActor = IsValid(Other) ? Other->GetOwner() : nullptr;
        if (IsValid(OtherActor) && (!ClassFilter || OtherActor->IsA(ClassFilter)))
        {
            // An actor with several overlapped components is listed once, at the place of the
            // first of them.
            OutOverlappingActors.AddUnique(OtherActor);
        }
    }
}

bool UPrimitiveComponent::IsOverlappingComponent(const UPrimitiveComponent* OtherComp) const
{
    // The cast only matches the array's element type; the pointer is compared and never written
    // through.
    return OtherComp && OverlappingComponents.Contains(const_cast<UPrimitiveComponent*>(OtherComp));
}

bool UPrimitiveComponent::IsOverlappingActor(const AActor* Other) const
{
    if (!Other)
    {
        return false;
    }
    for (const UPrimitiveComponent* Component : OverlappingComponents)
    {
        if (IsValid(Component) && Component->GetOwner() == Other)
        {
            return true;
        }
    }
    return false;
}

bool UPrimitiveComponent::GetCollisionShapeAt(const FTransform& WorldTransform, FWorldShape& OutShape) const
{
    (void)WorldTransform;
    (void)OutShape;
    // False tells the caller that OutShape was left as it came in.
    return false;
}

const FPlacedShape* UPrimitiveComponent::PlaceCachedWorldShape() const
{
    FWorldShape Shape;
    bCachedShapeExists = GetWorldCollisionShape(Shape);
    if (bCachedShapeExists)
    {
        CachedShape = FPlacedShape::Of(Shape);
    }
    // The serials are recorded for a missing shape as well, so "no shape" is cached and not worked
    // out again until the transform or size changes. The pointer returned refers to the member
    // CachedShape, whose contents the next placing overwrites.
    CachedShapeTransformSerial = GetComponentToWorldSerial();
    CachedShapeSizeSerial = ShapeSizeSerial;
    bCachedShapeValid = true;
    return bCachedShapeExists ? &CachedShape : nullptr;
}

bool UPrimitiveComponent::IsEncroachingBlockingGeometry() const
{
    const FCollisionScene* Scene = GetCollisionScene();
    return Scene && Scene->ComponentEncroachesBlockingGeometry(this, GetComponentTransform());
}

FBoxSphereBounds UPrimitiveComponent::CalcBounds(const FTransform& LocalToWorld) const
{
    return FBoxSphereBounds(LocalToWorld.GetLocation(), FVector::ZeroVector, 0.f);
}

void UPrimitiveComponent::UpdateBounds()
{
    // Uses CalcBounds rather than CalcBoundsAfterMove, so the result does not depend on the cached
    // shape, which may predate a size written straight into a field.
    Bounds = CalcBounds(GetComponentTransform());
}

void UPrimitiveComponent::SetCustomPrimitiveDataFloat(const int32 DataIndex, const float Value)
{
    // A negative index is ignored and does not mark the drawing dirty.
    if (DataIndex < 0)
    {
        return;
    }
    CustomPrimitiveData.SetFloat(DataIndex, Value);
    MarkRenderStateDirty();
}

void UPrimitiveComponent::GetUsedMaterials(TArray<UMaterialInterface*>& OutMaterials,
                                           bool bGetDebugMaterials) const
{
    (void)OutMaterials;
    (void)bGetDebugMaterials;
}

void UPrimitiveComponent::OnShapeChanged(const bool bUpdateOverlaps)
{
    // Raised before the overlap update, which could otherwise be given the shape cached at the old
    // size. The serial is only compared for equality.
    ++ShapeSizeSerial;
    UpdateBounds();
    MarkRenderStateDirty();
    if (bUpdateOverlaps && IsRegistered())
    {
        UpdateOverlaps();
    }
}

void UPrimitiveComponent::OnRegister()
{
    // Sizes set before registration (by content, by property) went by no setter.
    ++ShapeSizeSerial;
    Super::OnRegister();
    // The base call reaches OnUpdateTransform only if the world transform changed, so Bounds is
    // recomputed here in any case, before the scene receives the component.
    UpdateBounds();
    if (FCollisionScene* Scene = GetCollisionScene())
    {
        Scene->AddPrimitive(this);
    }
}

void UPrimitiveComponent::OnUnregister()
{
    // A zero serial means the component never entered the scene or has already left it, so there
    // is nothing to remove.
    if (CollisionSerial != 0)
    {
        if (FCollisionScene* Scene = GetCollisionScene())
        {
            Scene->RemovePrimitive(this);
        }
    }
    Super::OnUnregister();
}

void UPrimitiveComponent::OnUpdateTransform()
{
    Super::OnUpdateTransform();
    // Bounds is renewed even for an unregistered component, and before the overlap update, whose
    // event handlers may read it.
    Bounds = CalcBoundsAfterMove();
    if (IsRegistered())
    {
        UpdateOverlaps();
    }
}

void UPrimitiveComponent::CreateRenderState()
{
    Super::CreateRenderState();
    SceneProxy = CreateSceneProxy();
    // A null proxy is normal: the base CreateSceneProxy returns none, and nothing is then added to
    // the render scene.
    if (SceneProxy)
    {
        if (UWorld* World = GetWorld())
        {
            World->GetRenderScene().AddProxy(SceneProxy);
        }
    }
}

void UPrimitiveComponent::ReleaseSceneProxy(FPrimitiveSceneProxy* Proxy)
{
    delete Proxy;
}

void UPrimitiveComponent::DestroyRenderState()
{
    if (SceneProxy)
    {
        if (UWorld* World = GetWorld())
        {
            // Taken out of the render scene before it is released, so the scene is not left with a
            // pointer to a deleted proxy.
            World->GetRenderScene().RemoveProxy(SceneProxy);
        }
        FPrimitiveSceneProxy* Released = SceneProxy;
        // Cleared before ReleaseSceneProxy runs: an override may keep the proxy for reuse, and the
        // destructor must not delete it through this pointer as well.
        SceneProxy = nullptr;
        ReleaseSceneProxy(Released);
    }
    Super::DestroyRenderState();
}

bool UPrimitiveComponent::MoveComponentImpl(const FVector& Delta, const FQuat& NewRotation, const bool bSweep,
                                            FHitResult* OutHit, const EMoveComponentFlags MoveFlags,
                                            const ETeleportType Teleport)
{
    const FCollisionScene* Scene = CollisionSerial != 0 ? GetCollisionScene() : nullptr;
    // A move with no sweep, no scene, no query collision or no distance is applied whole. A pure
    // rotation has a zero Delta, so it is not tested against anything.
    if (!bSweep || !Scene || !IsQueryCollisionEnabled() || Delta.IsZero())
    {
        return Super::MoveComponentImpl(Delta, NewRotation, false, OutHit, MoveFlags, Teleport);
    }
    const FVector Start = GetComponentLocation();
    const FVector End = Start + Delta;
    FHitResult Hit(1.f);
    // The sweep uses the new rotation along the whole path; the turn itself is not swept, and it
    // is applied in full even when the move is blocked.
    const bool bBlocked = Scene->SweepComponentSingle(Hit, this, Start, End, NewRotation);
    FVector Applied = Delta;
    if (bBlocked)
    {
        // The shape stops a skin short of the contact, so that the next move starts clear of it.
        const float Length = Delta.Size();
        // Hit.Time is a fraction of the move, so the skin is converted by dividing by the length,
        // which the zero Delta test above keeps from being 0. For a move of 10 hit at 0.5, 0.5 -
        // 0.01 / 10 = 0.499, so the component travels 4.99. A hit at 0.0005 would go negative and
        // is held at 0.
        Hit.Time =
            Hit.bStartPenetrating ? 0.f : FMath::Clamp(Hit.Time - SweepSkinDistance / Length, 0.f, 1.f);
        Applied = Delta * Hit.Time;
        Hit.Location = Start + Applied;
        Hit.Distance = Length * Hit.Time;
    }
    // Passes no hit result, because the base would reset it. The overlap events of the shortened
    // move can fire inside this call, before the hit is reported.
    Super::MoveComponentImpl(Applied, NewRotation, false, nullptr, MoveFlags, Teleport);
    if (OutHit)
    {
        *OutHit = Hit;
    }
    // Checked after the move because an overlap handler run by it may have destroyed the
    // component; the owner is checked for the same reason.
    if (bBlocked && !(MoveFlags & MOVECOMP_DisableBlockingOverlapDispatch) && IsValid(this))
    {
        if (AActor* Owner = GetOwner(); IsValid(Owner))
        {
            DispatchBlockingHit(*Owner, Hit);
        }
    }
    // False for a blocked move even if the component covered part of the distance.
    return !bBlocked;
}

FHitResult UPrimitiveComponent::MakeReversedHit(const FHitResult& Hit, UPrimitiveComponent* Mover)
{
    // Time, distance and location stay those of the mover's sweep; only the normals and the
    // component and actor named are swapped to the other side.
    FHitResult Reversed = Hit;
    Reversed.Normal = -Hit.Normal;
    Reversed.ImpactNormal = -Hit.ImpactNormal;
    Reversed.Component = Mover;
    Reversed.Actor = Mover ? Mover->GetOwner() : nullptr;
    return Reversed;
}

void UPrimitiveComponent::DispatchBlockingHit(AActor& Owner, const FHitResult& BlockingHit)
{
    // Both pointers are read once, before any handler runs, and their validity is tested again
    // before the struck side is notified.
    UPrimitiveComponent* Other = BlockingHit.Component.Get();
    AActor* OtherActor = BlockingHit.Actor.Get();
    // The mover's side first, then the struck side; each only while it is still alive.
    OnComponentHit.Broadcast(this, OtherActor, Other, FVector::ZeroVector, BlockingHit);
    if (IsValid(&Owner))
    {
        Owner.DispatchHit(OtherActor, FVector::ZeroVector, BlockingHit);
    }
    if (!IsValid(Other))
    {
        return;
    }
    const FHitResult Reversed = MakeReversedHit(BlockingHit, this);
    Other->OnComponentHit.Broadcast(Other, &Owner, this, FVector::ZeroVector, Reversed);
    if (IsValid(OtherActor))
    {
        OtherActor->DispatchHit(&Owner, FVector::ZeroVector, Reversed);
    }
}
