// The frame tick's walk over the move buffer: fresh entries offered newest first, used ones removed, stale
// ones dropped, and a move search that changes the buffer while it is walked.
#include "KelvaranMaster/KVRMoveBuffer.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// All ages are measured back from this one fixed clock, so no test depends on real time. Near 1030
// a single-precision float moves in steps of about 0.00012, so an age such as 0.2000001 can be
// told apart from 0.2 only in double.
constexpr double Now = 1030.0;

// Takes an age rather than a timestamp: Entry(M, 0.05) is stamped 1029.95. A larger age means an
// older press, and the tests list entries in buffer order, front first.
FKVRInputMove Entry(EKVRInputAttack Attack, double Age)
{
    FKVRInputMove Input;
    Input.Attack = Attack;
    Input.Time = Now - Age;
    return Input;
}

// Reduces the buffer to its attacks in order, so one EXPECT_EQ checks both which entries survived
// and where they stand.
std::vector<EKVRInputAttack> AttacksOf(const TArray<FKVRInputMove>& Buffer)
{
    std::vector<EKVRInputAttack> Attacks;
    for (const FKVRInputMove& Input : Buffer)
    {
        Attacks.push_back(Input.Attack);
    }
    return Attacks;
}

constexpr EKVRInputAttack L = EKVRInputAttack::KVRIA_Light;
constexpr EKVRInputAttack M = EKVRInputAttack::KVRIA_Medium;
constexpr EKVRInputAttack H = EKVRInputAttack::KVRIA_Heavy;
constexpr EKVRInputAttack S = EKVRInputAttack::KVRIA_Special;
} // namespace

TEST(KVRMoveBufferTest, AUsedEntryGoesAndTheNextIsOfferedInTheSameWalk)
{
    TArray<FKVRInputMove> Buffer = {Entry(L, 0.0), Entry(M, 0.05), Entry(H, 0.1)};
    std::vector<EKVRInputAttack> Offered;
    KVRMoveBuffer::OfferFreshEntries(Buffer, Now,
                                     [&Offered](const FKVRInputMove& Input)
                                     {
                                         Offered.push_back(Input.Attack);
                                         // Returning true tells the walk that the entry was used.
                                         // L is removed from index 0 and M slides into its place,
                                         // so the walk must look at index 0 again; stepping on to
                                         // index 1 would skip M and offer H.
                                         return Input.Attack == L;
                                     });
    EXPECT_EQ(Offered, (std::vector<EKVRInputAttack>{L, M, H}));
    EXPECT_EQ(AttacksOf(Buffer), (std::vector<EKVRInputAttack>{M, H}));
}

TEST(KVRMoveBufferTest, TheFirstStaleEntryEndsTheWalkAndGoesWithEverythingOlder)
{
    // M is just past the age limit, while the 0.19 of the next test is still within it. H is only
    // 0.1 old but stands behind M, so it must go too: the cut is made by position, not by each
    // entry's own age.
    TArray<FKVRInputMove> Buffer = {Entry(L, 0.0), Entry(M, 0.2000001), Entry(H, 0.1), Entry(S, 0.6)};
    std::vector<EKVRInputAttack> Offered;
    KVRMoveBuffer::OfferFreshEntries(Buffer, Now,
                                     [&Offered](const FKVRInputMove& Input)
                                     {
                                         Offered.push_back(Input.Attack);
                                         return false;
                                     });
    // M is missing here because a stale entry is dropped without being offered.
    EXPECT_EQ(Offered, (std::vector<EKVRInputAttack>{L}));
    EXPECT_EQ(AttacksOf(Buffer), (std::vector<EKVRInputAttack>{L}));
}

// Entries that are fresh but unused stay for a later walk. This covers the case where no cut
// position is found, which must not be taken for a cut at either end.
TEST(KVRMoveBufferTest, WithoutAStaleEntryNothingIsDropped)
{
    TArray<FKVRInputMove> Buffer = {Entry(L, 0.0), Entry(M, 0.19)};
    KVRMoveBuffer::OfferFreshEntries(Buffer, Now, [](const FKVRInputMove&) { return false; });
    EXPECT_EQ(AttacksOf(Buffer), (std::vector<EKVRInputAttack>{L, M}));
}

TEST(KVRMoveBufferTest, ASearchThatEmptiesTheBufferEndsTheWalk)
{
    TArray<FKVRInputMove> Buffer = {Entry(L, 0.0), Entry(M, 0.05), Entry(H, 0.1)};
    int32 Offers = 0;
    KVRMoveBuffer::OfferFreshEntries(Buffer, Now,
                                     [&Buffer, &Offers](const FKVRInputMove&)
                                     {
                                         ++Offers;
                                         Buffer.Reset();
                                         // Reports a use although the buffer is already empty, so
                                         // the walk has to check what is left before it removes
                                         // anything or reads the next entry.
                                         return true;
                                     });
    EXPECT_EQ(Offers, 1);
    EXPECT_TRUE(Buffer.IsEmpty());
}

TEST(KVRMoveBufferTest, ASearchThatAddsEntriesStillLosesTheEntryItUsed)
{
    TArray<FKVRInputMove> Buffer = {Entry(L, 0.0), Entry(M, 0.05)};
    std::vector<EKVRInputAttack> Offered;
    KVRMoveBuffer::OfferFreshEntries(Buffer, Now,
                                     [&Buffer, &Offered](const FKVRInputMove& Input)
                                     {
                                         Offered.push_back(Input.Attack);
                                         if (Input.Attack != L)
                                         {
                                             return false;
                                         }
                                         // A new input arrives in front while the light press is used.
                                         Buffer.Insert(Entry(S, 0.0), 0);
                                         // The buffer is now S, L, M, with the used L moved from
                                         // index 0 to 1. Removing by the old index would lose the
                                         // new S and keep L.
                                         return true;
                                     });
    EXPECT_EQ(AttacksOf(Buffer), (std::vector<EKVRInputAttack>{S, M}));
    // S is kept but not offered in this walk, since it landed in front of the position the walk
    // had reached.
    EXPECT_EQ(Offered, (std::vector<EKVRInputAttack>{L, M}))
        << "the walk goes on with the entry that took the used one's place";
}

TEST(KVRMoveBufferTest, ASearchThatKeepsAddingWhatItUsesStillEnds)
{
    TArray<FKVRInputMove> Buffer = {Entry(L, 0.0), Entry(M, 0.05), Entry(H, 0.1)};
    int32 Offers = 0;
    KVRMoveBuffer::OfferFreshEntries(Buffer, Now,
                                     [&Buffer, &Offers](const FKVRInputMove& Input)
                                     {
                                         ++Offers;
                                         // Each use takes one entry out and this puts one back, so
                                         // the buffer never runs empty. The added ages are 0.01,
                                         // 0.02 and 0.03, all fresh, so staleness cannot end the
                                         // walk either; only a limit on the number of offers can.
                                         Buffer.Add(Entry(Input.Attack, 0.01 * Offers));
                                         return true;
                                     });
    EXPECT_EQ(Offers, 3) << "no more offers than the buffer held when the walk began";
}

TEST(KVRMoveBufferTest, ASearchThatRemovesEntriesBehindTheWalkIsTolerated)
{
    TArray<FKVRInputMove> Buffer = {Entry(L, 0.0), Entry(M, 0.05), Entry(H, 0.1), Entry(S, 0.15)};
    std::vector<EKVRInputAttack> Offered;
    KVRMoveBuffer::OfferFreshEntries(Buffer, Now,
                                     [&Buffer, &Offered](const FKVRInputMove& Input)
                                     {
                                         Offered.push_back(Input.Attack);
                                         if (Input.Attack == M)
                                         {
                                             // Everything before the medium press goes, and it is used.
                                             Buffer.RemoveAt(0);
                                             // With L gone the buffer is M, H, S and M has moved
                                             // from index 1 to 0. Removing at the old index would
                                             // take H instead, and going on from there after M is
                                             // removed would skip H.
                                             return true;
                                         }
                                         return false;
                                     });
    EXPECT_EQ(Offered, (std::vector<EKVRInputAttack>{L, M, H, S}));
    EXPECT_EQ(AttacksOf(Buffer), (std::vector<EKVRInputAttack>{H, S}));
}

// One row of the table below: a press and whether it must count as a push block.
struct FPushBlockCase
{
    EKVRInputAttack Attack;
    bool bPushBlocks;
};

// Light, medium and heavy count only in combination, and adding special rules the press out:
// LightMedium is true but LightMediumSpecial is false. Counting the three basic attacks alone
// would therefore not be enough.
TEST(KVRMoveBufferTest, TwoOrThreeOfLightMediumAndHeavyPushBlock)
{
    const FPushBlockCase Cases[] = {
        {EKVRInputAttack::KVRIA_None, false},
        {EKVRInputAttack::KVRIA_Light, false},
        {EKVRInputAttack::KVRIA_Medium, false},
        {EKVRInputAttack::KVRIA_LightMedium, true},
        {EKVRInputAttack::KVRIA_Heavy, false},
        {EKVRInputAttack::KVRIA_LightHeavy, true},
        {EKVRInputAttack::KVRIA_MediumHeavy, true},
        {EKVRInputAttack::KVRIA_LightMediumHeavy, true},
        {EKVRInputAttack::KVRIA_Special, false},
        {EKVRInputAttack::KVRIA_LightSpecial, false},
        {EKVRInputAttack::KVRIA_LightMediumSpecial, false},
        {EKVRInputAttack::KVRIA_AA, false},
    };
    for (const FPushBlockCase& Case : Cases)
    {
        // EXPECT_EQ does not stop the loop, so every row is checked even after a failure, and the
        // number printed with it tells which attack failed.
        EXPECT_EQ(KVRMoveBuffer::IsPushBlockPress(Case.Attack), Case.bPushBlocks)
            << static_cast<int>(Case.Attack);
    }
}
