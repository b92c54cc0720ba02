// FCollisionScene's overlap tracking: recomputing overlap sets and dispatching begin and end events.
//
// Each primitive keeps the set of components it overlaps now (in registration order) and the set it has
// been told about (a begin and no end yet). An update changes the sets at once, on both sides, and queues
// events: ends before begins, per pair the updated side first. At its turn an event is re-checked: a begin
// is delivered while the pair still overlaps, an end while it no longer does, each only to a side that can
// still receive events and has not been told already. When one side leaves the scene before the other
// side's pending begin is delivered, that begin is still delivered and followed by its end.
#include "Engine/Collision/CollisionScene.h"

#include "Engine/Components/PrimitiveComponent.h"
#include "Engine/GameFramework/Actor.h"

#include <algorithm>

bool FCollisionScene::IsTracked(const UPrimitiveComponent* Primitive) const
{
    if (!IsValid(Primitive) || Primitive->CollisionSerial == 0 || Primitive->bLeavingCollisionScene ||
        !Primitive->bOverlapsLive || !Primitive->GetGenerateOverlapEvents() ||
        !Primitive->IsQueryCollisionEnabled() || !Primitive->IsRegistered() || Primitive->IsBeingDestroyed())
    {
        return false;
    }
    const AActor* Owner = Primitive->GetOwner();
    return !Owner || (IsValid(Owner) && !Owner->IsActorBeingDestroyed());
}

bool FCollisionScene::CanReceiveEvents(const UPrimitiveComponent* Primitive)
{
    if (!IsValid(Primitive) || Primitive->CollisionSerial == 0 || Primitive->bLeavingCollisionScene ||
        Primitive->IsBeingDestroyed())
    {
        return false;
    }
    const AActor* Owner = Primitive->GetOwner();
    return !Owner || (IsValid(Owner) && !Owner->IsActorBeingDestroyed());
}

int32 FCollisionScene::BeginDispatchLevel()
{
    const int32 Level = DispatchDepth++;
    if (EventQueues.Num() <= Level)
    {
        EventQueues.AddDefaulted();
        SetScratch.AddDefaulted();
    }
    EventQueues[Level].Reset();
    return Level;
}

void FCollisionScene::EndDispatchLevel()
{
    EventQueues[--DispatchDepth].Reset();
    if (DispatchDepth == 0)
    {
        EndedBeforeBegin.Reset();
    }
}

void FCollisionScene::QueueEnd(const int32 Level, UPrimitiveComponent* Receiver, UPrimitiveComponent* Other,
                               const bool bOtherLeaving)
{
    EventQueues[Level].Add(FPendingOverlapEvent{Receiver, Other, false, bOtherLeaving});
}

void FCollisionScene::QueueBegin(const int32 Level, UPrimitiveComponent* Receiver, UPrimitiveComponent* Other)
{
    EventQueues[Level].Add(FPendingOverlapEvent{Receiver, Other, true, false});
}

void FCollisionScene::InsertByRegistration(TArray<UPrimitiveComponent*>& Set, UPrimitiveComponent* Primitive)
{
    int32 Index = Set.Num();
    while (Index > 0 && Set[Index - 1]->CollisionSerial > Primitive->CollisionSerial)
    {
        --Index;
    }
    if (Index > 0 && Set[Index - 1] == Primitive)
    {
        return;
    }
    Set.Insert(Primitive, Index);
}

bool FCollisionScene::IsSameSet(const TArray<UPrimitiveComponent*>& A, const TArray<UPrimitiveComponent*>& B)
{
    return A.Num() == B.Num() && std::equal(A.GetData(), A.GetData() + A.Num(), B.GetData());
}

void FCollisionScene::ApplyNewOverlapSet(const int32 Level, UPrimitiveComponent* Primitive,
                                         const TArray<UPrimitiveComponent*>& NewSet, const bool bLeaving)
{
    TArray<UPrimitiveComponent*>& OldSet = Primitive->OverlappingComponents;
    if (IsSameSet(OldSet, NewSet))
    {
        return;
    }
    // Ends first, in the other side's registration order.
    for (UPrimitiveComponent* Other : OldSet)
    {
        if (!NewSet.Contains(Other))
        {
            Other->OverlappingComponents.RemoveSingle(Primitive);
            QueueEnd(Level, Primitive, Other, false);
            QueueEnd(Level, Other, Primitive, bLeaving);
        }
    }
    for (UPrimitiveComponent* Other : NewSet)
    {
        if (!OldSet.Contains(Other))
        {
            InsertByRegistration(Other->OverlappingComponents, Primitive);
            QueueBegin(Level, Primitive, Other);
            QueueBegin(Level, Other, Primitive);
        }
    }
    OldSet.Reset();
    OldSet.Append(NewSet);
}

void FCollisionScene::UpdateOverlaps(UPrimitiveComponent* Primitive)
{
    if (!Primitive || Primitive->CollisionSerial == 0 || Primitive->bLeavingCollisionScene)
    {
        return;
    }
    const FPlacedShape* Shape = IsTracked(Primitive) ? Primitive->GetCachedWorldShape() : nullptr;
    if (!Shape && Primitive->OverlappingComponents.IsEmpty())
    {
        // Untracked or shapeless, and overlapping nothing: it stays so, and nothing is dispatched.
        return;
    }
    // The new set is gathered in the scratch of the level a dispatch would use: the walk starts no update,
    // and most walks find the set they had, so they open no level at all.
    if (SetScratch.Num() <= DispatchDepth)
    {
        EventQueues.AddDefaulted();
        SetScratch.AddDefaulted();
    }
    TArray<UPrimitiveComponent*>& NewSet = SetScratch[DispatchDepth];
    NewSet.Reset();
    // Every moving primitive walks the scene, many times a frame: only the object types it does not ignore
    // (a pair overlaps only where both sides answer with at least an overlap), the bounding spheres, which
    // part most pairs, first, and this side's half of the pair response read once.
    const ECollisionChannel ObjectType = Primitive->GetCollisionObjectType();
    const FCollisionResponseContainer& Responses = Primitive->GetCollisionResponseToChannels();
    // Copies: placing another's shape writes memory the compiler cannot tell apart from this one's.
    const FVector Center = Shape ? Shape->Shape.Center : FVector::ZeroVector;
    const float Radius = Shape ? Shape->BoundingRadius : 0.f;
    // A type beyond the channels is answered with Ignore by every other primitive.
    const uint32 TypeBit = ObjectType < ECC_MAX ? 1u << ObjectType : 0u;
    for (int32 Type = 0; Shape && TypeBit != 0 && Type < ECC_MAX; ++Type)
    {
        const ECollisionResponse ToType = Responses.GetResponse(static_cast<ECollisionChannel>(Type));
        const FObjectTypeFile& File = FilesByObjectType[Type];
        if (ToType == ECR_Ignore || (File.AnswersOverlap & TypeBit) == 0)
        {
            continue;
        }
        for (UPrimitiveComponent* Other : File.Primitives)
        {
            const FPlacedShape* OtherShape = nullptr;
            if (Other != Primitive && IsValid(Other) &&
                (OtherShape = Other->GetCachedWorldShape()) != nullptr &&
                !BoundingSpheresApart(Center, Radius, OtherShape->Shape.Center, OtherShape->BoundingRadius) &&
                Other->IsQueryCollisionEnabled() &&
                FMath::Min(ToType, Other->GetCollisionResponseToChannel(ObjectType)) == ECR_Overlap &&
                IsTracked(Other) && ShapesOverlap(*Shape, *OtherShape))
            {
                // The types are walked one after another: the set is kept in registration order as it grows.
                InsertByRegistration(NewSet, Other);
            }
        }
    }
    if (IsSameSet(Primitive->OverlappingComponents, NewSet))
    {
        return;
    }
    const int32 Level = BeginDispatchLevel();
    ApplyNewOverlapSet(Level, Primitive, NewSet, false);
    DispatchLevel(Level);
    EndDispatchLevel();
}

void FCollisionScene::ClearOverlaps(UPrimitiveComponent* Primitive, const bool bDoNotifies,
                                    const bool bSkipNotifySelf)
{
    if (!Primitive || Primitive->CollisionSerial == 0)
    {
        return;
    }
    const int32 Level = BeginDispatchLevel();
    for (UPrimitiveComponent* Other : Primitive->OverlappingComponents)
    {
        Other->OverlappingComponents.RemoveSingle(Primitive);
        if (!bDoNotifies)
        {
            Other->NotifiedOverlaps.RemoveSingle(Primitive);
            Primitive->NotifiedOverlaps.RemoveSingle(Other);
            continue;
        }
        if (bSkipNotifySelf)
        {
            Primitive->NotifiedOverlaps.RemoveSingle(Other);
        }
        else
        {
            QueueEnd(Level, Primitive, Other, false);
        }
        QueueEnd(Level, Other, Primitive, false);
    }
    Primitive->OverlappingComponents.Reset();
    DispatchLevel(Level);
    EndDispatchLevel();
}

void FCollisionScene::DispatchLevel(const int32 Level)
{
    // By index and by copy: handlers start nested updates, which use the levels above this one.
    for (int32 Index = 0; Index < EventQueues[Level].Num(); ++Index)
    {
        const FPendingOverlapEvent Event = EventQueues[Level][Index];
        Deliver(Event);
    }
}

void FCollisionScene::Deliver(const FPendingOverlapEvent& Event)
{
    UPrimitiveComponent* Receiver = Event.Receiver;
    UPrimitiveComponent* Other = Event.Other;
    if (!CanReceiveEvents(Receiver))
    {
        return;
    }
    if (Event.bBegin)
    {
        DeliverBegin(Receiver, Other);
        return;
    }
    if (!Receiver->NotifiedOverlaps.Contains(Other))
    {
        // Its begin is still pending in an outer dispatch: that begin goes out, then this end.
        if (Event.bOtherLeaving)
        {
            EndedBeforeBegin.Add(FEndedBeforeBegin{Receiver, Other});
        }
        return;
    }
    DeliverEnd(Receiver, Other);
}

void FCollisionScene::DeliverBegin(UPrimitiveComponent* Receiver, UPrimitiveComponent* Other)
{
    if (Receiver->NotifiedOverlaps.Contains(Other))
    {
        return;
    }
    const bool bStillOverlapping = Receiver->OverlappingComponents.Contains(Other);
    const int32 Ended =
        EndedBeforeBegin.IndexOfByPredicate([Receiver, Other](const FEndedBeforeBegin& Entry)
                                            { return Entry.Receiver == Receiver && Entry.Other == Other; });
    if (!bStillOverlapping && Ended == INDEX_NONE)
    {
        return;
    }
    if (Ended != INDEX_NONE)
    {
        EndedBeforeBegin.RemoveAt(Ended);
    }
    Receiver->NotifiedOverlaps.Add(Other);
    Receiver->OnComponentBeginOverlap.Broadcast(Receiver, Other->GetOwner(), Other, 0, false, FHitResult());
    if (!bStillOverlapping && CanReceiveEvents(Receiver))
    {
        DeliverEnd(Receiver, Other);
    }
}

void FCollisionScene::DeliverEnd(UPrimitiveComponent* Receiver, UPrimitiveComponent* Other)
{
    if (!Receiver->NotifiedOverlaps.Contains(Other) || Receiver->OverlappingComponents.Contains(Other))
    {
        return;
    }
    Receiver->NotifiedOverlaps.RemoveSingle(Other);
    Receiver->OnComponentEndOverlap.Broadcast(Receiver, Other->GetOwner(), Other, 0);
}
