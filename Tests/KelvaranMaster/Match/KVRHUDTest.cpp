// AKVRHUD: the input display's binding, layout and the icons drawn for a history.
#include "KelvaranMaster/Match/KVRHUD.h"

#include "Engine/HUD/Canvas.h"
#include "Engine/HUD/Texture2D.h"
#include "KelvaranMaster/Input/KVRPlayerController.h"
#include "KelvaranMaster/Input/KVRUnassignedPlayerController.h"
#include "Support/Game/GameTestWorld.h"

#include <vector>

namespace
{
using EDir = EKVRInputDir;
using EAttack = EKVRInputAttack;

/** One icon as the canvas should record it, in reference units before scaling. */
struct FIcon
{
    float X;
    float Y;
    float U;
    float V;
};

// The atlas corners, written out from the layout of the icon sheet.
constexpr float DownRightU = 0.75f, DownRightV = 0.25f;
constexpr float LightU = 0.f, MediumU = 0.25f, HeavyU = 0.5f, SpecialU = 0.75f, ButtonV = 0.5f;
} // namespace

class FKVRHUDTest : public FGameTestWorld
{
protected:
    void SetUp() override
    {
        FGameTestWorld::SetUp();
        Atlas = NewObject<UTexture2D>();
        Canvas = NewObject<UCanvas>();
        Canvas->SizeX = 1920;
        Canvas->SizeY = 1080;
        HUD = World->SpawnActor<AKVRHUD>();
        ASSERT_NE(HUD, nullptr);
        HUD->InputDebugTexture = Atlas;
    }

    /** The first player controller, then the second whose history the HUD shows. */
    AKVRPlayerController* SpawnTwoHumans()
    {
        World->SpawnActor<AKVRPlayerController>();
        AKVRPlayerController* Second = World->SpawnActor<AKVRPlayerController>();
        Second->InputBuffer.SetNum(AKVRPlayerController::DefaultInputBufferLength);
        return Second;
    }

    const TArray<FCanvasDrawRecord>& Draw()
    {
        Canvas->Reset();
        HUD->PostRender(Canvas);
        return Canvas->GetDrawRecords();
    }

    /** Draws and compares every record with Expected, in drawing order. */
    void ExpectIcons(const std::vector<FIcon>& Expected, float Scale = 1.f)
    {
        const TArray<FCanvasDrawRecord>& Records = Draw();
        ASSERT_EQ(Records.Num(), static_cast<int32>(Expected.size()));
        const float Side = static_cast<float>(HUD->IconSize) * Scale;
        for (int32 Index = 0; Index < Records.Num(); ++Index)
        {
            const FCanvasDrawRecord& Record = Records[Index];
            const FIcon& Icon = Expected[static_cast<size_t>(Index)];
            SCOPED_TRACE(Index);
            EXPECT_EQ(Record.Kind, FCanvasDrawRecord::EKind::Texture);
            EXPECT_EQ(Record.Texture, Atlas);
            EXPECT_FLOAT_EQ(Record.X, Icon.X * Scale);
            EXPECT_FLOAT_EQ(Record.Y, Icon.Y * Scale);
            EXPECT_FLOAT_EQ(Record.Width, Side);
            EXPECT_FLOAT_EQ(Record.Height, Side);
            EXPECT_FLOAT_EQ(Record.U, Icon.U);
            EXPECT_FLOAT_EQ(Record.V, Icon.V);
            EXPECT_FLOAT_EQ(Record.UL, 0.25f);
            EXPECT_FLOAT_EQ(Record.VL, 0.25f);
            EXPECT_EQ(Record.Tint, FLinearColor::White);
            EXPECT_EQ(Record.BlendMode, BLEND_Translucent);
        }
    }

    UTexture2D* Atlas = nullptr;
    UCanvas* Canvas = nullptr;
    AKVRHUD* HUD = nullptr;
};

TEST_F(FKVRHUDTest, TheNewestEntriesStandOldestLeftWithButtonsStackedLightLowest)
{
    AKVRPlayerController* Human = SpawnTwoHumans();
    TArray<FKVRInput>& History = Human->InputBuffer;
    // The three newest entries; everything older is empty and draws nothing.
    History[29] = {EDir::KVRID_DownRight, EAttack::KVRIA_LightHeavy, 1.0};
    History[30] = {EDir::KVRID_None, EAttack::KVRIA_Special, 2.0};
    History[31] = {EDir::KVRID_None, EAttack::KVRIA_LightMediumSpecial, 3.0};
    // Defaults: 32 slots 55 apart from X = (1920 - 32 * 55) / 2 = 80, directions at 720.
    const float Step = 55.f;
    const float X29 = 80.f + 29.f * Step, X30 = 80.f + 30.f * Step, X31 = 80.f + 31.f * Step;
    ExpectIcons({
        {X29, 720.f, DownRightU, DownRightV},
        {X29, 720.f - Step, LightU, ButtonV},
        {X29, 720.f - 2.f * Step, HeavyU, ButtonV},
        {X30, 720.f, SpecialU, ButtonV},
        {X31, 720.f, LightU, ButtonV},
        {X31, 720.f - Step, MediumU, ButtonV},
        {X31, 720.f - 2.f * Step, SpecialU, ButtonV},
    });
}

TEST_F(FKVRHUDTest, EveryDirectionHasItsOwnArrowAndNamedInputsDrawNoButton)
{
    AKVRPlayerController* Human = SpawnTwoHumans();
    HUD->InputsToDisplay = 8;
    // The arrows of the atlas, Right to Down-right counter-clockwise.
    const FIcon Arrows[] = {{0, 0, 0.5f, 0.25f}, {0, 0, 0.25f, 0.25f}, {0, 0, 0.f, 0.25f},
                            {0, 0, 0.75f, 0.f},  {0, 0, 0.5f, 0.f},    {0, 0, 0.25f, 0.f},
                            {0, 0, 0.f, 0.f},    {0, 0, 0.75f, 0.25f}};
    const EAttack Named[] = {EAttack::KVRIA_A,    EAttack::KVRIA_AA,       EAttack::KVRIA_Transform,
                             EAttack::KVRIA_EX,   EAttack::KVRIA_Super,    EAttack::KVRIA_Ultra,
                             EAttack::KVRIA_None, EAttack::KVRIA_Transform};
    std::vector<FIcon> Expected;
    // StartX = (1920 - 8 * 55) / 2 = 740; the 8 newest are entries 24 to 31.
    for (int32 Slot = 0; Slot < 8; ++Slot)
    {
        Human->InputBuffer[24 + Slot] = {static_cast<EDir>(Slot + 1), Named[Slot], 0.0};
        Expected.push_back({740.f + 55.f * static_cast<float>(Slot), 720.f, Arrows[Slot].U, Arrows[Slot].V});
    }
    ExpectIcons(Expected);
}

TEST_F(FKVRHUDTest, TheLayoutIsFixedAtBindingAndScaledToTheCanvasWidth)
{
    AKVRPlayerController* Human = SpawnTwoHumans();
    HUD->InputsToDisplay = 10;
    HUD->YOffset = 20;
    Canvas->SizeX = 1280;
    Human->InputBuffer[22] = {EDir::KVRID_Up, EAttack::KVRIA_None, 0.0};
    Human->InputBuffer[31] = {EDir::KVRID_Down, EAttack::KVRIA_Heavy, 0.0};
    const float Scale = 1280.f / 1920.f;
    // StartX = (1920 - 550) / 2 = 685; the 10 newest start at entry 22; the row lies at 740.
    const std::vector<FIcon> Row = {{685.f, 740.f, 0.f, 0.25f},
                                    {685.f + 9.f * 55.f, 740.f, 0.f, 0.f},
                                    {685.f + 9.f * 55.f, 740.f - 55.f, HeavyU, ButtonV}};
    ExpectIcons(Row, Scale);
    EXPECT_EQ(HUD->FirstIndex, 22);
    EXPECT_FLOAT_EQ(HUD->StartX, 685.f);
    EXPECT_FLOAT_EQ(HUD->BaseY, 740.f);
    // Later changes of the canvas or the fields leave the bound layout alone.
    Canvas->SizeX = 1920;
    HUD->YOffset = 0;
    ExpectIcons(Row, Scale);
}

TEST_F(FKVRHUDTest, TheDefaultRowEndsAtTwoThirdsOfItsReferenceWidthOnA1280Canvas)
{
    AKVRPlayerController* Human = SpawnTwoHumans();
    Canvas->SizeX = 1280;
    Human->InputBuffer[31] = {EDir::KVRID_Right, EAttack::KVRIA_None, 0.0};
    const TArray<FCanvasDrawRecord>& Records = Draw();
    ASSERT_EQ(Records.Num(), 1);
    // The right end: 80 + 31 * 55 + 50 = 1835 reference units, about 1223 pixels.
    EXPECT_NEAR(Records[0].X + Records[0].Width, 1835.f * 1280.f / 1920.f, 1e-3f);
    EXPECT_NEAR(Records[0].X + Records[0].Width, 1223.f, 1.f);
}

TEST_F(FKVRHUDTest, SlotsBeforeTheStartOfTheHistoryStayEmpty)
{
    AKVRPlayerController* Human = SpawnTwoHumans();
    HUD->InputsToDisplay = 40;
    for (FKVRInput& Entry : Human->InputBuffer)
    {
        Entry.Direction = EDir::KVRID_Down;
    }
    const TArray<FCanvasDrawRecord>& Records = Draw();
    ASSERT_EQ(Records.Num(), 32);
    // StartX = (1920 - 40 * 55) / 2 = -140; slots 0 to 7 fall before the history, so the first icon is
    // slot 8.
    EXPECT_FLOAT_EQ(Records[0].X, -140.f + 8.f * 55.f);
    EXPECT_EQ(HUD->FirstIndex, -8);
}

TEST_F(FKVRHUDTest, AHistoryThatShrinksAfterBindingIsNeverReadPastItsEnd)
{
    AKVRPlayerController* Human = SpawnTwoHumans();
    for (FKVRInput& Entry : Human->InputBuffer)
    {
        Entry.Direction = EDir::KVRID_Left;
    }
    ASSERT_EQ(Draw().Num(), 32);
    Human->InputBuffer.SetNum(20);
    // Slots 0 to 19 still read the entries that exist; the rest stay empty.
    EXPECT_EQ(Draw().Num(), 20);
}

TEST_F(FKVRHUDTest, NothingIsDrawnWithoutAHumanControllerAtIndexOneOrWithoutTheAtlas)
{
    World->SpawnActor<AKVRPlayerController>();
    EXPECT_EQ(Draw().Num(), 0);
    EXPECT_FALSE(HUD->InputController.IsValid());

    // Training: the second controller of the world is an idle one.
    AKVRUnassignedPlayerController* Idle = World->SpawnActor<AKVRUnassignedPlayerController>();
    AKVRPlayerController* Human = World->SpawnActor<AKVRPlayerController>();
    Human->InputBuffer.SetNum(32);
    Human->InputBuffer[31].Direction = EDir::KVRID_Up;
    EXPECT_EQ(Draw().Num(), 0);
    EXPECT_FALSE(HUD->InputController.IsValid());

    // Once the idle controller is gone the human one stands at index 1 and is bound.
    Idle->Destroy();
    EXPECT_EQ(Draw().Num(), 1);
    EXPECT_EQ(HUD->InputController.Get(), Human);

    HUD->InputDebugTexture = nullptr;
    EXPECT_EQ(Draw().Num(), 0);
    HUD->InputDebugTexture = Atlas;
    HUD->InputsToDisplay = 0;
    EXPECT_EQ(Draw().Num(), 0);
}

TEST_F(FKVRHUDTest, TheHUDBindsAgainWhenItsControllerIsDestroyed)
{
    AKVRPlayerController* Human = SpawnTwoHumans();
    Human->InputBuffer[31].Direction = EDir::KVRID_Up;
    ASSERT_EQ(Draw().Num(), 1);
    Human->Destroy();
    EXPECT_EQ(Draw().Num(), 0);
    AKVRPlayerController* Next = World->SpawnActor<AKVRPlayerController>();
    Next->InputBuffer.SetNum(32);
    Next->InputBuffer[30].Direction = EDir::KVRID_Down;
    Next->InputBuffer[31].Direction = EDir::KVRID_Down;
    EXPECT_EQ(Draw().Num(), 2);
    EXPECT_EQ(HUD->InputController.Get(), Next);
}
