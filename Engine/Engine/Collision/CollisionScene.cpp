// FCollisionScene: registration of primitives, line traces, sweeps and spawn checks.
#include "Engine/Collision/CollisionScene.h"

#include "Engine/Components/PrimitiveComponent.h"
#include "Engine/GameFramework/Actor.h"
#include "Engine/World/World.h"

// Its mask is empty, so HasObjectType is false for each candidate and a trace given this default
// hits nothing.
const FCollisionObjectQueryParams FCollisionObjectQueryParams::DefaultObjectQueryParam;
const FCollisionQueryParams FCollisionQueryParams::DefaultQueryParam;

FCollisionObjectQueryParams::FCollisionObjectQueryParams(const InitType Type)
{
    switch (Type)
    {
    case AllObjects:
        // Sets every bit, including bits no channel uses, so the mask need not change when a
        // channel is added.
        ObjectTypesToQuery = ~0u;
        break;
    case AllStaticObjects:
        AddObjectTypesToQuery(ECC_WorldStatic);
        break;
    case AllDynamicObjects:
        AddObjectTypesToQuery(ECC_WorldDynamic);
        AddObjectTypesToQuery(ECC_Pawn);
        AddObjectTypesToQuery(ECC_PhysicsBody);
        AddObjectTypesToQuery(ECC_Vehicle);
        AddObjectTypesToQuery(ECC_Destructible);
        break;
    }
}

void FCollisionQueryParams::AddIgnoredActor(const AActor* Actor)
{
    // The constructor passes its optional actor straight here, null by default, so a null must not
    // enter the list.
    if (Actor)
    {
        IgnoredActors.AddUnique(Actor);
    }
}

void FCollisionQueryParams::AddIgnoredActors(const TArray<AActor*>& Actors)
{
    for (const AActor* Actor : Actors)
    {
        AddIgnoredActor(Actor);
    }
}

void FCollisionQueryParams::AddIgnoredComponent(const UPrimitiveComponent* Component)
{
    if (Component)
    {
        IgnoredComponents.AddUnique(Component);
    }
}

TUniquePtr<FCollisionScene> CreateCollisionScene(UWorld* World)
{
    return MakeUnique<FCollisionScene>(World);
}

bool UWorld::LineTraceSingleByObjectType(FHitResult& OutHit, const FVector& Start, const FVector& End,
                                         const FCollisionObjectQueryParams& ObjectQueryParams,
                                         const FCollisionQueryParams& Params) const
{
    if (!CollisionScene)
    {
        // With no scene the result is a plain miss. OutHit is still overwritten, so a hit left
        // from an earlier query cannot be mistaken for this one's.
        OutHit = FHitResult(1.f);
        return false;
    }
    return CollisionScene->LineTraceSingleByObjectType(OutHit, Start, End, ObjectQueryParams, Params);
}

FCollisionScene::FCollisionScene(UWorld* InWorld) : World(InWorld)
{
    // Room for eight nested dispatches (levels 0 to 7) before either array has to move. Both
    // arrays grow together, because one level number indexes the two of them.
    EventQueues.Reserve(8);
    SetScratch.Reserve(8);
}

FCollisionScene::~FCollisionScene()
{
    // The world may go with primitives still registered: they must not point at a dead scene.
    for (UPrimitiveComponent* Primitive : Primitives)
    {
        // Serial 0 means "not registered", so the primitive can be added to a scene again. The
        // sets are emptied without queueing events: no handler hears of an end here.
        Primitive->CollisionSerial = 0;
        Primitive->bOverlapsLive = false;
        Primitive->OverlappingComponents.Reset();
        Primitive->NotifiedOverlaps.Reset();
    }
}

void FCollisionScene::ForgetDeadActors()
{
    ActorsWithOverlaps.RemoveAll([](const TWeakObjectPtr<AActor>& Actor) { return !Actor.IsValid(); });
}

bool FCollisionScene::AreActorOverlapsInitialized(const AActor* Actor) const
{
    if (!Actor)
    {
        // A primitive without an owner has no actor start-up to wait for, so AddPrimitive makes it
        // live at once.
        return true;
    }
    for (const TWeakObjectPtr<AActor>& Known : ActorsWithOverlaps)
    {
        if (Known.Get() == Actor)
        {
            return true;
        }
    }
    return false;
}

void FCollisionScene::CollectPrimitivesDepthFirst(USceneComponent* Root, TArray<UPrimitiveComponent*>& Out)
{
    // A parent enters the list before its children, and a component that is no primitive is still
    // walked through to reach primitives below it. Children belonging to other actors are
    // collected too; InitializeActorOverlaps filters them out. Root must not be null.
    if (UPrimitiveComponent* Primitive = Cast<UPrimitiveComponent>(Root))
    {
        Out.AddUnique(Primitive);
    }
    for (USceneComponent* Child : Root->GetAttachChildren())
    {
        CollectPrimitivesDepthFirst(Child, Out);
    }
}

void FCollisionScene::InitializeActorOverlaps(AActor* Actor)
{
    // Runs once per actor: primitives registered before this wait with bOverlapsLive false, and
    // those registered later go live in AddPrimitive.
    if (!IsValid(Actor) || AreActorOverlapsInitialized(Actor))
    {
        return;
    }
    ForgetDeadActors();
    // Listed before any event goes out. A handler that calls this again for the same actor returns
    // at once, and a component it registers on the actor is live immediately.
    ActorsWithOverlaps.Add(Actor);
    // Root first and depth first, then any owned primitive outside the root's tree, in creation order. The
    // order is gathered in the storage of its nesting level (handlers spawn actors), read by index because a
    // deeper level may move the levels' storage.
    const int32 Level = InitializeDepth++;
    if (InitializeOrders.Num() <= Level)
    {
        InitializeOrders.AddDefaulted();
    }
    {
        TArray<UPrimitiveComponent*>& Order = InitializeOrders[Level];
        Order.Reset();
        if (USceneComponent* Root = Actor->GetRootComponent())
        {
            CollectPrimitivesDepthFirst(Root, Order);
        }
        for (UActorComponent* Component : Actor->GetOwnedComponentsUnsafe())
        {
            if (UPrimitiveComponent* Primitive = Cast<UPrimitiveComponent>(Component))
            {
                Order.AddUnique(Primitive);
            }
        }
        // Drops attached components of other actors, which wait for their own actor's turn, and
        // components not registered with a scene, which have no serial to be sorted by.
        Order.RemoveAll([Actor](const UPrimitiveComponent* Primitive)
                        { return Primitive->GetOwner() != Actor || Primitive->CollisionSerial == 0; });
        // All of them are tracked before the first update, so the actor's own pairs begin once.
        for (UPrimitiveComponent* Primitive : Order)
        {
            Primitive->bOverlapsLive = true;
        }
    }
    for (int32 Index = 0; Index < InitializeOrders[Level].Num(); ++Index)
    {
        UPrimitiveComponent* Primitive = InitializeOrders[Level][Index];
        // Checked again at each step, because a handler run by an earlier update may have
        // destroyed or unregistered a primitive later in the order.
        if (IsValid(Primitive) && Primitive->CollisionSerial != 0)
        {
            UpdateOverlaps(Primitive);
        }
    }
    InitializeOrders[Level].Reset();
    --InitializeDepth;
}

void FCollisionScene::AddPrimitive(UPrimitiveComponent* Primitive)
{
    if (!Primitive || Primitive->CollisionSerial != 0)
    {
        return;
    }
    // Assigned before filing, since InsertByRegistration sorts by it. Serials rise with each
    // registration, so appending to Primitives keeps that array in registration order, which line
    // traces rely on for ties.
    Primitive->CollisionSerial = NextRegistrationSerial++;
    Primitive->bLeavingCollisionScene = false;
    Primitive->OverlappingComponents.Reset();
    Primitive->NotifiedOverlaps.Reset();
    Primitives.Add(Primitive);
    FileByObjectType(Primitive);
    // While the owner's overlaps are not initialized the primitive is filed but untracked, so
    // other primitives' updates pass over it and no begin is sent for a half-built actor.
    Primitive->bOverlapsLive = AreActorOverlapsInitialized(Primitive->GetOwner());
    if (Primitive->bOverlapsLive)
    {
        UpdateOverlaps(Primitive);
    }
}

void FCollisionScene::FObjectTypeFile::RecountAnswers()
{
    // Rebuilt from nothing because a bit is shared: when one member leaves, another may still need
    // it. A clear bit lets a walk skip the whole file, while a set bit says just that at least one
    // member answers so, and each member must still be asked.
    AnswersOverlap = 0;
    AnswersBlock = 0;
    for (const UPrimitiveComponent* Primitive : Primitives)
    {
        const FCollisionResponseContainer& Responses = Primitive->GetCollisionResponseToChannels();
        for (int32 Channel = 0; Channel < ECC_MAX; ++Channel)
        {
            const ECollisionResponse Response =
                Responses.GetResponse(static_cast<ECollisionChannel>(Channel));
            // A block counts as at least an overlap. A lone member that blocks channel 2, overlaps
            // channel 3 and ignores the rest gives AnswersOverlap 4 + 8 = 12 and AnswersBlock 4.
            AnswersOverlap |= Response >= ECR_Overlap ? 1u << Channel : 0u;
            AnswersBlock |= Response == ECR_Block ? 1u << Channel : 0u;
        }
    }
}

void FCollisionScene::FileByObjectType(UPrimitiveComponent* Primitive)
{
    const ECollisionChannel Type = Primitive->GetCollisionObjectType();
    // A type beyond the channels is answered with Ignore by every other primitive: it meets nothing.
    if (Type >= ECC_MAX)
    {
        return;
    }
    FObjectTypeFile& File = FilesByObjectType[Type];
    InsertByRegistration(File.Primitives, Primitive);
    File.RecountAnswers();
    // Remembers the file used, because the primitive's object type may have changed by the time it
    // is taken out.
    Primitive->FiledObjectType = Type;
}

void FCollisionScene::UnfileByObjectType(UPrimitiveComponent* Primitive)
{
    // Looks in the remembered file, not the one for the current type. A primitive filed as
    // ECC_WorldStatic and since turned into ECC_Pawn is removed from the static file, where it
    // really is.
    if (Primitive->FiledObjectType < ECC_MAX)
    {
        FObjectTypeFile& File = FilesByObjectType[Primitive->FiledObjectType];
        File.Primitives.RemoveSingle(Primitive);
        File.RecountAnswers();
    }
    Primitive->FiledObjectType = ECC_MAX;
}

void FCollisionScene::RefileCollision(UPrimitiveComponent* Primitive)
{
    if (!Primitive || Primitive->CollisionSerial == 0)
    {
        return;
    }
    // Needed after a change of responses as well as of object type, since the file's answer masks
    // are built from both. The serial is kept, so the primitive returns to its place in
    // registration order. Overlaps are not recomputed here.
    UnfileByObjectType(Primitive);
    FileByObjectType(Primitive);
}

void FCollisionScene::RemovePrimitive(UPrimitiveComponent* Primitive)
{
    if (!Primitive || Primitive->CollisionSerial == 0 || Primitive->bLeavingCollisionScene)
    {
        return;
    }
    // Set before any event goes out: from here the primitive is untracked, receives no events
    // itself, and a nested removal returns at once. Its serial stays non-zero until the end, so a
    // handler cannot register it again midway.
    Primitive->bLeavingCollisionScene = true;
    const int32 Level = BeginDispatchLevel();
    // Sides whose end for a pair already gone is still waiting in an outer dispatch get it now: once the
    // primitive is gone, nothing would tell them.
    for (UPrimitiveComponent* Other : Primitives)
    {
        if (Other != Primitive && Other->NotifiedOverlaps.Contains(Primitive) &&
            !Primitive->OverlappingComponents.Contains(Other))
        {
            QueueEnd(Level, Other, Primitive, true);
        }
    }
    SetScratch[Level].Reset();
    // Applying an empty set ends each current overlap. The leaving flag matters where the other
    // side's begin is still pending in an outer dispatch: Deliver then notes the pair, and that
    // begin is later sent together with its end.
    ApplyNewOverlapSet(Level, Primitive, SetScratch[Level], true);
    DispatchLevel(Level);
    EndDispatchLevel();

    Primitives.RemoveSingle(Primitive);
    UnfileByObjectType(Primitive);
    // Nobody keeps a record of it: a side that could not take its end (being destroyed) forgets it here.
    for (UPrimitiveComponent* Other : Primitives)
    {
        Other->NotifiedOverlaps.RemoveSingle(Primitive);
        Other->OverlappingComponents.RemoveSingle(Primitive);
    }
    // Drops just the entries in which the primitive would be told. Those naming it as the other
    // side stay, as an outer dispatch may still owe that receiver a begin and an end.
    EndedBeforeBegin.RemoveAll([Primitive](const FEndedBeforeBegin& Entry)
                               { return Entry.Receiver == Primitive; });
    Primitive->OverlappingComponents.Reset();
    Primitive->NotifiedOverlaps.Reset();
    Primitive->CollisionSerial = 0;
    Primitive->bOverlapsLive = false;
    Primitive->bLeavingCollisionScene = false;
}

namespace
{
/**
 * True when a sphere moving from Start along Delta stays clear of a still one by a margin: no shape inside
 * the one can meet a shape inside the other during the move. The margin (a unit and a thousandth of the
 * reach) keeps the shortcut well away from what the exact sweep decides.
 */
bool SweptSpheresApart(const FVector& Start, const FVector& Delta, const float Radius, const FVector& Center,
                       const float OtherRadius)
{
    const double DX = Delta.X;
    const double DY = Delta.Y;
    const double DZ = Delta.Z;
    const double CX = static_cast<double>(Center.X) - Start.X;
    const double CY = static_cast<double>(Center.Y) - Start.Y;
    const double CZ = static_cast<double>(Center.Z) - Start.Z;
    const double Length2 = DX * DX + DY * DY + DZ * DZ;
    // T is the point of the move closest to the still centre, as a fraction of Delta; a
    // zero-length move uses its start. With Delta (1000, 0, 0) and a relative centre (1200, 0, 0),
    // T is 1.2 and is clamped to 1, leaving a gap of 200.
    double T = Length2 > 0.0 ? (CX * DX + CY * DY + CZ * DZ) / Length2 : 0.0;
    T = T < 0.0 ? 0.0 : (T > 1.0 ? 1.0 : T);
    const double EX = CX - T * DX;
    const double EY = CY - T * DY;
    const double EZ = CZ - T * DZ;
    // Radii of 60 and 40 give a reach of 100 * 1.001 + 1 = 101.1, so a gap of 200 is apart (40000
    // against about 10221) and one of 101 goes on to the exact sweep.
    const double Reach = (static_cast<double>(Radius) + OtherRadius) * 1.001 + 1.0;
    return EX * EX + EY * EY + EZ * EZ > Reach * Reach;
}

bool IgnoredByQuery(const UPrimitiveComponent* Candidate, const FCollisionQueryParams& Params)
{
    // A candidate without an owner can be ignored only by component, because a null actor never
    // counts as ignored.
    return Params.IsIgnored(Candidate) || Params.IsIgnored(Candidate->GetOwner());
}

void FillHit(FHitResult& OutHit, const FShapeHit& ShapeHit, UPrimitiveComponent* Struck, const FVector& Start,
             const FVector& End)
{
    // Replaces the whole result, including the trace ends the caller set earlier, so they are
    // written again below.
    OutHit = FHitResult(ShapeHit.Time);
    OutHit.bBlockingHit = true;
    OutHit.bStartPenetrating = ShapeHit.bStartPenetrating;
    OutHit.PenetrationDepth = ShapeHit.PenetrationDepth;
    // Time is a fraction of the path: 0.25 of a 200 unit trace gives 50.
    OutHit.Distance = (End - Start).Size() * ShapeHit.Time;
    OutHit.Location = ShapeHit.Location;
    OutHit.ImpactPoint = ShapeHit.ImpactPoint;
    OutHit.Normal = ShapeHit.Normal;
    OutHit.ImpactNormal = ShapeHit.ImpactNormal;
    OutHit.TraceStart = Start;
    OutHit.TraceEnd = End;
    OutHit.Component = Struck;
    OutHit.Actor = Struck->GetOwner();
}

/** True when Candidate is a better first hit than Best: earlier, or as early and deeper. */
bool IsEarlier(const FShapeHit& Candidate, const FShapeHit& Best, const bool bHaveBest)
{
    if (!bHaveBest)
    {
        return true;
    }
    if (Candidate.Time != Best.Time)
    {
        return Candidate.Time < Best.Time;
    }
    return Candidate.PenetrationDepth > Best.PenetrationDepth;
}

/** Neither hit is earlier: the first registered of the two is kept, as in a walk in registration order. */
bool IsTied(const FShapeHit& Candidate, const FShapeHit& Best)
{
    return Candidate.Time == Best.Time && Candidate.PenetrationDepth == Best.PenetrationDepth;
}
} // namespace

bool FCollisionScene::LineTraceSingleByObjectType(FHitResult& OutHit, const FVector& Start,
                                                  const FVector& End,
                                                  const FCollisionObjectQueryParams& ObjectQueryParams,
                                                  const FCollisionQueryParams& Params) const
{
    OutHit = FHitResult(1.f);
    OutHit.TraceStart = Start;
    OutHit.TraceEnd = End;
    FShapeHit Best;
    UPrimitiveComponent* BestComponent = nullptr;
    // Selects by object type alone; collision responses play no part. The walk follows
    // registration order and IsEarlier is strict, so of two equal hits the first registered stays.
    for (UPrimitiveComponent* Candidate : Primitives)
    {
        const FPlacedShape* Shape = nullptr;
        if (!IsValid(Candidate) || Candidate->bLeavingCollisionScene ||
            !Candidate->IsQueryCollisionEnabled() ||
            !ObjectQueryParams.HasObjectType(Candidate->GetCollisionObjectType()) ||
            IgnoredByQuery(Candidate, Params) || !(Shape = Candidate->GetCachedWorldShape()))
        {
            continue;
        }
        FShapeHit Hit;
        if (RaycastShape(Start, End, Shape->Shape, Hit) && IsEarlier(Hit, Best, BestComponent != nullptr))
        {
            Best = Hit;
            BestComponent = Candidate;
        }
    }
    if (!BestComponent)
    {
        return false;
    }
    FillHit(OutHit, Best, BestComponent, Start, End);
    return true;
}

bool FCollisionScene::SweepComponentSingle(FHitResult& OutHit, const UPrimitiveComponent* Primitive,
                                           const FVector& Start, const FVector& End, const FQuat& Rotation,
                                           const FCollisionQueryParams& Params) const
{
    OutHit = FHitResult(1.f);
    OutHit.TraceStart = Start;
    OutHit.TraceEnd = End;
    FWorldShape Moving;
    // Scale comes from the component's present transform, while location and rotation come from
    // the caller, so a pose it has not taken yet can be swept.
    FTransform StartTransform = Primitive->GetComponentTransform();
    StartTransform.SetLocation(Start);
    StartTransform.SetRotation(Rotation);
    if (!Primitive->GetCollisionShapeAt(StartTransform, Moving))
    {
        return false;
    }
    const FVector Delta = End - Start;
    const float MovingRadius = ShapeBoundingRadius(Moving);
    const AActor* MoverOwner = Primitive->GetOwner();
    FShapeHit Best;
    UPrimitiveComponent* BestComponent = nullptr;
    // Only the files of types the mover blocks, with a member that blocks the mover's type, can stop it.
    const ECollisionChannel MoverType = Primitive->GetCollisionObjectType();
    // A mover whose type lies beyond the channels gets no bit, the loop does not run, and nothing
    // stops it.
    const uint32 MoverBit = MoverType < ECC_MAX ? 1u << MoverType : 0u;
    for (int32 Type = 0; MoverBit != 0 && Type < ECC_MAX; ++Type)
    {
        const FObjectTypeFile& File = FilesByObjectType[Type];
        if ((File.AnswersBlock & MoverBit) == 0 ||
            Primitive->GetCollisionResponseToChannel(static_cast<ECollisionChannel>(Type)) != ECR_Block)
        {
            continue;
        }
        for (UPrimitiveComponent* Candidate : File.Primitives)
        {
            const FPlacedShape* Shape = nullptr;
            // Components of the mover's own actor do not block it. The pair response is still
            // asked for each candidate, since the file's mask speaks for its members together.
            if (Candidate == Primitive || !IsValid(Candidate) || Candidate->bLeavingCollisionScene ||
                (MoverOwner && Candidate->GetOwner() == MoverOwner) || IgnoredByQuery(Candidate, Params) ||
                Primitive->GetPairResponse(Candidate) != ECR_Block ||
                !(Shape = Candidate->GetCachedWorldShape()))
            {
                continue;
            }
            if (SweptSpheresApart(Moving.Center, Delta, MovingRadius, Shape->Shape.Center,
                                  Shape->BoundingRadius))
            {
                continue;
            }
            FShapeHit Hit;
            if (!SweepShape(Moving, Delta, Shape->Shape, Hit))
            {
                continue;
            }
            // A move that leads out of a penetration is let through, so that a stuck shape can get free.
            if (Hit.bStartPenetrating && (Delta | Hit.Normal) > 0.f)
            {
                // The dot product decides. With normal (0, 0, 1), a move of (0, 0, 10) gives 10
                // and passes, while (5, 0, 0) gives 0 and is still stopped.
                continue;
            }
            // Files are walked type by type, so registration order has to be restored by serial: a
            // best hit with serial 9 yields to a tied one with serial 4 from a later file.
            // BestComponent is set whenever the second test runs, because IsEarlier accepts the
            // first hit.
            if (IsEarlier(Hit, Best, BestComponent != nullptr) ||
                (IsTied(Hit, Best) && Candidate->CollisionSerial < BestComponent->CollisionSerial))
            {
                Best = Hit;
                BestComponent = Candidate;
            }
        }
    }
    if (!BestComponent)
    {
        return false;
    }
    FillHit(OutHit, Best, BestComponent, Start, End);
    return true;
}

bool FCollisionScene::ComponentEncroachesBlockingGeometry(const UPrimitiveComponent* Primitive,
                                                          const FTransform& WorldTransform) const
{
    FWorldShape Shape;
    // The shape is tested at WorldTransform and the serial is not looked at, so a component can be
    // checked before it is registered. Without query collision or a shape it encroaches on
    // nothing.
    if (!Primitive || !Primitive->IsQueryCollisionEnabled() ||
        !Primitive->GetCollisionShapeAt(WorldTransform, Shape))
    {
        return false;
    }
    const AActor* Owner = Primitive->GetOwner();
    for (const UPrimitiveComponent* Candidate : Primitives)
    {
        const FPlacedShape* Other = nullptr;
        if (Candidate != Primitive && IsValid(Candidate) && !Candidate->bLeavingCollisionScene &&
            (!Owner || Candidate->GetOwner() != Owner) &&
            Primitive->GetPairResponse(Candidate) == ECR_Block &&
            (Other = Candidate->GetCachedWorldShape()) != nullptr && ShapesOverlap(Shape, Other->Shape))
        {
            // One blocking overlap settles the answer, so neither order nor depth matters here.
            return true;
        }
    }
    return false;
}
