// The demo fighters' transformed forms are fighters of their own: their own move network with a move the
// normal form lacks and the shared moves hitting harder, and their own animations, the transformation's
// among them. Every transformation bursts.
#include "Animation/AnimSequence.h"
#include "Assets/AssetLoader.h"
#include "KelvaranMaster/Animation/KVRAnimNotify_Hitbox.h"
#include "KelvaranMaster/KVRPawn_Transformed.h"
#include "MoveNetworkRuntime/MNNode.h"
#include "MoveNetworkRuntime/MoveNetwork.h"
#include "Support/Content/TempContent.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// One row of the parameter table. Fighter names both the folder and the normal class in it; Form
// names the transformed class, its move network and its animation folder.
struct FForm
{
    const char* Fighter;
    const char* Form;
    /** The move only the transformed form has. */
    const char* OwnMove;
};

// Each row runs all the tests of this suite once, with its form's name as the suffix.
const FForm Forms[] = {
    {"Kael", "KaelTransformed", "SolarFlare"},
    {"Vesko", "VeskoTransformed", "HaloNova"},
};

/** The slots whose clips show the form's power: they must be the form's own. */
const char* const OwnSlots[] = {"Idle", "Charge_Ground", "Charge_Air", "Transformation",
                                "Transformation_Cinematic"};

// Searches the nodes by name and passes over those that are not moves. Null means that the network
// has no such move, which the tests use to prove a move absent as well as present.
const UMNNode_Move* FindMove(const UMoveNetwork& Network, const char* Name)
{
    for (const UMNNode* Node : Network.AllNodes)
    {
        const UMNNode_Move* Move = Cast<UMNNode_Move>(Node);
        if (Move && Move->GetName() == FString(Name))
        {
            return Move;
        }
    }
    return nullptr;
}

/** The damage of the first hitbox of a move's animation, or -1 without one. */
int32 FirstHitDamage(const UMNNode_Move& Move)
{
    const UAnimSequence* Sequence = Cast<UAnimSequence>(Move.Move.Animation);
    if (!Sequence)
    {
        return -1;
    }
    for (const FAnimNotifyEvent& Event : Sequence->Notifies)
    {
        if (const UKVRAnimNotify_Hitbox* Hitbox = Cast<UKVRAnimNotify_Hitbox>(Event.NotifyStateClass))
        {
            // First means first in the notify list. Trigger times are not compared, and further
            // hitboxes of the move are ignored.
            return Hitbox->Damage;
        }
    }
    return -1;
}

// One hitbox window with bBurst set is enough. An asset that is not a sequence gives false, just
// like a sequence without such a window.
bool HasBurstHit(const UAnimationAsset* Asset)
{
    const UAnimSequence* Sequence = Cast<UAnimSequence>(Asset);
    if (!Sequence)
    {
        return false;
    }
    for (const FAnimNotifyEvent& Event : Sequence->Notifies)
    {
        const UKVRAnimNotify_Hitbox* Hitbox = Cast<UKVRAnimNotify_Hitbox>(Event.NotifyStateClass);
        if (Hitbox && Hitbox->bBurst)
        {
            return true;
        }
    }
    return false;
}

// Looks up the slot's index by name and reads the pawn's member through the pointer at the same
// index of KVRAnimationSlots. The two tables must therefore keep the same order. An unknown name
// gives null.
const UAnimationAsset* SlotOf(const AKVRPawn& Fighter, const std::string& Slot)
{
    for (int32 Index = 0; Index < AKVRPawn::NumAnimationSlots; ++Index)
    {
        if (Slot == AKVRPawn::AnimationSlotNames[Index])
        {
            return Fighter.*KVRAnimationSlots[Index];
        }
    }
    return nullptr;
}

// Returns the default object of a fighter class, so the tests read its values without spawning
// anything. "Kael" and "KaelTransformed" give
// /Game/Fighters/Kael/KaelTransformed.KaelTransformed_C. The result is null if the class does not
// load, and it is shared by the whole class, so it must not be changed.
AKVRPawn* LoadDefaults(const std::string& Fighter, const std::string& Asset, UClass* Base)
{
    UClass* Class = FContentLoader::Get().LoadClass(
        Base, FString(("/Game/Fighters/" + Fighter + "/" + Asset + "." + Asset + "_C").c_str()));
    return Class ? Class->GetDefaultObject<AKVRPawn>() : nullptr;
}

class FDemoTransformedFormsTest : public ::testing::TestWithParam<FForm>
{
protected:
    void SetUp() override
    {
        FContentLoader::Get().ClearErrors();
        Normal = LoadDefaults(GetParam().Fighter, GetParam().Fighter, AKVRPawn::StaticClass());
        Transformed = LoadDefaults(GetParam().Fighter, GetParam().Form, AKVRPawn_Transformed::StaticClass());
        ASSERT_TRUE(Normal && Transformed) << *DescribeLoadErrors();
        // Kept apart from the line above, because it dereferences the two pointers checked there.
        ASSERT_TRUE(Normal->MoveNetwork && Transformed->MoveNetwork) << *DescribeLoadErrors();
    }
    void TearDown() override { FContentLoader::Get().ClearErrors(); }

    FProjectContentRoot ContentRoot;
    AKVRPawn* Normal = nullptr;
    AKVRPawn* Transformed = nullptr;
};
} // namespace

TEST_P(FDemoTransformedFormsTest, TheFormHasItsOwnNetworkWithAMoveOfItsOwnAndHarderHits)
{
    const UMoveNetwork& Own = *Transformed->MoveNetwork;
    const UMoveNetwork& Shared = *Normal->MoveNetwork;
    EXPECT_NE(&Own, &Shared);
    EXPECT_EQ(FString(DemoMoveNetworkPath(GetParam().Form).c_str()), Own.GetOutermost()->GetName());
    ASSERT_NE(FindMove(Own, GetParam().OwnMove), nullptr);
    EXPECT_EQ(FindMove(Shared, GetParam().OwnMove), nullptr);
    // The list holds non-const pointers; the const_cast only serves the lookup and nothing is
    // written.
    EXPECT_TRUE(Own.RootNodes.Contains(const_cast<UMNNode_Move*>(FindMove(Own, GetParam().OwnMove))));
    int32 Compared = 0;
    // Walks the normal form's moves, so each of them needs a counterpart, while moves that only
    // the transformed form has are not visited.
    for (const UMNNode* Node : Shared.AllNodes)
    {
        const UMNNode_Move* Move = Cast<UMNNode_Move>(Node);
        if (!Move)
        {
            continue;
        }
        const UMNNode_Move* Counterpart = FindMove(Own, Move->GetName().ToStdString().c_str());
        ASSERT_NE(Counterpart, nullptr) << *Move->GetName() << " is missing from the transformed form";
        EXPECT_NE(Counterpart->Move.Animation, Move->Move.Animation) << *Move->GetName();
        const int32 Before = FirstHitDamage(*Move);
        // A move without a hitbox gives -1 and a harmless one 0, so neither is compared. A move
        // that deals 40 needs at least 41 in the transformed form.
        if (Before > 0)
        {
            EXPECT_GT(FirstHitDamage(*Counterpart), Before) << *Move->GetName();
            ++Compared;
        }
    }
    // At least 11 moves must have been compared, so the loop cannot pass by skipping nearly
    // everything.
    EXPECT_GT(Compared, 10);
}

TEST_P(FDemoTransformedFormsTest, TheFormPlaysItsOwnTransformationClipsAndHoldsADetransform)
{
    const std::string Directory = std::string("/Game/Fighters/Common/Animations/") + GetParam().Form + "/";
    for (const char* Slot : OwnSlots)
    {
        const UAnimationAsset* Own = SlotOf(*Transformed, Slot);
        const UAnimationAsset* Shared = SlotOf(*Normal, Slot);
        // Both must be set, or a missing clip would pass as different from the other.
        ASSERT_TRUE(Own && Shared) << Slot;
        EXPECT_NE(Own, Shared) << Slot;
        // For the form KaelTransformed the slot Idle must come from
        // /Game/Fighters/Common/Animations/KaelTransformed/Idle.
        EXPECT_EQ(Own->GetOutermost()->GetName().ToStdString(), Directory + Slot);
    }
    const AKVRPawn_Transformed* Form = Cast<AKVRPawn_Transformed>(Transformed);
    ASSERT_NE(Form->Detransform, nullptr);
    EXPECT_EQ(Form->Detransform->GetOutermost()->GetName().ToStdString(), Directory + "Detransform");
}

TEST_P(FDemoTransformedFormsTest, EveryTransformationBursts)
{
    for (const AKVRPawn* Fighter : {Normal, Transformed})
    {
        EXPECT_TRUE(HasBurstHit(Fighter->Transformation)) << *Fighter->GetName();
        EXPECT_TRUE(HasBurstHit(Fighter->Transformation_Cinematic)) << *Fighter->GetName();
        // The counter-check: an ordinary clip must not count as a burst.
        EXPECT_FALSE(HasBurstHit(Fighter->Idle)) << *Fighter->GetName();
    }
}

INSTANTIATE_TEST_SUITE_P(DemoForms, FDemoTransformedFormsTest, ::testing::ValuesIn(Forms),
                         [](const ::testing::TestParamInfo<FForm>& Info)
                         { return std::string(Info.param.Form); });
