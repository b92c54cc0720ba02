// The move and input vocabulary: defaults, button sets, facing conversion and binding semantics.
#include "MoveNetworkRuntime/KVRMove.h"
#include "MoveNetworkRuntime/KVRPlayerBindings.h"

#include <gtest/gtest.h>

// Pins down the values that moves and player bindings are built from. The tests check a move's
// defaults, the names and order under which the types are registered, the union of button sets,
// the turning of directions by facing, and what copying and moving bindings leave behind. Each
// test makes its own values and shares no state with the others.
TEST(KVRMove, DefaultMoveIsZeroButForTheLandingBuffer)
{
    const FKVRMove Move;
    EXPECT_TRUE(Move.bAllowLandingBuffer);
    FKVRMove Zero;
    Zero.bAllowLandingBuffer = true;
    EXPECT_EQ(Move, Zero);
    EXPECT_EQ(Move.MoveType, EKVRMoveType::KVRMT_Normal);
    EXPECT_EQ(Move.Attack, EKVRInputAttack::KVRIA_None);
    EXPECT_EQ(Move.RequiredBars, 0);
    EXPECT_EQ(Move.Animation, nullptr);
    EXPECT_TRUE(Move.BlockActorTag.IsNone());
    EXPECT_TRUE(Move.AllowedNextMoves.IsEmpty());
}

TEST(KVRMove, VocabularyIsRegisteredByNameWithoutTypeLetter)
{
    EXPECT_EQ(FKVRMove::StaticStruct()->GetPathName(), FString("/Script/MoveNetworkRuntime.KVRMove"));
    EXPECT_EQ(FKVRPlayerBindings::StaticStruct()->GetPathName(),
              FString("/Script/MoveNetworkRuntime.KVRPlayerBindings"));
    EXPECT_EQ(FKVRMoveCancels::StaticStruct()->GetName(), FString("KVRMoveCancels"));
    // Looking up by value gives the name with its enum in front. The lookups by name below accept
    // both forms, the short one and the full one.
    EXPECT_EQ(StaticEnum<EKVRInputAttack>()->GetNameByValue(3), FName("EKVRInputAttack::KVRIA_LightMedium"));
    EXPECT_EQ(StaticEnum<EKVRInputAttack>()->GetValueByName("KVRIA_Ultra"), 21);
    // The seven are Normal, Special, EX, Super, Ultra, Throw and Flight, so no closing maximum
    // entry is counted.
    EXPECT_EQ(StaticEnum<EKVRMoveType>()->NumEnums(), 7);
    EXPECT_EQ(StaticEnum<EKVRInputNeighbor>()->GetValueByName("EKVRInputNeighbor::KVRIN_Mirror"), 3);
    const TArray<FProperty*> Fields = FKVRMove::StaticStruct()->GetAllProperties();
    // Stops the test on a different count, since index 17 is read below. First and last name
    // together pin the order of registration.
    ASSERT_EQ(Fields.Num(), 18);
    EXPECT_EQ(Fields[0]->GetFName(), FName("bJumpCancel"));
    EXPECT_EQ(Fields[17]->GetFName(), FName("AllowedNextMoves"));
}

TEST(KVRMove, ButtonSetsCombineByUnion)
{
    using E = EKVRInputAttack;
    EXPECT_EQ(CombineAttacks(CombineAttacks(E::KVRIA_Light, E::KVRIA_Medium),
                             CombineAttacks(E::KVRIA_Heavy, E::KVRIA_Special)),
              E::KVRIA_LightMediumHeavySpecial);
    // 0 to 15 are all the sets of four buttons, so the loops try all 256 pairs. For example 5 and
    // 3 give 7: the shared bit stays set once, where adding would give 8.
    for (int32 A = 0; A <= 15; ++A)
    {
        for (int32 B = 0; B <= 15; ++B)
        {
            const uint8 Combined = static_cast<uint8>(CombineAttacks(static_cast<E>(A), static_cast<E>(B)));
            EXPECT_EQ(Combined, A | B);
            // A union of button sets stays a button set and cannot run into the higher values,
            // such as 21 for Ultra.
            EXPECT_LE(Combined, 15);
        }
    }
    EXPECT_TRUE(HasAttackButton(E::KVRIA_MediumHeavy, E::KVRIA_Heavy));
    EXPECT_FALSE(HasAttackButton(E::KVRIA_MediumHeavy, E::KVRIA_Light));
}

TEST(KVRMove, FacingLeftMirrorsTheHorizontal)
{
    struct FCase
    {
        EKVRMoveDir Move;
        EKVRInputDir FacingRight;
        EKVRInputDir FacingLeft;
    };
    const FCase Cases[] = {
        {EKVRMoveDir::KVRMD_None, EKVRInputDir::KVRID_None, EKVRInputDir::KVRID_None},
        {EKVRMoveDir::KVRMD_Forward, EKVRInputDir::KVRID_Right, EKVRInputDir::KVRID_Left},
        {EKVRMoveDir::KVRMD_UpForward, EKVRInputDir::KVRID_UpRight, EKVRInputDir::KVRID_UpLeft},
        {EKVRMoveDir::KVRMD_Up, EKVRInputDir::KVRID_Up, EKVRInputDir::KVRID_Up},
        {EKVRMoveDir::KVRMD_UpBack, EKVRInputDir::KVRID_UpLeft, EKVRInputDir::KVRID_UpRight},
        {EKVRMoveDir::KVRMD_Back, EKVRInputDir::KVRID_Left, EKVRInputDir::KVRID_Right},
        {EKVRMoveDir::KVRMD_DownBack, EKVRInputDir::KVRID_DownLeft, EKVRInputDir::KVRID_DownRight},
        {EKVRMoveDir::KVRMD_Down, EKVRInputDir::KVRID_Down, EKVRInputDir::KVRID_Down},
        {EKVRMoveDir::KVRMD_DownForward, EKVRInputDir::KVRID_DownRight, EKVRInputDir::KVRID_DownLeft},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(MoveDirToInputDir(Case.Move, true), Case.FacingRight) << static_cast<int>(Case.Move);
        EXPECT_EQ(MoveDirToInputDir(Case.Move, false), Case.FacingLeft) << static_cast<int>(Case.Move);
        // The way back is checked facing left, where left and right swap. Back becomes Right, and
        // Right must become Back again.
        EXPECT_EQ(InputDirToMoveDir(Case.FacingLeft, false), Case.Move) << static_cast<int>(Case.Move);
    }
    // A number outside the table's directions must give no direction.
    EXPECT_EQ(MoveDirToInputDir(static_cast<EKVRMoveDir>(9), true), EKVRInputDir::KVRID_None);
}

TEST(KVRPlayerBindings, CopyKeepsTheSourceAndMoveEmptiesIt)
{
    FKVRPlayerBindings Source;
    Source.Directions.Add(EKVRInputDir::KVRID_Up, EKeys::W);
    Source.Directions.Add(EKVRInputDir::KVRID_Down, EKeys::S);
    Source.Attacks.Add(EKVRInputAttack::KVRIA_Light, EKeys::J);

    // Taken before the move below, so it still records what Source held once Source is empty.
    const FKVRPlayerBindings Copy(Source);
    EXPECT_EQ(Copy, Source);
    EXPECT_EQ(Source.Directions.Num(), 2);

    FKVRPlayerBindings Target;
    // Target starts with an entry that Source lacks. If the move merged instead of replacing,
    // Heavy would remain and the comparison with Copy would fail.
    Target.Attacks.Add(EKVRInputAttack::KVRIA_Heavy, EKeys::L);
    Target = std::move(Source);
    EXPECT_TRUE(Source.Directions.IsEmpty());
    EXPECT_TRUE(Source.Attacks.IsEmpty());
    EXPECT_EQ(Target, Copy) << "the target holds exactly the source's former entries";

    // Alias is Target itself, so the next line moves an object onto itself. An assignment that
    // cleared its target or emptied its source without checking for this would lose the entries.
    FKVRPlayerBindings& Alias = Target;
    Target = std::move(Alias);
    EXPECT_EQ(Target, Copy) << "self-assignment does nothing";
}
