// The draw list of a demo match: fighters in their colours, debug shapes only when shown, the canvas on top.
#include "kvr-play/PlaySession.h"

#include "Animation/SkeletalMeshComponent.h"
#include "Engine/Debug/DrawDebugHelpers.h"
#include "Engine/HUD/Canvas.h"
#include "Engine/World/World.h"
#include "KelvaranMaster/KVRPawn.h"
#include "KelvaranMaster/Match/KVRCamera.h"
#include "KelvaranMaster/Match/KVRGameMode.h"

#include <gtest/gtest.h>

namespace
{
/** Bones of the fighter's visible meshes: each is drawn as a joint. */
int32 CountBones(const AKVRPawn& Fighter)
{
    TArray<USkeletalMeshComponent*> Meshes;
    Fighter.GetComponents(Meshes);
    int32 Bones = 0;
    for (const USkeletalMeshComponent* Mesh : Meshes)
    {
        // The conditional covers the whole && expression, so a mesh adds its bones only if it is
        // visible and not hidden in game, and 0 otherwise.
        Bones += Mesh->IsVisible() && !Mesh->bHiddenInGame ? Mesh->GetNumBones() : 0;
    }
    return Bones;
}

// Kind and exact colour must both match, so the count is meaningful only for a colour that nothing
// else in the list uses.
int32 CountOfColor(const FDrawList& List, const FColor& Color, FDrawItem::EKind Kind)
{
    int32 Count = 0;
    for (const FDrawItem& Item : List.GetItems())
    {
        Count += Item.Kind == Kind && Item.Color == Color ? 1 : 0;
    }
    return Count;
}

class WorldDrawListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Options.Match.Mode = EMatchMode::CPUVersusCPU;
        std::vector<std::string> Errors;
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on a
        // started session.
        ASSERT_TRUE(Session.Start(Options, Errors)) << (Errors.empty() ? "" : Errors[0]);
        // A fixed side view of the stage: the camera actor is the view, held where the test puts it.
        AKVRCamera* Camera = Session.GetGameMode()->Camera.Get();
        Camera->bActive = false;
        // From Y = -1400 a yaw of 90 degrees looks along +Y towards the middle of the stage, so
        // world X runs across the picture.
        Camera->SetActorLocationAndRotation(FVector(0.f, -1400.f, 200.f), FRotator(0.f, 90.f, 0.f));
        Session.StepFrame();
        World = Session.GetDriver().GetEngine()->GetGameWorld();
        // The lambda reads Session through this, which holds because Draw and Session are members
        // of the same fixture.
        Draw.ActorColor = [this](const AActor& Actor) { return Session.ColorOf(Actor); };
    }

    FPlayOptions Options;
    FPlaySession Session;
    // Not owned: it belongs to the session's engine and is valid only while the session runs.
    UWorld* World = nullptr;
    FWorldDrawOptions Draw;
    FDrawList List;
};

TEST_F(WorldDrawListTest, EachFighterIsDrawnInItsPlayersColour)
{
    BuildWorldDrawList(*World, Draw, List);
    EXPECT_EQ(List.Width, 1920);
    EXPECT_EQ(List.Height, 1080);
    const FColor First = Session.ColorOf(*Session.GetPlayer(0));
    const FColor Second = Session.ColorOf(*Session.GetPlayer(1));
    // The counts below tell the fighters apart by colour alone, so equal colours would add both
    // into one figure.
    ASSERT_NE(First, Second);
    // Bones, joints and the capsule's outline, for each fighter; the parked transformed forms are hidden.
    const int32 Bones = CountBones(*Session.GetPlayer(0));
    ASSERT_GT(Bones, 1);
    EXPECT_EQ(CountOfColor(List, First, FDrawItem::EKind::Rect), Bones);
    EXPECT_EQ(CountOfColor(List, Second, FDrawItem::EKind::Rect), CountBones(*Session.GetPlayer(1)));
    // With a single root, n bones have n - 1 links to a parent. The bound is two lines a link, and
    // being strict it needs at least one more, such as from the capsule. With 20 bones that means
    // more than 38 lines.
    EXPECT_GT(CountOfColor(List, First, FDrawItem::EKind::Line), 2 * (Bones - 1));
}

TEST_F(WorldDrawListTest, DebugShapesAreDrawnOnlyWhenShown)
{
    const FColor Marker(1, 2, 3);
    // The last argument makes the shapes persistent, so they are still there for the second build.
    // Both are added before the first build, so its count of zero means they were left out, not
    // that they were missing.
    DrawDebugBox(World, FVector(0.f, 0.f, 100.f), FVector(20.f, 20.f, 20.f), Marker, true);
    DrawDebugLine(World, FVector(-50.f, 0.f, 50.f), FVector(50.f, 0.f, 50.f), Marker, true);
    BuildWorldDrawList(*World, Draw, List);
    EXPECT_EQ(CountOfColor(List, Marker, FDrawItem::EKind::Line), 0);
    Draw.bShowDebugShapes = true;
    BuildWorldDrawList(*World, Draw, List);
    EXPECT_EQ(CountOfColor(List, Marker, FDrawItem::EKind::Line), 12 + 1) << "a box's 12 edges and the line";
}

TEST_F(WorldDrawListTest, TheCanvasAndTheOverlayComeAfterTheWorld)
{
    // The colour goes to the canvas as an FLinearColor and is compared as an FColor below, so the
    // conversion there and back must reproduce 4, 5, 6 exactly.
    const FColor Marker(4, 5, 6, 255);
    World->GetCanvas()->DrawRect(FLinearColor(Marker), 10.f, 20.f, 30.f, 40.f);
    World->GetCanvas()->DrawText("Round 1", FLinearColor(Marker), 100.f, 200.f);
    BuildWorldDrawList(*World, Draw, List);
    // Taken before the overlay is added: it marks the end of the world and canvas items, and the
    // index where the overlay's begin.
    const int32 WorldItems = List.GetItems().Num();
    ASSERT_GE(WorldItems, 2);
    // The rectangle and the text were the last canvas calls, so in drawing order they must be the
    // final two items, after everything from the world.
    const FDrawItem& Rect = List.GetItems()[WorldItems - 2];
    EXPECT_EQ(Rect.Kind, FDrawItem::EKind::Rect);
    EXPECT_EQ(Rect.A, FVector2D(10.f, 20.f));
    // B holds the width and height, not the opposite corner, which would be (40, 60).
    EXPECT_EQ(Rect.B, FVector2D(30.f, 40.f));
    EXPECT_EQ(Rect.Color, Marker);
    const FDrawItem& Text = List.GetItems().Last();
    EXPECT_EQ(Text.Kind, FDrawItem::EKind::Text);
    EXPECT_EQ(Text.Text, FString("Round 1"));
    Session.DrawOverlay(List, true, true);
    bool bPausedShown = false;
    // Starts at the first item the overlay appended, so a match here also shows that the overlay
    // comes after the canvas. The flag keeps a hit from any item, and only the start of the text
    // has to agree.
    for (int32 Index = WorldItems; Index < List.GetItems().Num(); ++Index)
    {
        bPausedShown |= List.GetItems()[Index].Text.StartsWith("PAUSED");
    }
    EXPECT_TRUE(bPausedShown);
}
} // namespace
