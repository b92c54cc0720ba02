// The demo fighters can hurt each other: every form builds its hurtboxes on its mesh, and every attack's
// hitbox reaches an opponent standing (or floating, for air attacks) just outside push-apart range.
#include "Animation/AnimSequence.h"
#include "Animation/SkeletalMeshComponent.h"
#include "Engine/Components/CapsuleComponent.h"
#include "Engine/GameFramework/Controller.h"
#include "Fighters/DemoFighter.h"
#include "KelvaranMaster/Animation/KVRAnimNotify_Hitbox.h"
#include "KelvaranMaster/Animation/KVRSkeletalMeshComponent.h"
#include "KelvaranMaster/Animation/KvRAnimNotify_AttackProperties.h"
#include "KelvaranMaster/Combat/KVRHitbox.h"
#include "KelvaranMaster/Combat/KVRHitbox_Grab.h"
#include "KelvaranMaster/KVRMovementComponent.h"
#include "KelvaranMaster/KVRPawn.h"
#include "MoveNetworkRuntime/MNNode.h"
#include "MoveNetworkRuntime/MoveNetwork.h"
#include "Support/Game/GameTestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
/** How far beyond touching capsules the opponent stands: closer than a walk-up, farther than push-apart. */
constexpr float CloseRangeGap = 5.f;
/** The height of the attacker's feet when air attacks are tried, the victim floating beside it or standing.
 */
constexpr float AirHeight = 120.f;
// Used only against a victim on the floor, when the try at AirHeight against a floating one has
// missed.
constexpr float JumpInHeight = 60.f;

/** The plain hurtboxes attached to a fighter's mesh. */
std::vector<const UKVRHurtbox*> HurtboxesOf(const AKVRPawn& Fighter)
{
    // The order of the attached children is kept, because the tests pair the result by index with
    // the list the boxes were built from.
    std::vector<const UKVRHurtbox*> Found;
    for (USceneComponent* Child : Fighter.SkeletalMesh->GetAttachChildren())
    {
        // The class is compared exactly, not with Cast, so a box of a class derived from
        // UKVRHurtbox is left out of the count. The exact match also makes the static_cast below
        // valid.
        if (Child && Child->GetClass() == UKVRHurtbox::StaticClass())
        {
            Found.push_back(static_cast<const UKVRHurtbox*>(Child));
        }
    }
    return Found;
}

// The two demo classes each hold their own Hurtboxes, so both are tried in turn. The result points
// into the fighter and lives no longer than it does; a pawn of another class gives null, which the
// caller must check.
const TArray<FDemoHurtbox>* HurtboxListOf(const AKVRPawn& Fighter)
{
    if (const ADemoFighter* Normal = Cast<ADemoFighter>(&Fighter))
    {
        return &Normal->Hurtboxes;
    }
    if (const ADemoFighterTransformed* Transformed = Cast<ADemoFighterTransformed>(&Fighter))
    {
        return &Transformed->Hurtboxes;
    }
    return nullptr;
}

/** The hitbox notifies of a sequence, in order. */
std::vector<std::pair<const FAnimNotifyEvent*, const UKVRAnimNotify_Hitbox*>>
HitboxesOf(const UAnimSequence& Sequence)
{
    std::vector<std::pair<const FAnimNotifyEvent*, const UKVRAnimNotify_Hitbox*>> Found;
    for (const FAnimNotifyEvent& Event : Sequence.Notifies)
    {
        // Cast gives null for an event with no state class, so plain notifies drop out here. The
        // pointers kept point into Sequence.Notifies, which must not change while the result is in
        // use.
        if (const UKVRAnimNotify_Hitbox* Hitbox = Cast<UKVRAnimNotify_Hitbox>(Event.NotifyStateClass))
        {
            Found.emplace_back(&Event, Hitbox);
        }
    }
    return Found;
}

// Only the state class of an event is looked at, so NotifyType has to be a notify state; classes
// derived from it count too.
template <typename NotifyType>
bool Holds(const UAnimSequence& Sequence)
{
    for (const FAnimNotifyEvent& Event : Sequence.Notifies)
    {
        if (Cast<NotifyType>(Event.NotifyStateClass))
        {
            return true;
        }
    }
    return false;
}

// The same filter as HitboxesOf, stopping at the first match: true exactly when that list would
// not be empty.
bool HasHitbox(const UAnimSequence& Sequence)
{
    for (const FAnimNotifyEvent& Event : Sequence.Notifies)
    {
        if (Cast<UKVRAnimNotify_Hitbox>(Event.NotifyStateClass))
        {
            return true;
        }
    }
    return false;
}

// The scaled radius, since Place works out world distances with it.
float Radius(const AKVRPawn& Fighter)
{
    return Fighter.Capsule->GetScaledCapsuleRadius();
}

// The parameter is the pair of fighter names, first and second player. Each test gets a new match,
// so damage or state from one test can't leak into another.
class FDemoAttackContentTest : public ::testing::TestWithParam<std::pair<const char*, const char*>>
{
protected:
    void SetUp() override
    {
        FDemoMatch::FChoice Choice;
        Choice.Fighter1 = GetParam().first;
        Choice.Fighter2 = GetParam().second;
        Match = std::make_unique<FDemoMatch>(Choice);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use P1
        // and P2 without checking that the match started.
        ASSERT_TRUE(Match->IsStarted());
        for (AKVRPawn* Fighter : {Match->P1, Match->P2})
        {
            // No controller drives them: the test plays the moves itself.
            if (AController* Controller = Fighter->GetController())
            {
                Controller->UnPossess();
            }
        }
        Match->RunFrames(2);
    }

    /** Puts both fighters CloseRangeGap apart (the attacker on its own side), idle, their feet at the heights
     *  given (0 on the floor). */
    void Place(AKVRPawn& Attacker, AKVRPawn& Victim, float AttackerHeight, float VictimHeight)
    {
        // The first player stands on the negative X side, the second on the positive, whichever of
        // them attacks.
        const float Sign = &Attacker == Match->P1 ? -1.f : 1.f;
        // With radii of 30 and 40, Half is (30 + 40 + 5) * 0.5 = 37.5: the fighters stand at -37.5
        // and 37.5, 75 apart, which is 5 more than touching.
        const float Half = (Radius(Attacker) + Radius(Victim) + CloseRangeGap) * 0.5f;
        for (AKVRPawn* Fighter : {&Attacker, &Victim})
        {
            // Many attacks are tried in one match, so the state here and the speeds below must be
            // reset or the previous attack would carry over into the next.
            Fighter->SetPawnState(EKVRPawnState::KVRPS_Idle, false);
            const float X = Fighter == &Attacker ? Sign * Half : -Sign * Half;
            const float Height = Fighter == &Attacker ? AttackerHeight : VictimHeight;
            // The actor's location is the middle of its capsule, so the half height is added to
            // put the feet at Height. A half height of 90 and a Height of 120 give a Z of 210.
            const float Z = Fighter->Capsule->GetScaledCapsuleHalfHeight() + Height;
            Fighter->SetActorLocation(FVector(X, 0.f, Z));
            UKVRMovementComponent* Movement = Fighter->MovementComponent;
            Movement->XSpeed = 0.f;
            Movement->YSpeed = 0.f;
            Movement->bOnGround = Height <= 0.f;
        }
    }

    /** Whether a box of the attacker touched the victim while Sequence played on it; airborne fighters are
     *  held at their heights. */
    bool Reaches(AKVRPawn& Attacker, AKVRPawn& Victim, UAnimSequence& Sequence, float AttackerHeight,
                 float VictimHeight)
    {
        Place(Attacker, Victim, AttackerHeight, VictimHeight);
        const bool bAir = AttackerHeight > 0.f;
        Match->RunFrames(1);
        if (!Attacker.PlayAnim(&Sequence, false, -1.f, 0.f, 0.f, false, true))
        {
            ADD_FAILURE() << "the attack does not play";
            return false;
        }
        // Read after the settling frame and the start of the attack, so the fighters are held
        // where they are by then.
        const FVector AirStart[2] = {Attacker.GetActorLocation(), Victim.GetActorLocation()};
        // At 60 frames a second, a sequence of 0.51 seconds gives 30.6, cut to 30; the two extra
        // frames cover that loss and a box that touches right at the end.
        const int32 Frames = static_cast<int32>(Sequence.SequenceLength * 60.f) + 2;
        for (int32 Frame = 0; Frame < Frames; ++Frame)
        {
            if (bAir)
            {
                // Held at its height; an attack that travels still travels forward.
                Attacker.SetActorLocation(FVector(Attacker.GetActorLocation().X, 0.f, AirStart[0].Z));
                // Without this, falling speed would build up from frame to frame although the
                // height is put back.
                Attacker.MovementComponent->YSpeed = 0.f;
                if (VictimHeight > 0.f)
                {
                    // Unlike the attacker, the victim is put back on X as well, so being pushed
                    // can't change the distance. A standing victim is left to the game.
                    Victim.SetActorLocation(AirStart[1]);
                    Victim.MovementComponent->YSpeed = 0.f;
                }
            }
            Match->RunFrames(1);
            // Gathered again after each frame, so that a box which appears partway through the
            // attack is seen.
            TArray<UKVRHitbox*> Boxes;
            Attacker.GetComponents(Boxes);
            for (const UKVRHitbox* Box : Boxes)
            {
                // A touch counts only if the first overlap the box recorded is with the victim.
                if (IsValid(Box) && Box->bHasOverlap && Box->FirstOverlap.OtherActor == &Victim)
                {
                    // The attack may still be playing at this point; the next call to Reaches
                    // starts with Place, which puts both fighters back to idle.
                    return true;
                }
            }
        }
        return false;
    }

    std::unique_ptr<FDemoMatch> Match;
};
} // namespace

TEST_P(FDemoAttackContentTest, EveryFormBuildsTheHurtboxesItsClassLists)
{
    for (AKVRPawn* Fighter :
         {Match->P1, Match->P2, Match->P1->Transformed.Get(), Match->P2->Transformed.Get()})
    {
        ASSERT_NE(Fighter, nullptr);
        SCOPED_TRACE(*Fighter->GetClass()->GetName());
        const TArray<FDemoHurtbox>* Listed = HurtboxListOf(*Fighter);
        ASSERT_NE(Listed, nullptr) << "the demo fighter class is not a demo fighter";
        const std::vector<const UKVRHurtbox*> Built = HurtboxesOf(*Fighter);
        // Must be fatal: the loop below indexes the list with the number of boxes built.
        ASSERT_EQ(Built.size(), static_cast<size_t>(Listed->Num()));
        EXPECT_GE(Built.size(), 5u) << "head, chest, hips and both legs at least";
        for (size_t Index = 0; Index < Built.size(); ++Index)
        {
            const FDemoHurtbox& Entry = (*Listed)[static_cast<int32>(Index)];
            // Boxes and entries are paired by index, so they must be attached in the order listed.
            // Sizes are read unscaled, so the scale of the mesh doesn't matter.
            EXPECT_EQ(Built[Index]->GetAttachSocketName(), Entry.BoneSocket);
            EXPECT_EQ(Built[Index]->GetUnscaledCapsuleRadius(), Entry.Radius);
            EXPECT_EQ(Built[Index]->GetUnscaledCapsuleHalfHeight(), Entry.HalfHeight);
            // A box can carry the listed name even if the mesh has no such socket, so the name is
            // also looked up on the mesh.
            EXPECT_TRUE(Fighter->SkeletalMesh->DoesSocketExist(Entry.BoneSocket))
                << *Entry.BoneSocket.ToString();
        }
    }
}

TEST_P(FDemoAttackContentTest, AHurtboxEntryWithoutABoneOrASizeBuildsNothing)
{
    AKVRPawn& Fighter = *Match->P1;
    const size_t Before = HurtboxesOf(Fighter).size();
    TArray<FDemoHurtbox> Entries;
    // The first three entries each break one rule: no bone name, a zero radius, a negative half
    // height. Only the fourth is complete.
    Entries.Add(FDemoHurtbox{FName(), 10.f, 10.f});
    Entries.Add(FDemoHurtbox{FName("head"), 0.f, 10.f});
    Entries.Add(FDemoHurtbox{FName("head"), 10.f, -1.f});
    Entries.Add(FDemoHurtbox{FName("head"), 12.f, 16.f});
    AddDemoHurtboxes(Fighter, Entries);
    const std::vector<const UKVRHurtbox*> After = HurtboxesOf(Fighter);
    ASSERT_EQ(After.size(), Before + 1);
    // The new box is attached last. Its radius of 12 tells it from the rejected entries, which
    // have 10 or 0.
    EXPECT_EQ(After.back()->GetUnscaledCapsuleRadius(), 12.f);
}

TEST_P(FDemoAttackContentTest, StrongerButtonsHitLaterAndHarderThrowsGrabAndSupersArmour)
{
    for (AKVRPawn* Fighter : {Match->P1, Match->P2})
    {
        SCOPED_TRACE(*Fighter->GetClass()->GetName());
        // The standing normal of each strength: when its first box comes out, and what all of its boxes deal.
        const EKVRInputAttack Strengths[] = {EKVRInputAttack::KVRIA_Light, EKVRInputAttack::KVRIA_Medium,
                                             EKVRInputAttack::KVRIA_Heavy};
        float Startup[3] = {};
        int32 Damage[3] = {};
        int32 StrongestNormal = 0;
        int32 WeakestSuper = INT32_MAX;
        for (UMNNode* Node : Fighter->MoveNetwork->AllNodes)
        {
            const UMNNode_Move* Move = Cast<UMNNode_Move>(Node);
            const UAnimSequence* Sequence = Move ? Cast<UAnimSequence>(Move->Move.Animation) : nullptr;
            if (!Sequence)
            {
                continue;
            }
            SCOPED_TRACE(*Node->GetName());
            const auto Boxes = HitboxesOf(*Sequence);
            int32 Total = 0;
            for (const auto& [Event, Box] : Boxes)
            {
                // An attack with several boxes counts with their sum: three boxes of 20 make 60.
                Total += Box->Damage;
            }
            const FKVRMove& Data = Move->Move;
            if (Data.MoveType == EKVRMoveType::KVRMT_Throw)
            {
                // Must be fatal, as the checks below read the first box.
                ASSERT_EQ(Boxes.size(), 1u);
                EXPECT_EQ(Boxes[0].second->HitboxType.Get(), UKVRHitbox_Grab::StaticClass());
                EXPECT_NE(Boxes[0].second->Launch, EKVRLaunchType::KVRLT_None)
                    << "a held victim must be let go";
                EXPECT_TRUE(Holds<UKvRAnimNotify_GrabType>(*Sequence));
                EXPECT_TRUE(Fighter->SkeletalMesh->DoesSocketExist(Boxes[0].second->GrabSocket));
            }
            if (Data.MoveType == EKVRMoveType::KVRMT_Super || Data.MoveType == EKVRMoveType::KVRMT_Ultra)
            {
                EXPECT_TRUE(Holds<UKvRAnimNotify_SuperArmor>(*Sequence));
                WeakestSuper = FMath::Min(WeakestSuper, Total);
            }
            if (Data.MoveType != EKVRMoveType::KVRMT_Normal)
            {
                continue;
            }
            // Every normal counts here, also those in the air or with a direction, while the table
            // below takes only standing ones without a direction.
            StrongestNormal = FMath::Max(StrongestNormal, Total);
            for (int32 Index = 0; Index < 3; ++Index)
            {
                if (Data.Attack == Strengths[Index] && Data.Direction == EKVRMoveDir::KVRMD_None &&
                    !Data.bAir && !Data.bCantStartSeries && !Boxes.empty())
                {
                    Startup[Index] = Boxes[0].first->GetTriggerTime();
                    Damage[Index] = Total;
                }
            }
        }
        // Each strength is compared with the one below it. A medium or heavy that was not found
        // stays at zero and fails here.
        for (int32 Index = 1; Index < 3; ++Index)
        {
            EXPECT_GT(Startup[Index], Startup[Index - 1]);
            EXPECT_GT(Damage[Index], Damage[Index - 1]);
        }
        // The loop above can't notice a missing light attack, whose zeros are easily beaten; this
        // check does.
        EXPECT_GT(Damage[0], 0);
        EXPECT_GT(WeakestSuper, StrongestNormal);
    }
}

TEST_P(FDemoAttackContentTest, EveryAttackOfBothSidesReachesAnOpponentAtCloseRange)
{
    int32 Attacks = 0;
    for (AKVRPawn* Attacker : {Match->P1, Match->P2})
    {
        AKVRPawn* Victim = Attacker == Match->P1 ? Match->P2 : Match->P1;
        ASSERT_TRUE(Attacker->MoveNetwork);
        for (UMNNode* Node : Attacker->MoveNetwork->AllNodes)
        {
            const UMNNode_Move* Move = Cast<UMNNode_Move>(Node);
            UAnimSequence* Sequence = Move ? Cast<UAnimSequence>(Move->Move.Animation) : nullptr;
            // Moves without a hitbox have nothing to reach with and are not counted.
            if (!Sequence || !HasHitbox(*Sequence))
            {
                continue;
            }
            ++Attacks;
            // An air attack reaches an opponent beside it in the air or, jumping in, one standing below.
            const bool bReaches = Move->Move.bAir
                                      ? Reaches(*Attacker, *Victim, *Sequence, AirHeight, AirHeight) ||
                                            Reaches(*Attacker, *Victim, *Sequence, JumpInHeight, 0.f)
                                      : Reaches(*Attacker, *Victim, *Sequence, 0.f, 0.f);
            // Not fatal, so one run names every attack that misses.
            EXPECT_TRUE(bReaches) << *Attacker->GetClass()->GetName() << " " << *Node->GetName() << " misses";
        }
    }
    // Guards against passing because the loop found few or no attacks; the count covers both
    // fighters together.
    EXPECT_GT(Attacks, 30);
}

// Both orders are run, so each fighter attacks from either side. The names come out as
// KaelAgainstVesko and VeskoAgainstKael, since GoogleTest accepts only letters, digits and
// underscores there.
INSTANTIATE_TEST_SUITE_P(DemoFighters, FDemoAttackContentTest,
                         ::testing::Values(std::make_pair("Kael", "Vesko"), std::make_pair("Vesko", "Kael")),
                         [](const auto& Info)
                         { return std::string(Info.param.first) + "Against" + Info.param.second; });
