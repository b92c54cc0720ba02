// UKVRArcadeLadder: the difficulty curve, the ladder's position, its game instance and the random draw of a
// hand with scripted random numbers.
#include "KelvaranMaster/Match/KVRArcadeLadder.h"
#include "Core/Math/MathUtility.h"
#include "CoreUObject/UObject/UnrealType.h"
#include "KelvaranMaster/Match/KVRGameInstance.h"
#include "Support/Game/GameTestWorld.h"

#include <gtest/gtest.h>

/** A ladder whose candidates the test sets. */
class UKVRTestArcadeLadder : public UKVRArcadeLadder
{
    UCLASS_BODY(UKVRTestArcadeLadder, UKVRArcadeLadder)

    FOpponentList Candidates;
    // Overrides the native body of the event, so Initialize fills Opponents with whatever the test
    // put into Candidates.
    FOpponentList GetPossibleOpponents_Implementation() override { return Candidates; }
};
IMPLEMENT_CLASS(UKVRTestArcadeLadder, "/Script/GameTests") {}

/** A ladder that keeps the native candidates. */
class UKVRPlainTestArcadeLadder : public UKVRArcadeLadder
{
    // Adds nothing to its parent. It exists because NewObject returns null for UKVRArcadeLadder
    // itself, so a concrete subclass is needed to reach the parent's own GetPossibleOpponents.
    UCLASS_BODY(UKVRPlainTestArcadeLadder, UKVRArcadeLadder)
};
IMPLEMENT_CLASS(UKVRPlainTestArcadeLadder, "/Script/GameTests") {}

/** Distinct fighter classes to fill decks with. */
#define KVR_LADDER_TEST_FIGHTER(Name)                                                                        \
    class Name : public AKVRTestFighter                                                                      \
    {                                                                                                        \
        UCLASS_BODY(Name, AKVRTestFighter)                                                                   \
        explicit Name(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}             \
    };                                                                                                       \
    IMPLEMENT_CLASS(Name, "/Script/GameTests") {}
// Decks hold classes, not objects, so each entry must be a class of its own for the tests to tell
// which one was drawn and in what order.
KVR_LADDER_TEST_FIGHTER(AKVRLadderFighterA)
KVR_LADDER_TEST_FIGHTER(AKVRLadderFighterB)
KVR_LADDER_TEST_FIGHTER(AKVRLadderFighterC)
KVR_LADDER_TEST_FIGHTER(AKVRLadderRival)
KVR_LADDER_TEST_FIGHTER(AKVRLadderBoss)
KVR_LADDER_TEST_FIGHTER(AKVRLadderMecha)
#undef KVR_LADDER_TEST_FIGHTER

namespace
{
using FList = UKVRArcadeLadder::FOpponentList;

// Keeps order, duplicates and null entries as given; the deck cases below rely on all three.
FList List(std::initializer_list<UClass*> Classes)
{
    FList Result;
    for (UClass* Class : Classes)
    {
        Result.Add(Class);
    }
    return Result;
}
} // namespace

class FArcadeLadderTest : public ::testing::Test
{
protected:
    void SetUp() override { Ladder = NewObject<UKVRTestArcadeLadder>(); }

    // Classes are looked up once the registry is complete, never during static initialisation.
    UClass* const A = AKVRLadderFighterA::StaticClass();
    UClass* const B = AKVRLadderFighterB::StaticClass();
    UClass* const C = AKVRLadderFighterC::StaticClass();
    UClass* const Rival = AKVRLadderRival::StaticClass();
    UClass* const Boss = AKVRLadderBoss::StaticClass();
    UClass* const Mecha = AKVRLadderMecha::StaticClass();
    void TearDown() override
    {
        // Scripted random numbers are global state. Clearing them here, which also happens after a
        // failed ASSERT, keeps them from reaching the next test.
        FMath::ClearScriptedFRand();
        Ladder->MarkPendingKill();
    }

    UKVRTestArcadeLadder* Ladder = nullptr;
};

TEST_F(FArcadeLadderTest, DifficultyRisesFromBaseToMaxAcrossTheLadderAndOnPastIt)
{
    Ladder->BaseDifficulty = 0.2f;
    Ladder->MaxDifficulty = 1.f;
    Ladder->Candidates = List({A, B, C, A, B, C, A, B});
    Ladder->Initialize();
    ASSERT_EQ(Ladder->Opponents.Num(), 8);
    // Seven equal steps of 0.8 / 7 between the first match and the eighth.
    const float Expected[] = {0.2f,       0.3142857f, 0.4285714f, 0.5428571f,
                              0.6571429f, 0.7714286f, 0.8857143f, 1.f};
    EXPECT_TRUE(Ladder->IsFirstMatch());
    for (int32 Index = 0; Index < 8; ++Index)
    {
        SCOPED_TRACE(Index);
        EXPECT_EQ(Ladder->ArcadeIndex, Index);
        EXPECT_NEAR(Ladder->CurrentDifficulty(), Expected[Index], 1e-6f);
        EXPECT_EQ(Ladder->CurrentOpponent(), Ladder->Candidates[Index]);
        EXPECT_FALSE(Ladder->IsArcadeComplete());
        EXPECT_EQ(Ladder->IsFirstMatch(), Index == 0);
        Ladder->MoveToNextOpponent();
    }
    // Eight moves leave ArcadeIndex at 8, equal to the number of opponents: the ladder is complete
    // and there is no opponent to return.
    EXPECT_TRUE(Ladder->IsArcadeComplete());
    EXPECT_EQ(Ladder->CurrentOpponent(), nullptr);
    // The difficulty is not held at the maximum: one step past the last match it is 0.2 + 8 * 0.8
    // / 7, about 1.114.
    EXPECT_NEAR(Ladder->CurrentDifficulty(), 1.f + 0.8f / 7.f, 1e-6f);
    // An index below the list must give null as well, just like one past its end.
    Ladder->ArcadeIndex = -1;
    EXPECT_EQ(Ladder->CurrentOpponent(), nullptr);
}

TEST_F(FArcadeLadderTest, ALadderOfFewerThanTwoPlaysAtMaxAndTheNativeCandidatesAreNone)
{
    Ladder->BaseDifficulty = 0.2f;
    Ladder->MaxDifficulty = 0.9f;
    // With one opponent the number of steps, Num - 1, is zero and cannot be divided by, so the
    // maximum is used whatever the index.
    Ladder->Candidates = List({A});
    Ladder->Initialize();
    EXPECT_FLOAT_EQ(Ladder->CurrentDifficulty(), 0.9f);
    Ladder->MoveToNextOpponent();
    EXPECT_FLOAT_EQ(Ladder->CurrentDifficulty(), 0.9f);
    EXPECT_TRUE(Ladder->IsArcadeComplete());

    // The native candidates empty the ladder; the position stays where content left it.
    EXPECT_EQ(NewObject<UKVRArcadeLadder>(), nullptr);
    // Opponents and index are set by hand first, to show what Initialize replaces and what it
    // leaves alone.
    UKVRArcadeLadder* Plain = NewObject<UKVRPlainTestArcadeLadder>();
    Plain->Opponents = List({A, B});
    Plain->ArcadeIndex = 1;
    Plain->Initialize();
    EXPECT_TRUE(Plain->Opponents.IsEmpty());
    EXPECT_EQ(Plain->ArcadeIndex, 1);
    // An empty list takes the same path as a list of one.
    EXPECT_FLOAT_EQ(Plain->CurrentDifficulty(), Plain->MaxDifficulty);
    // TearDown releases only the fixture's own ladder, so this one is released here.
    Plain->MarkPendingKill();
}

TEST_F(FArcadeLadderTest, DrawHandTakesTheSpecialsOutDrawsFromTheRestAndAppendsTheSpecials)
{
    struct FCase
    {
        const char* Name;
        FList Deck;
        int32 Count;
        // Values handed out by the random function in this order. A pick multiplies its value by
        // one less than the number of classes left and rounds down.
        std::vector<float> Draws;
        FList Hand;
        // One less than the number of classes left when the whole deck is dealt, since the last
        // class costs no draw; otherwise one for each class picked.
        int64 DrawsUsed;
    };
    const FCase Cases[] = {
        // Deck without specials: A B C. First pick from {0, 1}: 0.9 * 2 -> 1 (B); then from {0} with one
        // draw (A); the last class needs no draw.
        {"two bosses side by side",
         List({A, Boss, Boss, B, C}),
         3,
         {0.9f, 0.99f},
         List({B, A, C, Rival, Boss, Mecha}),
         2},
        {"lowest draws", List({A, B, C}), 3, {0.f, 0.f}, List({A, B, C, Rival, Boss, Mecha}), 2},
        // 0.6 * 2 = 1.2 -> index 1.
        {"fewer than the deck", List({Mecha, A, B, C, Rival}), 1, {0.6f}, List({B, Rival, Boss, Mecha}), 1},
        {"a draw of exactly 1 stays inside", List({A, B, C}), 1, {1.f}, List({B, Rival, Boss, Mecha}), 1},
        {"more than the deck", List({A, B}), 5, {0.7f}, List({A, B, Rival, Boss, Mecha}), 1},
        {"empty deck", List({}), 3, {}, List({Rival, Boss, Mecha}), 0},
        {"count zero", List({A, B, C}), 0, {}, List({Rival, Boss, Mecha}), 0},
        {"negative count", List({A, B, C}), -2, {}, List({Rival, Boss, Mecha}), 0},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // Also starts the draw count anew, which is why each case can expect its own number rather
        // than a running total.
        FMath::SetScriptedFRand(Case.Draws);
        const FList Deck = Case.Deck;
        // With the draw of exactly 1, three classes are left and 1 * 2 = 2 would point at C, but
        // the index is held at 1 and B is dealt. In the oversized case 0.7 * 1 rounds down to 0,
        // so A comes first and B follows without a draw.
        EXPECT_EQ(Ladder->DrawHand(Deck, Case.Count, Rival, Boss, Mecha), Case.Hand);
        EXPECT_EQ(FMath::GetFRandDrawCount(), Case.DrawsUsed);
        // The specials are taken out of a copy; the caller's deck keeps its entries and their
        // order.
        EXPECT_EQ(Deck, Case.Deck);
    }
}

// The null Boss is compared like a real class, so both null entries leave the deck. From A and B
// the draw 0 picks A, B follows without a draw, and the null still takes Boss's place in the hand.
TEST_F(FArcadeLadderTest, ANullSpecialTakesNullEntriesOutAndIsStillAppended)
{
    FMath::SetScriptedFRand({0.f});
    EXPECT_EQ(Ladder->DrawHand(List({nullptr, A, nullptr, B}), 4, Rival, nullptr, Mecha),
              List({A, B, Rival, nullptr, Mecha}));
}

TEST_F(FArcadeLadderTest, TheLadderFindsTheGameInstanceOfItsWorldOnly)
{
    // The fixture's ladder was created without an outer and so belongs to no world.
    EXPECT_EQ(Ladder->GetGameInstance(), nullptr);
    UKVRGameInstance* Instance = NewObject<UKVRGameInstance>();
    UWorld* World = UWorld::CreateWorld(Instance, FName("LadderWorld"));
    // The game instance is passed as this ladder's outer, unlike the fixture's ladder.
    UKVRArcadeLadder* Kept = NewObject<UKVRTestArcadeLadder>(Instance);
    // Content keeps the ladder in the game instance's reflected field.
    const FObjectProperty* Field = CastField<FObjectProperty>(
        UKVRGameInstance::StaticClass()->FindPropertyByName(FName("ArcadeLadder")));
    // CastField gives null for a missing field and for one of another kind, and Field is used
    // right below.
    ASSERT_NE(Field, nullptr);
    EXPECT_TRUE(Field->HasAnyPropertyFlags(CPF_Edit));
    // The field is typed to the base class, so it accepts a ladder of a derived class such as
    // Kept.
    EXPECT_EQ(Field->GetPropertyClass(), UKVRArcadeLadder::StaticClass());
    Instance->ArcadeLadder = Kept;
    EXPECT_EQ(Kept->GetGameInstance(), Instance);
    World->EndWorld();
    Kept->MarkPendingKill();
    Instance->MarkPendingKill();
}
