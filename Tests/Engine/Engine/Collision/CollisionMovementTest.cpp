// The movement component base: its updated component, moves out of penetration and slides along surfaces.
#include "Engine/Engine/Collision/CollisionTestTypes.h"

namespace
{
class CollisionMovementTest : public FCollisionWorldFixture
{
protected:
    ACollisionTestPawn* SpawnPawn(const FVector& Location)
    {
        return SpawnAt<ACollisionTestPawn>("Fighter", Location);
    }
};

TEST_F(CollisionMovementTest, UpdatedComponentIsTheOwnersRootByDefault)
{
    ACollisionTestPawn* Pawn = SpawnPawn(FVector::ZeroVector);
    EXPECT_EQ(Pawn->Movement->UpdatedComponent, Pawn->Capsule);
    EXPECT_EQ(Pawn->Movement->UpdatedPrimitive, Pawn->Capsule);
    EXPECT_EQ(Pawn->Movement->PawnOwner, Pawn);
    EXPECT_EQ(Pawn->GetMovementComponent(), Pawn->Movement);
    EXPECT_FALSE(Pawn->Movement->ShouldSkipUpdate(1.f / 60.f));
    EXPECT_EQ(Pawn->Movement->GetPrePhysicsTickPhase(), 2) << "movement ticks after the controllers";
    EXPECT_EQ(Pawn->Movement->PrimaryComponentTick.TickGroup, TG_PrePhysics);
    Pawn->Movement->SetUpdatedComponent(nullptr);
    EXPECT_TRUE(Pawn->Movement->ShouldSkipUpdate(1.f / 60.f));
}

TEST_F(CollisionMovementTest, InputVectorLivesOnThePawn)
{
    ACollisionTestPawn* Pawn = SpawnPawn(FVector::ZeroVector);
    Pawn->Movement->AddInputVector(FVector(1, 0, 0));
    Pawn->Movement->AddInputVector(FVector(0, 2, 0));
    EXPECT_EQ(Pawn->GetPendingMovementInputVector(), FVector(1, 2, 0));
    EXPECT_EQ(Pawn->Movement->ConsumeInputVector(), FVector(1, 2, 0));
    EXPECT_EQ(Pawn->GetPendingMovementInputVector(), FVector::ZeroVector);
}

TEST_F(CollisionMovementTest, SafeMoveGetsOutOfPenetrationThenMoves)
{
    SpawnWall("Wall", FVector(200, 0, 0), FVector(32, 100, 100));
    ACollisionTestPawn* Pawn = SpawnPawn(FVector(150, 0, 0));
    // 150 + 22 - 168 = 4 deep: out along -X by 4.125, then the 10-unit move along Y.
    FHitResult Hit;
    Pawn->Movement->SafeMoveUpdatedComponent(FVector(0, 10, 0), FQuat::Identity, true, Hit);
    EXPECT_FALSE(Hit.bStartPenetrating);
    EXPECT_PRED_FORMAT3(VectorNear, Pawn->GetActorLocation(), FVector(150 - 4.125f, 10, 0), 1e-3f);
}

TEST_F(CollisionMovementTest, SlideAlongAWallKeepsTheTangentialPart)
{
    SpawnWall("Wall", FVector(200, 0, 0), FVector(32, 1000, 1000));
    ACollisionTestPawn* Pawn = SpawnPawn(FVector(140, 0, 0));
    const FVector Delta(100, 50, 0);
    FHitResult Hit;
    Pawn->Movement->SafeMoveUpdatedComponent(Delta, FQuat::Identity, true, Hit);
    ASSERT_TRUE(Hit.IsValidBlockingHit());
    const FVector AtWall = Pawn->GetActorLocation();
    const float Applied = Pawn->Movement->SlideAlongSurface(Delta, 1.f - Hit.Time, Hit.Normal, Hit);
    EXPECT_NEAR(Applied, 1.f, 1e-5f);
    // The remaining part of the move, less its part into the wall: only Y is left.
    const float RemainingY = 50.f * (1.f - (AtWall.Y / 50.f));
    EXPECT_NEAR(Pawn->GetActorLocation().X, AtWall.X, 1e-3f);
    EXPECT_NEAR(Pawn->GetActorLocation().Y, AtWall.Y + RemainingY, 1e-3f);
}

TEST_F(CollisionMovementTest, SlideIntoACornerFollowsTheCrease)
{
    // A wall ahead (+X) and a floor below: the slide along the wall runs into the floor, then along the
    // crease.
    SpawnWall("Wall", FVector(200, 0, 0), FVector(32, 1000, 1000));
    SpawnWall("Floor", FVector(0, 0, -100), FVector(1000, 1000, 32));
    // The capsule's bottom is 44 below its centre; the floor's top is at -68.
    ACollisionTestPawn* Pawn = SpawnPawn(FVector(140, 0, -20));
    const FVector Delta(100, 40, -40);
    FHitResult Hit;
    Pawn->Movement->SafeMoveUpdatedComponent(Delta, FQuat::Identity, true, Hit);
    ASSERT_TRUE(Hit.IsValidBlockingHit());
    Pawn->Movement->SlideAlongSurface(Delta, 1.f - Hit.Time, Hit.Normal, Hit);
    const FVector End = Pawn->GetActorLocation();
    EXPECT_LT(End.X, 168.f - 22.f) << "still off the wall";
    EXPECT_GT(End.Z, -68.f + 44.f - 1e-3f) << "still over the floor";
    EXPECT_GT(End.Y, 0.f) << "slid along the crease";
}

TEST_F(CollisionMovementTest, SlideBetweenFacingWallsStops)
{
    // Two walls facing each other across the capsule: the first slide runs straight into the second.
    SpawnWall("Left", FVector(0, -100, 0), FVector(1000, 32, 1000));
    SpawnWall("Right", FVector(0, 100, 0), FVector(1000, 32, 1000));
    ACollisionTestPawn* Pawn = SpawnPawn(FVector(0, 40, 0));
    FHitResult Hit;
    Hit.bBlockingHit = true;
    Hit.Normal = FVector(0, 1, 0).RotateAngleAxis(-30, FVector(0, 0, 1));
    const FVector Before = Pawn->GetActorLocation();
    Pawn->Movement->SlideAlongSurface(FVector(0, 100, 0), 1.f, Hit.Normal, Hit);
    const FVector After = Pawn->GetActorLocation();
    EXPECT_LT(After.Y, 100.f - 32.f - 22.f + 1e-3f) << "never into the right wall";
    EXPECT_GE((After - Before) | FVector(0, 1, 0), -1e-3f) << "never back";
}
} // namespace
