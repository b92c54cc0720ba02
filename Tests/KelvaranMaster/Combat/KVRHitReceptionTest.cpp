// AKVRPawn hit reception: the block tables on the ground and in the air, the CPU's blocks, chip damage and
// the chip kill, counters, armour, the reaction by strength, height and the attacker's footing, launches of
// floored victims, damage, statistics and the camera shake.
#include "KelvaranMaster/Input/KVRAIController.h"
#include "KelvaranMaster/Input/KVRFighterInputs.h"
#include "KelvaranMaster/KVRMovementComponent.h"
#include "KelvaranMaster/Match/KVRCamera.h"
#include "KelvaranMaster/Match/KVRCameraArmShaker.h"
#include "KelvaranMaster/Match/KVRGameMode.h"
#include "MoveNetworkRuntime/MNNode.h"
#include "Support/Game/HitFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using EState = EKVRPawnState;
using EDir = EKVRMoveDir;
using EHeight = EKVRHitHeight;
using EAttack = EKVRInputAttack;
using ELaunch = EKVRLaunchType;
} // namespace

class FHitReceptionTest : public FHitTest
{
protected:
    void SetUp() override
    {
        FHitTest::SetUp();
        Listener = NewObject<UKVRHitListener>();
        Listener->Watch(*Victim);
    }

    UAnimationAsset* VictimSlot(const char* Name) const { return Name ? Slot(*Victim, Name) : nullptr; }

    UKVRHitListener* Listener = nullptr;
};

struct FGroundBlockCase
{
    const char* Label;
    EState State;
    EHeight Height;
    bool bOverhead;
    EDir Held;
    /** The block animation, or null when the hit is not blocked. */
    const char* BlockAnimation;
    EState BlockState;
};

TEST_F(FHitReceptionTest, GroundBlocksFollowStateHeightOverheadAndHeldDirection)
{
    const FGroundBlockCase Cases[] = {
        {"standing block keeps a mid", EState::KVRPS_Block, EHeight::KVRHH_Mid, false, EDir::KVRMD_Forward,
         "St_Block", EState::KVRPS_Block},
        {"standing block keeps a high", EState::KVRPS_Block, EHeight::KVRHH_High, true, EDir::KVRMD_Up,
         "St_Block", EState::KVRPS_Block},
        {"standing block crouches to a low", EState::KVRPS_Block, EHeight::KVRHH_Low, false,
         EDir::KVRMD_DownForward, "Cr_Block", EState::KVRPS_CrouchBlock},
        {"standing block misses a low", EState::KVRPS_Block, EHeight::KVRHH_Low, false, EDir::KVRMD_Back,
         nullptr, EState::KVRPS_Stun},
        {"crouch block misses an overhead held low", EState::KVRPS_CrouchBlock, EHeight::KVRHH_Mid, true,
         EDir::KVRMD_DownBack, nullptr, EState::KVRPS_Stun},
        {"crouch block stands for an overhead", EState::KVRPS_CrouchBlock, EHeight::KVRHH_High, true,
         EDir::KVRMD_Forward, "St_Block", EState::KVRPS_Block},
        {"crouch block keeps any non-overhead", EState::KVRPS_CrouchBlock, EHeight::KVRHH_High, false,
         EDir::KVRMD_Up, "Cr_Block", EState::KVRPS_CrouchBlock},
        {"down-back misses an overhead", EState::KVRPS_Idle, EHeight::KVRHH_Mid, true, EDir::KVRMD_DownBack,
         nullptr, EState::KVRPS_Stun},
        {"down-back blocks a low", EState::KVRPS_Idle, EHeight::KVRHH_Low, false, EDir::KVRMD_DownBack,
         "Cr_Block", EState::KVRPS_CrouchBlock},
        {"down-back blocks a high", EState::KVRPS_Crouch, EHeight::KVRHH_High, false, EDir::KVRMD_DownBack,
         "Cr_Block", EState::KVRPS_CrouchBlock},
        {"back misses a low", EState::KVRPS_Idle, EHeight::KVRHH_Low, false, EDir::KVRMD_Back, nullptr,
         EState::KVRPS_Stun},
        {"back blocks a mid", EState::KVRPS_Idle, EHeight::KVRHH_Mid, false, EDir::KVRMD_Back, "St_Block",
         EState::KVRPS_Block},
        {"up-back blocks an overhead high", EState::KVRPS_Idle, EHeight::KVRHH_High, true, EDir::KVRMD_UpBack,
         "St_Block", EState::KVRPS_Block},
        {"down does not block", EState::KVRPS_Crouch, EHeight::KVRHH_Low, false, EDir::KVRMD_Down, nullptr,
         EState::KVRPS_Stun},
        {"forward does not block", EState::KVRPS_Idle, EHeight::KVRHH_Mid, false, EDir::KVRMD_Forward,
         nullptr, EState::KVRPS_Stun},
    };
    GiveVictimHuman();
    for (const FGroundBlockCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Label);
        Victim->PawnState = Case.State;
        Victim->CurrentAnimation = nullptr;
        Victim->Health = 500000;
        Hold(Case.Held);
        const int32 BlocksBefore = Listener->BlockCount;
        FReceivedHit Hit;
        Hit.Height = Case.Height;
        Hit.bOverhead = Case.bOverhead;
        const bool bLanded = Receive(Hit);
        EXPECT_EQ(Listener->BlockCount, BlocksBefore + 1) << "raised for every hit considered for a block";
        EXPECT_EQ(Victim->PawnState, Case.BlockState);
        if (Case.BlockAnimation)
        {
            EXPECT_FALSE(bLanded);
            EXPECT_EQ(Victim->CurrentAnimation, VictimSlot(Case.BlockAnimation));
            EXPECT_EQ(Victim->Health, 500000 - Hit.ChipDamage);
        }
        else
        {
            EXPECT_TRUE(bLanded);
            EXPECT_EQ(Victim->Health, 500000 - Hit.Damage);
        }
    }
}

TEST_F(FHitReceptionTest, InTheAirAnyBackDirectionBlocksEveryHeightAndABlockKeepsBlocking)
{
    struct FAirCase
    {
        const char* Label;
        EState State;
        EHeight Height;
        bool bOverhead;
        EDir Held;
        bool bBlocked;
    };
    const FAirCase Cases[] = {
        {"down-back against an overhead low", EState::KVRPS_Jump, EHeight::KVRHH_Low, true,
         EDir::KVRMD_DownBack, true},
        {"up-back against a low", EState::KVRPS_Jump, EHeight::KVRHH_Low, false, EDir::KVRMD_UpBack, true},
        {"back against a high", EState::KVRPS_Idle, EHeight::KVRHH_High, false, EDir::KVRMD_Back, true},
        {"already blocking, holding forward", EState::KVRPS_Block, EHeight::KVRHH_Low, true,
         EDir::KVRMD_Forward, true},
        {"down", EState::KVRPS_Jump, EHeight::KVRHH_Mid, false, EDir::KVRMD_Down, false},
        {"forward", EState::KVRPS_Jump, EHeight::KVRHH_Mid, false, EDir::KVRMD_Forward, false},
    };
    GiveVictimHuman();
    Lift(*Victim, 200.f);
    for (const FAirCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Label);
        Victim->PawnState = Case.State;
        Victim->MovementComponent->bOnGround = false;
        Hold(Case.Held);
        FReceivedHit Hit;
        Hit.Height = Case.Height;
        Hit.bOverhead = Case.bOverhead;
        EXPECT_EQ(Receive(Hit), !Case.bBlocked);
        if (Case.bBlocked)
        {
            EXPECT_EQ(Victim->CurrentAnimation, VictimSlot("Air_Block"));
            EXPECT_EQ(Victim->PawnState, EState::KVRPS_Block);
        }
        else
        {
            EXPECT_EQ(Victim->CurrentAnimation, VictimSlot("Air_Hit"));
            EXPECT_EQ(Victim->PawnState, EState::KVRPS_Stun);
        }
    }
}

TEST_F(FHitReceptionTest, UnblockableHitsAndUnavailableVictimsSkipTheBlockEntirely)
{
    GiveVictimHuman();
    Hold(EDir::KVRMD_Back);
    FReceivedHit Unblockable;
    Unblockable.bUnblockable = true;
    EXPECT_TRUE(Receive(Unblockable));
    EXPECT_EQ(Listener->BlockCount, 0);
    EXPECT_EQ(Listener->HitCount, 1);

    // Now stunned, the victim is not available to block either.
    ASSERT_EQ(Victim->PawnState, EState::KVRPS_Stun);
    EXPECT_TRUE(Receive(FReceivedHit{}));
    EXPECT_EQ(Listener->BlockCount, 0);
    EXPECT_EQ(Listener->HitCount, 2);
}

TEST_F(FHitReceptionTest, BlockStunSetsTheBlockLengthAndANonPositiveOnePlaysItsNaturalLength)
{
    GiveVictimHuman();
    Hold(EDir::KVRMD_Back);
    struct FStunCase
    {
        float BlockStun;
        int32 Frames;
    };
    // The block animation is 0.5 s long: 30 frames.
    for (const FStunCase Case : {FStunCase{0.25f, 15}, FStunCase{0.f, 30}, FStunCase{-1.f, 30}})
    {
        SCOPED_TRACE(Case.BlockStun);
        Victim->PawnState = EState::KVRPS_Idle;
        FReceivedHit Hit;
        Hit.BlockStun = Case.BlockStun;
        EXPECT_FALSE(Receive(Hit));
        EXPECT_EQ(Victim->CurrentAnimation, VictimSlot("St_Block"));
        EXPECT_EQ(Victim->AnimationFramesRemaining(), Case.Frames);
    }
}

TEST_F(FHitReceptionTest, ChipDamageOfABlockAndAChipKillThatBecomesAHit)
{
    GiveVictimHuman();
    AKVRGameMode* Mode = GiveVictimGameMode();
    Hold(EDir::KVRMD_Back);
    Victim->Health = 600000;
    Victim->Regen = 700000;
    Victim->MovementComponent->YSpeed = 3.f;
    Victim->MovementComponent->bIsFacingRight = true;
    Mode->TotalDamage = 99;
    FReceivedHit Hit;
    Hit.ChipDamage = 3001;
    EXPECT_FALSE(Receive(Hit));
    EXPECT_EQ(Victim->Health, 600000 - 3001);
    EXPECT_EQ(Victim->Regen, 700000 - 1500) << "half the chip, truncated";
    EXPECT_EQ(Victim->LastDamage, 3001);
    EXPECT_EQ(Victim->MovementComponent->YSpeed, 0.f);
    EXPECT_FALSE(Victim->MovementComponent->bIsFacingRight) << "turned to the side it should face";
    EXPECT_EQ(Attacker->HitCount, 0) << "a block is no hit of the combo";
    EXPECT_EQ(Listener->HitCount, 0);
    EXPECT_EQ(Mode->TotalDamage, 3001) << "a block before any hit starts the count afresh";
    EXPECT_EQ(Mode->LastDamage, 3001);
    EXPECT_EQ(Mode->MaxDamage, 3001);
    EXPECT_FLOAT_EQ(Mode->DamageScale, 0.3f);

    // Chip damage equal to the health left breaks through as a hit.
    Victim->PawnState = EState::KVRPS_Idle;
    Victim->Health = 3001;
    EXPECT_TRUE(Receive(Hit));
    EXPECT_EQ(Victim->Health, 0);
    EXPECT_EQ(Victim->PawnState, EState::KVRPS_Stun);
    EXPECT_EQ(Victim->CurrentAnimation, VictimSlot("St_MidLight"));
    EXPECT_EQ(Listener->BlockCount, 2);
    EXPECT_EQ(Listener->HitCount, 1);
    EXPECT_EQ(Attacker->HitCount, 1);
}

TEST_F(FHitReceptionTest, TrainingDummyBlocksByItsBlockSetting)
{
    struct FDummyCase
    {
        const char* Label;
        EKVRAIAction Action;
        EKVRAIBlock Block;
        EHeight Height;
        bool bOverhead;
        const char* BlockAnimation;
    };
    const FDummyCase Cases[] = {
        {"all, low", EKVRAIAction::KVRAIA_Stand, EKVRAIBlock::KVRAIB_All, EHeight::KVRHH_Low, false,
         "Cr_Block"},
        {"all, mid", EKVRAIAction::KVRAIA_Crouch, EKVRAIBlock::KVRAIB_All, EHeight::KVRHH_Mid, false,
         "St_Block"},
        {"all, overhead low is guarded standing, so missed", EKVRAIAction::KVRAIA_Stand,
         EKVRAIBlock::KVRAIB_All, EHeight::KVRHH_Low, true, nullptr},
        {"crouch, high", EKVRAIAction::KVRAIA_Jump, EKVRAIBlock::KVRAIB_Crouch, EHeight::KVRHH_High, false,
         "Cr_Block"},
        {"crouch, overhead", EKVRAIAction::KVRAIA_Stand, EKVRAIBlock::KVRAIB_Crouch, EHeight::KVRHH_Mid, true,
         nullptr},
        {"standing, low", EKVRAIAction::KVRAIA_Forward, EKVRAIBlock::KVRAIB_Standing, EHeight::KVRHH_Low,
         false, nullptr},
        {"standing, overhead", EKVRAIAction::KVRAIA_Stand, EKVRAIBlock::KVRAIB_Standing, EHeight::KVRHH_High,
         true, "St_Block"},
        {"none", EKVRAIAction::KVRAIA_Stand, EKVRAIBlock::KVRAIB_None, EHeight::KVRHH_Mid, false, nullptr},
        {"waiting for a human never blocks", EKVRAIAction::KVRAIA_Human, EKVRAIBlock::KVRAIB_All,
         EHeight::KVRHH_Mid, false, nullptr},
    };
    AKVRAIController* CPU = GiveVictimCPU(EKVRAIAction::KVRAIA_Stand);
    for (const FDummyCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Label);
        CPU->Action = Case.Action;
        CPU->Block = Case.Block;
        Victim->PawnState = EState::KVRPS_Idle;
        FReceivedHit Hit;
        Hit.Height = Case.Height;
        Hit.bOverhead = Case.bOverhead;
        EXPECT_EQ(Receive(Hit), Case.BlockAnimation == nullptr);
        if (Case.BlockAnimation)
        {
            EXPECT_EQ(Victim->CurrentAnimation, VictimSlot(Case.BlockAnimation));
        }
    }
}

TEST_F(FHitReceptionTest, CPUBlocksWhenItsLevelScaledChanceCoversTheDraw)
{
    struct FRollCase
    {
        const char* Label;
        EKVRAIFightState FightState;
        bool bSettled;
        EHeight Height;
        bool bOverhead;
        float Lo;
        float Hi;
    };
    const FRollCase Cases[] = {
        {"defense, overhead", EKVRAIFightState::KVRAIFS_Defense, true, EHeight::KVRHH_Mid, true, 0.4f, 0.95f},
        {"defense, low", EKVRAIFightState::KVRAIFS_Defense, true, EHeight::KVRHH_Low, false, 0.5f, 0.98f},
        {"defense, high", EKVRAIFightState::KVRAIFS_Defense, true, EHeight::KVRHH_High, false, 0.7f, 0.99f},
        {"defense, turning", EKVRAIFightState::KVRAIFS_Defense, false, EHeight::KVRHH_Low, false, 0.3f, 0.9f},
        {"neutral", EKVRAIFightState::KVRAIFS_Neutral, true, EHeight::KVRHH_Mid, false, 0.15f, 0.85f},
        {"pressure, turning", EKVRAIFightState::KVRAIFS_Pressure, false, EHeight::KVRHH_Mid, true, 0.1f,
         0.6f},
    };
    AKVRAIController* CPU = GiveVictimCPU(EKVRAIAction::KVRAIA_CPU);
    UKVRMovementComponent& Movement = *Victim->MovementComponent;
    for (const FRollCase& Case : Cases)
    {
        for (const float Level : {0.f, 0.5f, 1.f})
        {
            const float Chance = Case.Lo + (Case.Hi - Case.Lo) * Level;
            for (const bool bAbove : {false, true})
            {
                SCOPED_TRACE(::testing::Message()
                             << Case.Label << ", level " << Level << (bAbove ? ", above" : ""));
                CPU->FightState = Case.FightState;
                CPU->AILevel = Level;
                Victim->PawnState = EState::KVRPS_Idle;
                Movement.bIsFacingRight =
                    Case.bSettled ? Movement.bShouldFaceRight : !Movement.bShouldFaceRight;
                const float Draw = bAbove ? std::nextafter(Chance, 2.f) : Chance;
                FScopedScriptedFRand Script({Draw});
                FReceivedHit Hit;
                Hit.Height = Case.Height;
                Hit.bOverhead = Case.bOverhead;
                const bool bLanded = Receive(Hit);
                EXPECT_EQ(bLanded, bAbove);
                if (!bLanded)
                {
                    const bool bCrouching = Case.Height == EHeight::KVRHH_Low && !Case.bOverhead;
                    EXPECT_EQ(Victim->CurrentAnimation, VictimSlot(bCrouching ? "Cr_Block" : "St_Block"));
                }
            }
        }
    }
}

struct FCounterCase
{
    EKVRCounter Counter;
    EHeight Height;
    bool bProjectile;
    bool bSuperProjectile;
    bool bCountered;
};

TEST_F(FHitReceptionTest, CounterStancesTakeTheirHitsOnly)
{
    const FCounterCase Cases[] = {
        {EKVRCounter::KVRCT_Low, EHeight::KVRHH_Low, false, false, true},
        {EKVRCounter::KVRCT_Low, EHeight::KVRHH_Mid, false, false, true},
        {EKVRCounter::KVRCT_Low, EHeight::KVRHH_High, false, false, false},
        {EKVRCounter::KVRCT_Low, EHeight::KVRHH_Low, true, false, false},
        {EKVRCounter::KVRCT_Mid, EHeight::KVRHH_Mid, false, false, true},
        {EKVRCounter::KVRCT_Mid, EHeight::KVRHH_Low, false, false, false},
        {EKVRCounter::KVRCT_High, EHeight::KVRHH_High, false, false, true},
        {EKVRCounter::KVRCT_High, EHeight::KVRHH_Mid, false, false, false},
        {EKVRCounter::KVRCT_Super, EHeight::KVRHH_Low, false, false, true},
        {EKVRCounter::KVRCT_Super, EHeight::KVRHH_High, true, false, false},
        {EKVRCounter::KVRCT_Projectile, EHeight::KVRHH_High, true, false, true},
        {EKVRCounter::KVRCT_Projectile, EHeight::KVRHH_High, true, true, false},
        {EKVRCounter::KVRCT_Projectile, EHeight::KVRHH_Mid, false, false, false},
        {EKVRCounter::KVRCT_SuperProjectile, EHeight::KVRHH_Low, true, true, true},
        {EKVRCounter::KVRCT_SuperProjectile, EHeight::KVRHH_Low, true, false, true},
        {EKVRCounter::KVRCT_SuperProjectile, EHeight::KVRHH_Low, false, false, false},
    };
    for (const FCounterCase& Case : Cases)
    {
        SCOPED_TRACE(::testing::Message()
                     << static_cast<int>(Case.Counter) << " against height " << static_cast<int>(Case.Height)
                     << (Case.bProjectile ? " projectile" : "") << (Case.bSuperProjectile ? " super" : ""));
        Victim->Counter = Case.Counter;
        Victim->PawnState = EState::KVRPS_Idle;
        Victim->Health = 500000;
        Attacker->PawnState = EState::KVRPS_Move;
        Attacker->Unfreeze();
        FReceivedHit Hit;
        Hit.Height = Case.Height;
        Hit.bProjectile = Case.bProjectile;
        Hit.bSuperProjectile = Case.bSuperProjectile;
        bool bCountered = false;
        EXPECT_TRUE(Receive(Hit, &bCountered));
        EXPECT_EQ(bCountered, Case.bCountered);
        EXPECT_EQ(Victim->Health, Case.bCountered ? 500000 : 500000 - Hit.Damage);
        EXPECT_EQ(Attacker->PawnState, Case.bCountered ? EState::KVRPS_Stun : EState::KVRPS_Move);
        EXPECT_EQ(Attacker->bFrozen, Case.bCountered);
    }
}

TEST_F(FHitReceptionTest, ACounterStunsAndFreezesTheAttackerForASecondAndReadiesTheFollowUp)
{
    AKVRCamera* Camera = GiveCamera();
    UMNNode_Move* Stance = NewObject<UMNNode_Move>();
    UMNNode_Move* FollowUp = NewObject<UMNNode_Move>();
    Stance->ChildrenNodes.Add(FollowUp);
    Victim->CurrentNode = Stance;
    Victim->Counter = EKVRCounter::KVRCT_Mid;
    bool bCountered = false;
    EXPECT_TRUE(Receive(FReceivedHit{}, &bCountered));
    EXPECT_TRUE(bCountered);
    EXPECT_EQ(Victim->ChildNode, FollowUp);
    EXPECT_EQ(Attacker->CurrentAnimation, Slot(*Attacker, "St_MidHeavy"));
    EXPECT_TRUE(Attacker->bFrozen);
    EXPECT_EQ(Attacker->HitCount, 0) << "the countering fighter takes no damage, so no hit counts";
    EXPECT_EQ(Listener->HitCount, 0);
    EXPECT_EQ(Listener->BlockCount, 1) << "the block was considered first";
    EXPECT_FALSE(Camera->GetHitShaker()->bActive);
    // The freeze is a one-second timer of the world.
    Step(59);
    EXPECT_TRUE(Attacker->bFrozen);
    Step(2);
    EXPECT_FALSE(Attacker->bFrozen);

    // An airborne attacker is knocked up instead; a stance without a move under way readies nothing.
    Victim->CurrentNode = nullptr;
    Victim->ChildNode = nullptr;
    Attacker->PawnState = EState::KVRPS_Jump;
    Lift(*Attacker, 200.f);
    EXPECT_TRUE(Receive(FReceivedHit{}, &bCountered));
    EXPECT_TRUE(bCountered);
    EXPECT_EQ(Attacker->CurrentAnimation, Slot(*Attacker, "Air_Hit"));
    EXPECT_EQ(Attacker->MovementComponent->YSpeed, 4.f);
    EXPECT_EQ(Victim->ChildNode, nullptr);

    // No counter in the air, nor against a transforming attacker.
    Attacker->Unfreeze();
    Attacker->PawnState = EState::KVRPS_Transform;
    EXPECT_TRUE(Receive(FReceivedHit{}, &bCountered));
    EXPECT_FALSE(bCountered);
    Attacker->PawnState = EState::KVRPS_Idle;
    Victim->PawnState = EState::KVRPS_Jump;
    Lift(*Victim, 200.f);
    EXPECT_TRUE(Receive(FReceivedHit{}, &bCountered));
    EXPECT_FALSE(bCountered);
}

TEST_F(FHitReceptionTest, ArmourAbsorbsTheReactionButNotTheDamage)
{
    Victim->PawnState = EState::KVRPS_Move;
    Victim->bIsPerformingMove = true;
    Victim->SuperArmor = 2;
    EXPECT_TRUE(Receive(FReceivedHit{}));
    EXPECT_EQ(Victim->SuperArmor, 1);
    EXPECT_EQ(Victim->PawnState, EState::KVRPS_Move);
    EXPECT_TRUE(Victim->bIsPerformingMove);
    EXPECT_EQ(Victim->Health, Victim->MaxHealth - 10000);
    EXPECT_EQ(Attacker->HitCount, 1);
    EXPECT_EQ(Listener->HitCount, 1);

    // Hyper armour holds any number of hits and leaves the spent super armour at 0.
    Victim->SuperArmor = 0;
    Victim->HyperArmor = 1;
    for (int32 Hit = 0; Hit < 3; ++Hit)
    {
        EXPECT_TRUE(Receive(FReceivedHit{}));
    }
    EXPECT_EQ(Victim->SuperArmor, 0);
    EXPECT_EQ(Victim->PawnState, EState::KVRPS_Move);
    Victim->HyperArmor = 0;
    EXPECT_TRUE(Receive(FReceivedHit{}));
    EXPECT_EQ(Victim->PawnState, EState::KVRPS_Stun);

    // An anti-armour hit breaks every armour and reacts.
    Victim->PawnState = EState::KVRPS_Move;
    Victim->SuperArmor = 3;
    Victim->HyperArmor = 1;
    FReceivedHit AntiArmor;
    AntiArmor.bAntiArmor = true;
    EXPECT_TRUE(Receive(AntiArmor));
    EXPECT_EQ(Victim->SuperArmor, 0);
    EXPECT_EQ(Victim->HyperArmor, 0);
    EXPECT_EQ(Victim->PawnState, EState::KVRPS_Stun);
    EXPECT_FALSE(Victim->bIsPerformingMove);
}

struct FReactionCase
{
    const char* Label;
    EState State;
    bool bAttackerAirborne;
    EAttack Attack;
    EHeight Height;
    const char* Animation;
};

TEST_F(FHitReceptionTest, GroundReactionsByStrengthHeightStanceAndTheAttackersFooting)
{
    const FReactionCase Cases[] = {
        {"light low", EState::KVRPS_Idle, false, EAttack::KVRIA_Light, EHeight::KVRHH_Low, "St_LowLight"},
        {"medium mid", EState::KVRPS_Idle, false, EAttack::KVRIA_Medium, EHeight::KVRHH_Mid, "St_MidMedium"},
        {"heavy high", EState::KVRPS_Idle, false, EAttack::KVRIA_Heavy, EHeight::KVRHH_High, "St_HighHeavy"},
        {"special reads heavy", EState::KVRPS_Idle, false, EAttack::KVRIA_Special, EHeight::KVRHH_Low,
         "St_LowHeavy"},
        {"ex reads heavy", EState::KVRPS_Idle, false, EAttack::KVRIA_EX, EHeight::KVRHH_Mid, "St_MidHeavy"},
        {"ultra reads heavy", EState::KVRPS_Idle, false, EAttack::KVRIA_Ultra, EHeight::KVRHH_High,
         "St_HighHeavy"},
        {"from the air a low reads high", EState::KVRPS_Idle, true, EAttack::KVRIA_Light, EHeight::KVRHH_Low,
         "St_HighLight"},
        {"crouching, low", EState::KVRPS_Crouch, false, EAttack::KVRIA_Medium, EHeight::KVRHH_Low,
         "Cr_LowMedium"},
        {"crouching, mid", EState::KVRPS_Crouch, false, EAttack::KVRIA_Light, EHeight::KVRHH_Mid,
         "Cr_HighLight"},
        {"crouching, low from the air", EState::KVRPS_Crouch, true, EAttack::KVRIA_Super, EHeight::KVRHH_Low,
         "Cr_HighHeavy"},
        {"a combined attack plays nothing", EState::KVRPS_Idle, false, EAttack::KVRIA_LightMedium,
         EHeight::KVRHH_Mid, nullptr},
    };
    for (const FReactionCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Label);
        Victim->PawnState = Case.State;
        Victim->CurrentAnimation = nullptr;
        Attacker->MovementComponent->bOnGround = !Case.bAttackerAirborne;
        FReceivedHit Hit;
        Hit.Attack = Case.Attack;
        Hit.Height = Case.Height;
        Hit.HitStun = 0.25f;
        EXPECT_TRUE(Receive(Hit));
        // Without a reaction of its own only the idle animation that leaving flight restarts plays.
        EXPECT_EQ(Victim->CurrentAnimation, VictimSlot(Case.Animation ? Case.Animation : "Idle"));
        EXPECT_EQ(Victim->PawnState, EState::KVRPS_Stun) << "stunned even without an animation";
        if (Case.Animation)
        {
            EXPECT_EQ(Victim->GetHitStunRemaining(), 15) << "the hit-stun sets the reaction's length";
        }
    }
}

TEST_F(FHitReceptionTest, AirHitsTakeTheLaunchSpeedAndTheAttackersFall)
{
    struct FAirHitCase
    {
        float AttackerYSpeed;
        float VictimYSpeed;
    };
    // Launch speed (1.5, 2.5): a fast-falling attacker leaves the launch speed alone, a slower one adds half
    // its own.
    for (const FAirHitCase Case :
         {FAirHitCase{-5.f, 2.5f}, FAirHitCase{-4.f, 2.5f}, FAirHitCase{2.f, 3.5f}, FAirHitCase{-2.f, 1.5f}})
    {
        SCOPED_TRACE(Case.AttackerYSpeed);
        Victim->PawnState = EState::KVRPS_Jump;
        Lift(*Victim, 300.f);
        Attacker->MovementComponent->YSpeed = Case.AttackerYSpeed;
        EXPECT_TRUE(Receive(FReceivedHit{}));
        EXPECT_EQ(Victim->CurrentAnimation, VictimSlot("Air_Hit"));
        EXPECT_EQ(Victim->PawnState, EState::KVRPS_Stun);
        EXPECT_EQ(Victim->MovementComponent->XSpeed, 1.5f);
        EXPECT_EQ(Victim->MovementComponent->YSpeed, Case.VictimYSpeed);
    }
}

TEST_F(FHitReceptionTest, FlooredVictimsBounceOrRelaunchOnTheSideTheyLieOn)
{
    struct FFlooredCase
    {
        const char* Label;
        const char* Lying;
        ELaunch Launch;
        /** The animation afterwards (null: the lying animation stays). */
        const char* Animation;
        EState State;
    };
    const FFlooredCase Cases[] = {
        {"face down, crumble", "LyingDown", ELaunch::KVRLT_Crumble, "LaunchDownFaceDown",
         EState::KVRPS_Launch},
        {"face down, up far", "FloorBounceDownMedium", ELaunch::KVRLT_UpFar, "LaunchUpFar",
         EState::KVRPS_Launch},
        {"face up, forced down", "FloorBounceUpFar", ELaunch::KVRLT_ForcedDown, "LaunchDownFaceUp",
         EState::KVRPS_Launch},
        {"face up, down face down", "LyingUp", ELaunch::KVRLT_DownFaceDown, "LaunchDownFaceUp",
         EState::KVRPS_Launch},
        {"face up, spiral", "FloorBounceUpShort", ELaunch::KVRLT_Spiral, "Spiral", EState::KVRPS_Launch},
        {"crumbling is not lying", "Crumble", ELaunch::KVRLT_UpShort, nullptr, EState::KVRPS_Floored},
        {"face up, no launch", "LyingUp", ELaunch::KVRLT_None, "FloorBounceUpShort", EState::KVRPS_Floored},
        {"face down, no launch", "FloorBounceDownFar", ELaunch::KVRLT_None, "FloorBounceDownShort",
         EState::KVRPS_Floored},
        {"crumbling, no launch", "Crumble", ELaunch::KVRLT_None, nullptr, EState::KVRPS_Floored},
    };
    for (const FFlooredCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Label);
        Victim->PawnState = EState::KVRPS_Floored;
        Victim->CurrentAnimation = VictimSlot(Case.Lying);
        StandAt(*Victim, 150.f);
        FReceivedHit Hit;
        Hit.Launch = Case.Launch;
        EXPECT_TRUE(Receive(Hit));
        EXPECT_EQ(Victim->CurrentAnimation, VictimSlot(Case.Animation ? Case.Animation : Case.Lying));
        EXPECT_EQ(Victim->PawnState, Case.State);
    }
}

TEST_F(FHitReceptionTest, LaunchesLeaveFlightAndStartTheirAnimation)
{
    AKVRCamera* Camera = GiveCamera();
    Victim->PawnState = EState::KVRPS_Jump;
    Lift(*Victim, 300.f);
    Victim->SetFlightModeEnabled(true);
    Victim->MovementComponent->bUseXDecel = true;
    Victim->MovementComponent->bUseGravity = false;
    FReceivedHit Hit;
    Hit.Launch = ELaunch::KVRLT_BackFar;
    Hit.LaunchSpeed = FVector2D(-3.f, 6.f);
    EXPECT_TRUE(Receive(Hit));
    EXPECT_EQ(Victim->PawnState, EState::KVRPS_Launch);
    EXPECT_EQ(Victim->CurrentAnimation, VictimSlot("LaunchBackFar"));
    EXPECT_FALSE(Victim->MovementComponent->bFlightMode);
    EXPECT_FALSE(Victim->MovementComponent->bUseXDecel);
    EXPECT_TRUE(Victim->MovementComponent->bUseGravity);
    EXPECT_EQ(Victim->MovementComponent->XSpeed, -3.f);
    EXPECT_EQ(Victim->MovementComponent->YSpeed, 6.f);
    EXPECT_EQ(Camera->ActorToFollow, Victim);

    // A grounded crumble stays where it stands and is floored by the next landing.
    StandAt(*Victim, 150.f);
    Victim->PawnState = EState::KVRPS_Idle;
    Hit.Launch = ELaunch::KVRLT_Crumble;
    EXPECT_TRUE(Receive(Hit));
    EXPECT_EQ(Victim->CurrentAnimation, VictimSlot("Crumble"));
    EXPECT_EQ(Victim->MovementComponent->XSpeed, 0.f);
    EXPECT_EQ(Victim->MovementComponent->YSpeed, 0.f);
    for (int32 Frame = 0; Frame < 10 && Victim->PawnState != EState::KVRPS_Floored; ++Frame)
    {
        Step(1);
    }
    EXPECT_EQ(Victim->PawnState, EState::KVRPS_Floored);
}

TEST_F(FHitReceptionTest, NoHitStunNoReaction)
{
    Victim->PawnState = EState::KVRPS_Crouch;
    UAnimationAsset* const Walking = VictimSlot("CrouchLoop");
    Victim->CurrentAnimation = Walking;
    FReceivedHit Hit;
    Hit.HitStun = 0.f;
    EXPECT_TRUE(Receive(Hit));
    EXPECT_EQ(Victim->PawnState, EState::KVRPS_Crouch);
    EXPECT_EQ(Victim->CurrentAnimation, Walking);
    EXPECT_EQ(Victim->Health, Victim->MaxHealth - Hit.Damage);
}

TEST_F(FHitReceptionTest, DamageDoublesWithoutRingsAndRecordsTheComboStatistics)
{
    AKVRGameMode* Mode = GiveVictimGameMode();
    Mode->TotalDamage = 12345;
    Mode->MaxDamage = 1000;
    Mode->MaxHits = 7;
    Victim->Rings = 0;
    Victim->Regen = 800000;
    FReceivedHit Hit;
    Hit.Damage = 50001;
    EXPECT_TRUE(Receive(Hit));
    EXPECT_EQ(Victim->LastDamage, 100002);
    EXPECT_EQ(Victim->Health, Victim->MaxHealth - 100002);
    EXPECT_EQ(Victim->Regen, 800000 - 50001);
    EXPECT_EQ(Mode->TotalDamage, 100002) << "the combo's first hit starts the count afresh";
    EXPECT_EQ(Mode->MaxDamage, 100002);
    EXPECT_EQ(Mode->MaxHits, 7);
    Victim->Rings = 5;
    Attacker->ComboDamageScale = 0.75f;
    for (int32 Hits = 2; Hits <= 8; ++Hits)
    {
        EXPECT_TRUE(Receive(Hit));
    }
    EXPECT_EQ(Attacker->HitCount, 8);
    EXPECT_EQ(Mode->LastDamage, 50001);
    EXPECT_EQ(Mode->TotalDamage, 100002 + 7 * 50001);
    EXPECT_EQ(Mode->MaxHits, 8);
    EXPECT_FLOAT_EQ(Mode->DamageScale, 0.75f);

    // Player 1 keeps no statistics; a fighter without a game mode skips them.
    Victim->PlayerIndex = 0;
    EXPECT_TRUE(Receive(Hit));
    EXPECT_EQ(Mode->TotalDamage, 100002 + 7 * 50001);
    Victim->PlayerIndex = 1;
    Victim->GameMode = nullptr;
    EXPECT_TRUE(Receive(Hit));

    // A hit of no damage is no hit of the combo.
    Hit.Damage = 0;
    EXPECT_TRUE(Receive(Hit));
    EXPECT_EQ(Attacker->HitCount, 10);
}

TEST_F(FHitReceptionTest, ComboExtensionFlagsAreTakenFromTheHit)
{
    // Mid-combo: a neutral victim's return to Idle would clear the counters itself.
    Victim->PawnState = EState::KVRPS_Stun;
    Victim->FloorBounces = 2;
    Victim->WallBounces = 1;
    Victim->Spirals = 1;
    Victim->AirHits = 3;
    Victim->bSpiralCounted = true;
    FReceivedHit Hit;
    Hit.bForceComboExtension = true;
    EXPECT_TRUE(Receive(Hit));
    EXPECT_TRUE(Victim->bComboExtension);
    EXPECT_FALSE(Victim->bSpiralCounted);
    EXPECT_FALSE(Victim->bResetComboExtensions);
    EXPECT_EQ(Victim->FloorBounces, 2) << "kept without a reset";
    Hit.bForceComboExtension = false;
    Hit.bResetComboExtensions = true;
    EXPECT_TRUE(Receive(Hit));
    EXPECT_EQ(Victim->FloorBounces, 0);
    EXPECT_EQ(Victim->WallBounces, 0);
    EXPECT_EQ(Victim->Spirals, 0);
    EXPECT_EQ(Victim->AirHits, 0);
    EXPECT_FALSE(Victim->bComboExtension);
    EXPECT_TRUE(Victim->bResetComboExtensions);
}

TEST_F(FHitReceptionTest, HitsShakeTheCameraByAttackAndBlocksAtHalfStrength)
{
    AKVRCamera* Camera = GiveCamera();
    UKVRHitShaker* HitShaker = Camera->GetHitShaker();
    UKVRBounceShaker* BounceShaker = Camera->GetBounceShaker();
    struct FShakeCase
    {
        EAttack Attack;
        float Strength;
    };
    const FShakeCase Cases[] = {{EAttack::KVRIA_Light, 0.25f}, {EAttack::KVRIA_Medium, 0.5f},
                                {EAttack::KVRIA_Heavy, 0.75f}, {EAttack::KVRIA_Special, 1.f},
                                {EAttack::KVRIA_Super, 1.25f}, {EAttack::KVRIA_LightHeavy, 1.25f}};
    for (const FShakeCase& Case : Cases)
    {
        SCOPED_TRACE(static_cast<int>(Case.Attack));
        HitShaker->Time = 0.3f;
        BounceShaker->bActive = true;
        BounceShaker->Time = 0.2f;
        FReceivedHit Hit;
        Hit.Attack = Case.Attack;
        EXPECT_TRUE(Receive(Hit));
        EXPECT_TRUE(HitShaker->bActive);
        EXPECT_EQ(HitShaker->Time, 0.f);
        EXPECT_FLOAT_EQ(HitShaker->Scale, Case.Strength);
        EXPECT_FALSE(BounceShaker->bActive);
        EXPECT_EQ(BounceShaker->Time, 0.f);
    }
    GiveVictimHuman();
    Hold(EDir::KVRMD_Back);
    Victim->PawnState = EState::KVRPS_Idle;
    EXPECT_FALSE(Receive(FReceivedHit{}));
    EXPECT_FLOAT_EQ(HitShaker->Scale, 0.5f * 0.25f);

    // Without a camera nothing is shaken.
    Victim->Camera = nullptr;
    Victim->PawnState = EState::KVRPS_Idle;
    EXPECT_FALSE(Receive(FReceivedHit{}));
}

TEST_F(FHitReceptionTest, NothingHappensWithoutMovementOrAnOpponentWithMovement)
{
    Victim->Opponent = nullptr;
    EXPECT_FALSE(Receive(FReceivedHit{}));
    Victim->Opponent = Attacker;
    UKVRMovementComponent* Movement = Attacker->MovementComponent;
    Attacker->MovementComponent = nullptr;
    EXPECT_FALSE(Receive(FReceivedHit{}));
    Attacker->MovementComponent = Movement;
    EXPECT_EQ(Victim->Health, Victim->MaxHealth);
    EXPECT_EQ(Listener->BlockCount + Listener->HitCount, 0);
}
