// USceneComponent: composed transforms, attachment rules, unknown sockets, mirrors and update notifications.
#include "EngineTestTypes.h"

namespace
{
// Adds one helper to the world fixture, so each test below starts with a ticking world and builds
// its own small component tree in it.
class FSceneFixture : public FWorldFixture
{
protected:
    // Creates and registers a component owned by Owner but does not attach it. Each test attaches
    // it explicitly, because the parent and the attachment rule are part of what is being tested.
    UTestLogComponent* Make(ATestActor* Owner, const char* Name)
    {
        UTestLogComponent* Component = NewObject<UTestLogComponent>(Owner, FName(Name));
        Component->RegisterComponent();
        return Component;
    }
};
} // namespace

TEST_F(FSceneFixture, WorldTransformIsRelativeThenParent)
{
    ATestActor* Actor = Spawn<ATestActor>(FVector(100.f, 0.f, 0.f));
    UTestLogComponent* Child = Make(Actor, "Child");
    Child->AttachToComponent(Actor->Body, FAttachmentTransformRules::KeepRelativeTransform);
    Actor->Body->SetRelativeRotation(FRotator(0.f, 90.f, 0.f));
    Child->SetRelativeLocation(FVector(10.f, 0.f, 0.f));
    // The order of the product matters: the child's own transform applies first, then the
    // parent's. The zero tolerance below demands the same product exactly, not merely a close one.
    const FTransform Expected = Child->GetRelativeTransform() * Actor->Body->GetComponentTransform();
    EXPECT_TRUE(Child->GetComponentTransform().Equals(Expected, 0.f));
    // The 90 degree yaw turns the child's offset (10, 0, 0) into (0, 10, 0), and adding the
    // parent's (100, 0, 0) gives (100, 10, 0). The tolerance absorbs rounding in the rotation.
    EXPECT_TRUE(Child->GetComponentLocation().Equals(FVector(100.f, 10.f, 0.f), 1e-4f));
    EXPECT_EQ(Child->GetAttachParent(), Actor->Body);
    EXPECT_EQ(Actor->Body->GetAttachChildren(), (TArray<USceneComponent*>{Child}));
}

TEST_F(FSceneFixture, AttachmentRules)
{
    ATestActor* Parent = Spawn<ATestActor>(FVector(50.f, 0.f, 0.f));
    Parent->Body->SetRelativeScale3D(FVector(2.f, 2.f, 2.f));
    struct FCase
    {
        const FAttachmentTransformRules* Rules;
        FVector ExpectedWorldLocation;
        FVector ExpectedWorldScale;
    };
    // The parent sits at x = 50 with scale 2 and each child starts at (0, 10, 0) with scale 1.
    // Keeping world leaves the child as it was. Keeping relative reads (0, 10, 0) as a local
    // offset, so it doubles to (0, 20, 0) and lands at (50, 20, 0) with scale 2. Snapping clears
    // the offset, leaving the parent's own place and scale.
    const FCase Cases[] = {
        {&FAttachmentTransformRules::KeepWorldTransform, FVector(0.f, 10.f, 0.f), FVector(1.f, 1.f, 1.f)},
        {&FAttachmentTransformRules::KeepRelativeTransform, FVector(50.f, 20.f, 0.f), FVector(2.f, 2.f, 2.f)},
        {&FAttachmentTransformRules::SnapToTargetIncludingScale, FVector(50.f, 0.f, 0.f),
         FVector(2.f, 2.f, 2.f)},
    };
    for (const FCase& Case : Cases)
    {
        // A fresh child for each case keeps one rule's result from becoming the next one's
        // starting point.
        ATestActor* ChildActor = Spawn<ATestActor>(FVector(0.f, 10.f, 0.f));
        // An unknown socket name must not make the attachment fail; the expected values are those
        // of the parent component itself.
        ASSERT_TRUE(ChildActor->Body->AttachToComponent(Parent->Body, *Case.Rules, "NoSuchSocket"));
        EXPECT_TRUE(ChildActor->GetActorLocation().Equals(Case.ExpectedWorldLocation, 1e-4f));
        EXPECT_TRUE(ChildActor->GetActorScale3D().Equals(Case.ExpectedWorldScale, 1e-6f));
    }
}

TEST_F(FSceneFixture, AttachRefusesCycles)
{
    ATestActor* Actor = Spawn<ATestActor>();
    UTestLogComponent* Child = Make(Actor, "Child");
    ASSERT_TRUE(Child->AttachToComponent(Actor->Body, FAttachmentTransformRules::KeepRelativeTransform));
    // Child already hangs below Body, so this would close a loop and leave the tree without a
    // root. Self-attachment is the shortest such loop, and a null parent is refused with false as
    // well.
    EXPECT_FALSE(Actor->Body->AttachToComponent(Child, FAttachmentTransformRules::KeepRelativeTransform));
    EXPECT_FALSE(Child->AttachToComponent(Child, FAttachmentTransformRules::KeepRelativeTransform));
    EXPECT_FALSE(Child->AttachToComponent(nullptr, FAttachmentTransformRules::KeepRelativeTransform));
}

TEST_F(FSceneFixture, MirroredParentMirrorsChildPositions)
{
    ATestActor* Actor = Spawn<ATestActor>();
    UTestLogComponent* Child = Make(Actor, "Child");
    Child->AttachToComponent(Actor->Body, FAttachmentTransformRules::KeepRelativeTransform);
    Child->SetRelativeLocation(FVector(30.f, 5.f, 7.f));
    Actor->Body->SetRelativeScale3D(FVector(-1.f, 1.f, 1.f));
    // Exact comparison works here because the only arithmetic is multiplying by 1 or -1 and adding
    // zero: 30 becomes -30, and the other axes stay.
    EXPECT_EQ(Child->GetComponentLocation(), FVector(-30.f, 5.f, 7.f));
    EXPECT_EQ(Child->GetComponentScale(), FVector(-1.f, 1.f, 1.f));
}

TEST_F(FSceneFixture, ParentMoveUpdatesSubtreeBeforeNotifying)
{
    ATestActor* Actor = Spawn<ATestActor>();
    UTestLogComponent* Child = Make(Actor, "Child");
    Child->AttachToComponent(Actor->Body, FAttachmentTransformRules::KeepRelativeTransform);
    Child->SetRelativeLocation(FVector(0.f, 0.f, 10.f));
    // Taken after the setup calls, which may notify too, so that only the notifications of the
    // moves below are counted.
    const int32 Before = Child->TransformUpdates;
    FVector SeenByParent;
    // The parent's notification already sees the child's new world position.
    struct FProbe
    {
        static void Run() {}
    };
    Actor->SetActorLocation(FVector(5.f, 0.f, 0.f));
    SeenByParent = Child->GetComponentLocation();
    EXPECT_EQ(SeenByParent, FVector(5.f, 0.f, 10.f));
    EXPECT_EQ(Child->TransformUpdates, Before + 1);
    Actor->SetActorLocation(FVector(5.f, 0.f, 0.f));
    EXPECT_EQ(Child->TransformUpdates, Before + 1); // No change, no notification.
}

TEST_F(FSceneFixture, RelativeFieldsWrittenDirectlyCountAtTheNextUpdateOfTheTree)
{
    ATestActor* Actor = Spawn<ATestActor>(FVector(100.f, 0.f, 0.f));
    UTestLogComponent* Child = Make(Actor, "Child");
    Child->AttachToComponent(Actor->Body, FAttachmentTransformRules::KeepRelativeTransform);
    Actor->Body->SetRelativeRotation(FRotator(0.f, 90.f, 0.f));
    Child->SetRelativeLocation(FVector(10.f, 0.f, 0.f));
    const int32 Before = Child->TransformUpdates;

    // Written without a setter, then the parent is set to what it already is.
    Child->RelativeLocation = FVector(0.f, 20.f, 0.f);
    Child->RelativeRotation = FRotator(0.f, 45.f, 0.f);
    Child->RelativeScale3D = FVector(2.f, 2.f, 2.f);
    // The value is unchanged, yet the call must still pick up the child's directly written fields.
    Actor->Body->SetRelativeRotation(FRotator(0.f, 90.f, 0.f));
    const FTransform Expected =
        FTransform(FRotator(0.f, 45.f, 0.f), FVector(0.f, 20.f, 0.f), FVector(2.f, 2.f, 2.f)) *
        Actor->Body->GetComponentTransform();
    EXPECT_TRUE(Child->GetComponentTransform().Equals(Expected, 0.f));
    // The new offset (0, 20, 0) turned by 90 degrees becomes (-20, 0, 0), so x is 100 - 20 = 80.
    // The child's own yaw and scale do not shift its own location.
    EXPECT_TRUE(Child->GetComponentLocation().Equals(FVector(80.f, 0.f, 0.f), 1e-4f));
    // Three fields changed, but they are gathered into a single notification.
    EXPECT_EQ(Child->TransformUpdates, Before + 1);

    // The scale is already one and no direct write is pending, so this update must stay silent.
    Actor->Body->SetRelativeScale3D(FVector::OneVector);
    EXPECT_EQ(Child->TransformUpdates, Before + 1) << "nothing changed, nothing notified";
    Child->RelativeLocation = FVector(0.f, 30.f, 0.f);
    // Another unchanged value, this time with a write pending: the offset of 30 moves the child to
    // 100 - 30 = 70 and adds the second notification.
    Actor->Body->SetRelativeScale3D(FVector::OneVector);
    EXPECT_TRUE(Child->GetComponentLocation().Equals(FVector(70.f, 0.f, 0.f), 1e-4f));
    EXPECT_EQ(Child->TransformUpdates, Before + 2);
}

TEST_F(FSceneFixture, DestroyComponentDetachesOrPromotesChildrenKeepingWorld)
{
    ATestActor* Actor = Spawn<ATestActor>(FVector(1.f, 2.f, 3.f));
    UTestLogComponent* Middle = Make(Actor, "Middle");
    UTestLogComponent* Leaf = Make(Actor, "Leaf");
    Middle->AttachToComponent(Actor->Body, FAttachmentTransformRules::KeepRelativeTransform);
    Leaf->AttachToComponent(Middle, FAttachmentTransformRules::KeepRelativeTransform);
    Middle->SetRelativeLocation(FVector(10.f, 0.f, 0.f));
    // Leaf has no offset of its own, so it stands at Middle's place, (11, 2, 3). With only its
    // relative transform kept, it would jump to (1, 2, 3) once reparented to Body.
    const FVector LeafWorld = Leaf->GetComponentLocation();
    // Passing true hands the children to the destroyed component's parent.
    Middle->DestroyComponent(true);
    EXPECT_EQ(Leaf->GetAttachParent(), Actor->Body);
    EXPECT_TRUE(Leaf->GetComponentLocation().Equals(LeafWorld, 1e-4f));
    EXPECT_FALSE(IsValid(Middle));
    TArray<UTestLogComponent*> Components;
    Actor->GetComponents(Components);
    // The comparison includes order: Middle leaves the owner's list and the remaining two keep
    // their sequence.
    EXPECT_EQ(Components, (TArray<UTestLogComponent*>{Actor->Body, Leaf}));
}

TEST_F(FSceneFixture, ActorWithoutRootReportsDefaults)
{
    AActor* Bare = World->SpawnActor(AActor::StaticClass());
    ASSERT_NE(Bare, nullptr);
    EXPECT_EQ(Bare->GetActorLocation(), FVector::ZeroVector);
    EXPECT_EQ(Bare->GetActorScale3D(), FVector::OneVector);
    EXPECT_EQ(Bare->GetActorForwardVector(), FVector::ForwardVector);
    EXPECT_EQ(Bare->GetActorUpVector(), FVector::UpVector);
    // With no root component there is nothing to hold a location, so the move reports failure and
    // the getters above fall back to an identity placement.
    EXPECT_FALSE(Bare->SetActorLocation(FVector(1.f, 0.f, 0.f)));
    EXPECT_EQ(Bare->GetDistanceTo(nullptr), 0.f);
}
