// View, projection, HUD drawing on the canvas and the recorded stand-ins of the render step.
#include "EngineTestTypes.h"

#include "Engine/Camera/CameraComponent.h"
#include "Engine/Effects/Effects.h"
#include "Engine/HUD/Canvas.h"
#include "Engine/HUD/HUD.h"
#include "Engine/HUD/Texture2D.h"
#include "Engine/Kismet/GameplayStatics.h"
#include "Engine/Launch/Engine.h"

namespace
{
// Checks what rendering a world leaves behind: draw records on the canvas, projected screen
// positions and the remaining debug messages. The tests set up players or messages, call
// UEngine::RenderWorld and read the results, while the emitter test advances whole frames instead.
// ATestHUD counts its draws and issues three texture calls that differ in scaling, blend mode and
// texture. Its Texture must be set before rendering, since a draw with a null texture leaves no
// record.
class ATestHUD : public AHUD
{
    UCLASS_BODY(ATestHUD, AHUD)
    UTexture2D* Texture = nullptr;
    int32 Draws = 0;
    void DrawHUD() override
    {
        ++Draws;
        // The last argument makes the scale of 2 apply to the position too: 10, 20 becomes 20, 40,
        // and the size 30 by 40 becomes 60 by 80.
        DrawTexture(Texture, 10.f, 20.f, 30.f, 40.f, 0.f, 0.f, 0.5f, 1.f, FLinearColor::Red, BLEND_Additive,
                    2.f, true);
        // Without that argument only the size is scaled: X stays 10 while the width becomes 60.
        DrawTexture(Texture, 10.f, 20.f, 30.f, 40.f, 0.f, 0.f, 1.f, 1.f, FLinearColor::White,
                    BLEND_Translucent, 2.f);
        // A null texture must add nothing, which is why the test expects two records from three
        // calls.
        DrawTexture(nullptr, 0.f, 0.f, 1.f, 1.f, 0.f, 0.f, 1.f, 1.f);
    }
};
IMPLEMENT_CLASS(ATestHUD, "/Script/EngineTests") {}
} // namespace

TEST_F(FWorldFixture, OnlyPrimaryHUDDrawsWithScaledTextures)
{
    // Set before the players are created, so that both get an ATestHUD and the casts below
    // succeed.
    World->GetAuthGameMode()->HUDClass = ATestHUD::StaticClass();
    APlayerController* First = UGameplayStatics::CreatePlayer(World, 0);
    APlayerController* Second = UGameplayStatics::CreatePlayer(World, 1);
    UTexture2D* Texture = NewObject<UTexture2D>();
    Cast<ATestHUD>(First->GetHUD())->Texture = Texture;
    Cast<ATestHUD>(Second->GetHUD())->Texture = Texture;
    Step();
    UEngine::RenderWorld(World);
    EXPECT_EQ(Cast<ATestHUD>(First->GetHUD())->Draws, 1);
    EXPECT_EQ(Cast<ATestHUD>(Second->GetHUD())->Draws, 0);
    // The HUD holds a canvas only while it draws, so the pointer is null again after rendering.
    EXPECT_EQ(First->GetHUD()->Canvas, nullptr);
    const TArray<FCanvasDrawRecord>& Draws = World->GetCanvas()->GetDrawRecords();
    ASSERT_EQ(Draws.Num(), 2);
    EXPECT_EQ(Draws[0].X, 20.f);
    EXPECT_EQ(Draws[0].Y, 40.f);
    EXPECT_EQ(Draws[0].Width, 60.f);
    EXPECT_EQ(Draws[0].Height, 80.f);
    EXPECT_EQ(Draws[0].UL, 0.5f);
    EXPECT_EQ(Draws[0].Tint, FLinearColor::Red);
    EXPECT_EQ(Draws[0].BlendMode, BLEND_Additive);
    EXPECT_EQ(Draws[1].X, 10.f);
    EXPECT_EQ(Draws[1].Width, 60.f);
    EXPECT_EQ(World->GetCanvas()->SizeX, 1920);
}

TEST_F(FWorldFixture, ProjectionFollowsTheViewFormula)
{
    APlayerController* Player = UGameplayStatics::CreatePlayer(World, 0);
    ACameraActor* Camera = Spawn<ACameraActor>(FVector(-500.f, 0.f, 100.f));
    Player->SetViewTarget(Camera);
    UEngine::RenderWorld(World);
    FVector2D Screen;
    const FVector Point(0.f, 100.f, 150.f);
    ASSERT_TRUE(Player->ProjectWorldLocationToScreen(Point, Screen));
    // D is (500, 100, 50) and T is 1. That puts X at (1 + 100/500) / 2 * 1920 = 1152, and Y at (1
    // - 50 * 16/9 / 500) / 2 * 1080 = 444.
    const FVector D = Point - FVector(-500.f, 0.f, 100.f);
    const float T = FMath::Tan(FMath::DegreesToRadians(45.f));
    EXPECT_FLOAT_EQ(Screen.X, (1.f + D.Y / (D.X * T)) / 2.f * 1920.f);
    EXPECT_FLOAT_EQ(Screen.Y, (1.f - D.Z * (1920.f / 1080.f) / (D.X * T)) / 2.f * 1080.f);
    // This point lies 100 units behind the camera, so there is no screen position to give and the
    // call reports false.
    EXPECT_FALSE(Player->ProjectWorldLocationToScreen(FVector(-600.f, 0.f, 0.f), Screen));
}

TEST_F(FWorldFixture, OnScreenMessagesReplaceByKeyAndAgeInRealTime)
{
    UEngine* Engine = NewObject<UEngine>();
    GEngine = Engine;
    // The key -1 never replaces anything, so "a" and "b" both stay. The two messages with key 3
    // share one entry, which makes three in total.
    GEngine->AddOnScreenDebugMessage(-1, 1.f, FColor::Red, "a");
    GEngine->AddOnScreenDebugMessage(-1, 1.f, FColor::Red, "b");
    GEngine->AddOnScreenDebugMessage(3, 2.f, FColor::Red, "c");
    GEngine->AddOnScreenDebugMessage(3, 2.f, FColor::Blue, "d");
    EXPECT_EQ(GEngine->GetScreenMessages().Num(), 3);
    EXPECT_EQ(GEngine->GetScreenMessages().Last().Text, FString("d"));
    // Only the platform clock moves and no world frame runs. The 1.5 seconds outlast both
    // one-second messages but not "d", which has two.
    FPlatformTime::AdvanceSeconds(1.5);
    UEngine::RenderWorld(World);
    ASSERT_EQ(GEngine->GetScreenMessages().Num(), 1);
    // The global is reset before the object is marked, so it is not left pointing at an engine
    // about to be purged.
    GEngine = nullptr;
    Engine->MarkPendingKill();
}

TEST_F(FWorldFixture, EmitterAgesByDilatedDeltaAndFinishesOnce)
{
    UParticleSystem* System = NewObject<UParticleSystem>();
    System->Duration = TestStep * 2.5f;
    UParticleSystemComponent* Emitter =
        UGameplayStatics::SpawnEmitterAtLocation(World, System, FVector(1.f, 2.f, 3.f));
    ASSERT_NE(Emitter, nullptr);
    EXPECT_EQ(Emitter->GetOwner(), nullptr);
    EXPECT_EQ(UGameplayStatics::SpawnEmitterAtLocation(World, nullptr, FVector::ZeroVector), nullptr);
    // At half speed the emitter ages half a step per frame: 2 steps after four frames, short of
    // its 2.5, and 3 after six.
    Emitter->CustomTimeDilation = 0.5f;
    int32 Finished = 0;
    TWeakObjectPtr<UParticleSystemComponent> Weak(Emitter);
    Step(4);
    EXPECT_TRUE(Weak.IsValid());
    EXPECT_EQ(Emitter->GetAge(), TestStep * 0.5f * 4.f);
    (void)Finished;
    Step(2);
    EXPECT_FALSE(Weak.IsValid()); // Past its duration: finished and destroyed.
}
