// AKVRPawn: hit reception, the victim's side of a hit: blocking (by the held direction or by the CPU's
// roll), chip damage, counters, armour, the reaction, damage, statistics and the camera shake.
#include "KelvaranMaster/Animation/KVRSkeletalMeshComponent.h"
#include "KelvaranMaster/Input/KVRAIController.h"
#include "KelvaranMaster/Input/KVRFighterInputs.h"
#include "KelvaranMaster/KVRMovementComponent.h"
#include "KelvaranMaster/KVRPawn.h"
#include "KelvaranMaster/Match/KVRCamera.h"
#include "KelvaranMaster/Match/KVRGameMode.h"
#include "MoveNetworkRuntime/MNNode.h"

#include <limits>

namespace
{
using EState = EKVRPawnState;
using EDir = EKVRMoveDir;
using EHeight = EKVRHitHeight;
using EAttack = EKVRInputAttack;
using ELaunch = EKVRLaunchType;

/** The chip statistics record this damage scale for a blocked hit. */
constexpr float ChipDamageScale = 0.3f;
/** A countered attacker is thrown up this fast in the air, and frozen this long. */
constexpr float CounteredAirRise = 4.f;
constexpr float CounterFreezeSeconds = 1.f;
/** An attacker falling at least this fast no longer drags an air-hit victim down with it. */
constexpr float FastFallSpeed = -4.f;
/** Camera shake strengths of a blocked hit and of a hit taken. */
constexpr float BlockShakeScale = 0.5f;
constexpr float HitShakeScale = 1.f;

// Diagonals count on both axes: DownBack is downward here and backward in IsBackward, so one held
// direction can satisfy either test in DecideBlock.
bool IsDownward(EDir Direction)
{
    return Direction == EDir::KVRMD_DownBack || Direction == EDir::KVRMD_Down ||
           Direction == EDir::KVRMD_DownForward;
}

bool IsBackward(EDir Direction)
{
    return Direction == EDir::KVRMD_UpBack || Direction == EDir::KVRMD_Back ||
           Direction == EDir::KVRMD_DownBack;
}

bool Matches(const UAnimationAsset* Current, const UAnimationAsset* Slot)
{
    // The test on Slot keeps an unassigned slot from matching a fighter that has no current
    // animation, which would otherwise read as lying.
    return Slot && Current == Slot;
}

/** How a floored fighter lies, read from its animation. */
enum class ELying : uint8
{
    None,
    FaceUp,
    FaceDown,
};

ELying GetLying(const AKVRPawn& Fighter)
{
    // Comparing pointers works because PlayAnim stores the asset it was given in CurrentAnimation,
    // not the converted one it plays. A floor animation added to the fighter must also join one of
    // these two lists, or hits on a fighter playing it get no floored reaction.
    const UAnimationAsset* Current = Fighter.CurrentAnimation;
    for (const UAnimationAsset* Slot :
         {Fighter.FloorBounceUpFar, Fighter.FloorBounceUpMedium, Fighter.FloorBounceUpShort, Fighter.LyingUp})
    {
        if (Matches(Current, Slot))
        {
            return ELying::FaceUp;
        }
    }
    for (const UAnimationAsset* Slot : {Fighter.FloorBounceDownFar, Fighter.FloorBounceDownMedium,
                                        Fighter.FloorBounceDownShort, Fighter.LyingDown})
    {
        if (Matches(Current, Slot))
        {
            return ELying::FaceDown;
        }
    }
    return ELying::None;
}

/** A launch on a lying fighter: the downward launches keep the side it lies on; the others stay. */
ELaunch LaunchOnLying(ELaunch Type, ELying Lying)
{
    switch (Type)
    {
    case ELaunch::KVRLT_DownFaceDown:
    case ELaunch::KVRLT_DownFaceUp:
    case ELaunch::KVRLT_Crumble:
    case ELaunch::KVRLT_ForcedUp:
    case ELaunch::KVRLT_ForcedDown:
        // Anything but FaceUp becomes face down, None included, so React calls this only once a
        // lying side is known.
        return Lying == ELying::FaceUp ? ELaunch::KVRLT_DownFaceUp : ELaunch::KVRLT_DownFaceDown;
    default:
        return Type;
    }
}

/** The strength of a hit reaction: 0 light, 1 medium, 2 heavy, -1 none. */
int32 ReactionStrength(EAttack Attack)
{
    switch (Attack)
    {
    case EAttack::KVRIA_Light:
        return 0;
    case EAttack::KVRIA_Medium:
        return 1;
    case EAttack::KVRIA_Heavy:
    case EAttack::KVRIA_Special:
    case EAttack::KVRIA_EX:
    case EAttack::KVRIA_Super:
    case EAttack::KVRIA_Ultra:
        return 2;
    default:
        // With -1, ByStrength yields null and PlayAnim returns before it changes anything: the
        // victim keeps its current animation, though React still puts a victim that is not floored
        // into stun.
        return -1;
    }
}

UAnimationAsset* ByStrength(int32 Strength, UAnimationAsset* Light, UAnimationAsset* Medium,
                            UAnimationAsset* Heavy)
{
    switch (Strength)
    {
    case 0:
        return Light;
    case 1:
        return Medium;
    case 2:
        return Heavy;
    default:
        return nullptr;
    }
}

/** Health-like values stay within 0…Max whatever the damage. */
int32 ClampedLoss(int32 Value, int64 Loss, int32 Max)
{
    // The subtraction runs in 64 bits so that extreme values cannot wrap. With Max 1000, a value
    // of 50 losing 80 gives 0, and a value of 900 with a loss of -200 gives 1000. A negative Max
    // counts as 0.
    return static_cast<int32>(FMath::Clamp<int64>(static_cast<int64>(Value) - Loss, 0, FMath::Max(Max, 0)));
}

void ForcePoseUpdate(USkeletalMeshComponent* Mesh)
{
    if (Mesh)
    {
        // Zero time evaluates the new animation without advancing it, and the bones are then
        // rebuilt from that result. Hit-lag and freezes switch mesh ticks off, so waiting for the
        // next tick could leave the old pose on screen for the whole stop.
        Mesh->TickAnimation(0.f, false);
        Mesh->RefreshBoneTransforms();
    }
}

/** The parameters of a hit that blocking, counters and reactions read. */
struct FIncomingHit
{
    EHeight Height;
    EAttack Attack;
    bool bOverhead;
    bool bProjectile;
    bool bSuperProjectile;
};

/** The direction a CPU fighter blocks with, or None when it does not block. */
EDir ChooseCPUBlock(const AKVRPawn& Fighter, const AKVRAIController& AI, const FIncomingHit& Hit)
{
    const EDir Guard =
        Hit.Height == EHeight::KVRHH_Low && !Hit.bOverhead ? EDir::KVRMD_DownBack : EDir::KVRMD_Back;
    switch (AI.Action)
    {
    case EKVRAIAction::KVRAIA_Human:
        return EDir::KVRMD_None;
    case EKVRAIAction::KVRAIA_CPU:
    {
        const UKVRMovementComponent& Movement = *Fighter.MovementComponent;
        // False while the fighter has yet to turn to the side it should face; both roll arguments
        // are then lower than in the settled cases of the same fight state.
        const bool bSettled = Movement.bIsFacingRight == Movement.bShouldFaceRight;
        bool bBlocks = false;
        if (AI.FightState == EKVRAIFightState::KVRAIFS_Defense)
        {
            // The order of the tests picks the odds: a fighter that has not turned rolls 0.3 and
            // 0.9 even against an overhead, and a hit that is both low and overhead uses the
            // overhead pair.
            if (!bSettled)
            {
                bBlocks = AI.RollChance(0.3f, 0.9f);
            }
            else if (Hit.bOverhead)
            {
                bBlocks = AI.RollChance(0.4f, 0.95f);
            }
            else if (Hit.Height == EHeight::KVRHH_Low)
            {
                bBlocks = AI.RollChance(0.5f, 0.98f);
            }
            else
            {
                bBlocks = AI.RollChance(0.7f, 0.99f);
            }
        }
        else
        {
            bBlocks = bSettled ? AI.RollChance(0.15f, 0.85f) : AI.RollChance(0.1f, 0.6f);
        }
        // None does not mean that the hit lands: DecideBlock lets a fighter already in the Block
        // state guard any hit that is not low, whatever is held.
        return bBlocks ? Guard : EDir::KVRMD_None;
    }
    default:
        // The remaining actions follow a fixed setting without a roll. Only the All setting adapts
        // to the hit; Crouch holds DownBack even against an overhead, which beats a fresh
        // crouching guard on the ground.
        switch (AI.Block)
        {
        case EKVRAIBlock::KVRAIB_All:
            return Guard;
        case EKVRAIBlock::KVRAIB_Crouch:
            return EDir::KVRMD_DownBack;
        case EKVRAIBlock::KVRAIB_Standing:
            return EDir::KVRMD_Back;
        default:
            return EDir::KVRMD_None;
        }
    }
}

/** Whether a counter stance takes this hit. */
bool CounterTakes(EKVRCounter Counter, const FIncomingHit& Hit)
{
    // Each stance lists what it takes: Low also takes mid hits, Super takes every height but no
    // projectile, and SuperProjectile takes ordinary projectiles as well. Overheads are judged by
    // their height alone.
    switch (Counter)
    {
    case EKVRCounter::KVRCT_Low:
        return !Hit.bProjectile && (Hit.Height == EHeight::KVRHH_Low || Hit.Height == EHeight::KVRHH_Mid);
    case EKVRCounter::KVRCT_Mid:
        return !Hit.bProjectile && Hit.Height == EHeight::KVRHH_Mid;
    case EKVRCounter::KVRCT_High:
        return !Hit.bProjectile && Hit.Height == EHeight::KVRHH_High;
    case EKVRCounter::KVRCT_Super:
        return !Hit.bProjectile;
    case EKVRCounter::KVRCT_Projectile:
        return Hit.bProjectile && !Hit.bSuperProjectile;
    case EKVRCounter::KVRCT_SuperProjectile:
        return Hit.bProjectile;
    default:
        return false;
    }
}
/** A block the victim makes: its animation slot and the state it is left in. */
struct FBlock
{
    bool bBlocked = false;
    // A pointer to the slot member rather than an asset, so the block can be decided without a
    // fighter; GetHit resolves it on the victim. It is null when bBlocked is false and must not be
    // followed then.
    UAnimationAsset* AKVRPawn::*Animation = nullptr;
    EState State = EState::KVRPS_Idle;
};

FBlock Blocks(UAnimationAsset* AKVRPawn::*Animation, EState State)
{
    return {true, Animation, State};
}

/** Whether a fighter in State holding Held blocks the hit, and how. */
FBlock DecideBlock(EState State, bool bOnGround, EDir Held, const FIncomingHit& Hit)
{
    if (!bOnGround)
    {
        // In the air any backward direction guards every height, overheads included.
        if (State == EState::KVRPS_Block || IsBackward(Held))
        {
            // A fighter already blocking in the air needs no held direction; one in any other
            // state, CrouchBlock included, must hold backward.
            return Blocks(&AKVRPawn::Air_Block, EState::KVRPS_Block);
        }
        return {};
    }
    const bool bLow = Hit.Height == EHeight::KVRHH_Low;
    switch (State)
    {
    case EState::KVRPS_Block:
        if (!bLow)
        {
            return Blocks(&AKVRPawn::St_Block, EState::KVRPS_Block);
        }
        // A standing guard meets a low hit only by dropping to a crouch. Any downward direction
        // will do, even DownForward, since the fighter is already blocking.
        return IsDownward(Held) ? Blocks(&AKVRPawn::Cr_Block, EState::KVRPS_CrouchBlock) : FBlock{};
    case EState::KVRPS_CrouchBlock:
        if (!Hit.bOverhead)
        {
            return Blocks(&AKVRPawn::Cr_Block, EState::KVRPS_CrouchBlock);
        }
        // An overhead beats a crouching guard only while down is still held; any other direction,
        // None included, raises it to a standing block.
        return IsDownward(Held) ? FBlock{} : Blocks(&AKVRPawn::St_Block, EState::KVRPS_Block);
    default:
        // A fresh block on the ground needs a backward direction. DownBack guards everything but
        // overheads; Back and UpBack guard everything but lows. Plain Down, enough to switch an
        // existing guard, blocks nothing here.
        if (Held == EDir::KVRMD_DownBack)
        {
            return Hit.bOverhead ? FBlock{} : Blocks(&AKVRPawn::Cr_Block, EState::KVRPS_CrouchBlock);
        }
        if ((Held == EDir::KVRMD_UpBack || Held == EDir::KVRMD_Back) && !bLow)
        {
            return Blocks(&AKVRPawn::St_Block, EState::KVRPS_Block);
        }
        return {};
    }
}
/** Plays Slot once for Seconds (natural length when not positive), blending disabled. */
void PlayReaction(AKVRPawn& Fighter, UAnimationAsset* Slot, float Seconds)
{
    Fighter.PlayAnim(Slot, false, Seconds, 0.f, 0.f, false, true);
}

/** The reaction of a hit that is neither blocked, countered nor armoured: a launch or a stun animation. */
void React(AKVRPawn& Victim, const FIncomingHit& Hit, ELaunch LaunchType, FVector2D LaunchSpeed,
           float HitStun)
{
    // These pointers are used unchecked: GetHit has already returned if the victim's movement, the
    // opponent or the opponent's movement is missing.
    UKVRMovementComponent& Movement = *Victim.MovementComponent;
    const AKVRPawn& Attacker = *Victim.Opponent;
    const UKVRMovementComponent& AttackerMovement = *Attacker.MovementComponent;
    // A hit that reacts breaks every armour, anti-armour or not.
    Victim.SuperArmor = 0;
    Victim.HyperArmor = 0;
    Victim.SetFlightModeEnabled(false);
    Victim.bIsPerformingMove = false;
    Victim.bIsPerformingSuper = false;
    // Cleared before the reaction plays, because PlayAnim zeroes a grounded fighter's XSpeed only
    // while bUseXDecel is off. Left on, the old slide would carry on through the stun.
    Movement.bUseXDecel = false;
    Movement.bUseYDecel = false;
    // Read once before Launch or an animation runs, so that the branches below judge the state in
    // which the hit found the victim.
    const bool bFloored = Victim.PawnState == EState::KVRPS_Floored;

    if (LaunchType != ELaunch::KVRLT_None)
    {
        if (bFloored)
        {
            const ELying Lying = GetLying(Victim);
            // A floored victim whose current animation is none of the eight lying slots is not
            // launched, though GetHit still takes its damage.
            if (Lying != ELying::None)
            {
                Victim.Launch(LaunchSpeed, LaunchOnLying(LaunchType, Lying));
            }
        }
        else
        {
            Victim.Launch(LaunchSpeed, LaunchType);
            // Set again after Launch, so that whatever it does to these switches, the victim flies
            // under gravity with no flight mode or deceleration.
            Victim.SetFlightModeEnabled(false);
            Movement.bUseXDecel = false;
            Movement.bUseYDecel = false;
            Movement.bUseGravity = true;
        }
    }
    else if (HitStun > 0.f)
    {
        // Reached only with a positive HitStun. A hit with neither launch nor stun still strips
        // armour and ends the move, but plays no reaction.
        const int32 Strength = ReactionStrength(Hit.Attack);
        const bool bAttackerOnGround = AttackerMovement.bOnGround;
        if (!Movement.bOnGround)
        {
            PlayReaction(Victim, Victim.Air_Hit, HitStun);
            Movement.XSpeed = LaunchSpeed.X;
            // The victim takes on half the attacker's vertical speed. With LaunchSpeed.Y at 6, an
            // attacker rising at 4 gives 8 and one falling at -2 gives 5; at -4 or faster the
            // attacker's share is dropped and the result is 6.
            Movement.YSpeed = AttackerMovement.YSpeed <= FastFallSpeed
                                  ? LaunchSpeed.Y
                                  : AttackerMovement.YSpeed * 0.5f + LaunchSpeed.Y;
        }
        else if (Victim.PawnState == EState::KVRPS_Crouch)
        {
            // Crouching has no mid set: mids, highs and every hit from an airborne attacker use
            // the high animations.
            const bool bLowFromGround = bAttackerOnGround && Hit.Height == EHeight::KVRHH_Low;
            PlayReaction(
                Victim,
                bLowFromGround
                    ? ByStrength(Strength, Victim.Cr_LowLight, Victim.Cr_LowMedium, Victim.Cr_LowHeavy)
                    : ByStrength(Strength, Victim.Cr_HighLight, Victim.Cr_HighMedium, Victim.Cr_HighHeavy),
                HitStun);
        }
        else if (bFloored)
        {
            const ELying Lying = GetLying(Victim);
            if (Lying != ELying::None)
            {
                // The short bounces are themselves among the slots GetLying knows, so the victim
                // keeps its side through a string of hits on the floor.
                PlayReaction(
                    Victim, Lying == ELying::FaceUp ? Victim.FloorBounceUpShort : Victim.FloorBounceDownShort,
                    HitStun);
            }
        }
        else
        {
            // An airborne attacker's hit always reads as a high one.
            const EHeight Height = bAttackerOnGround ? Hit.Height : EHeight::KVRHH_High;
            UAnimationAsset* Slot = nullptr;
            switch (Height)
            {
            case EHeight::KVRHH_Low:
                Slot = ByStrength(Strength, Victim.St_LowLight, Victim.St_LowMedium, Victim.St_LowHeavy);
                break;
            case EHeight::KVRHH_Mid:
                Slot = ByStrength(Strength, Victim.St_MidLight, Victim.St_MidMedium, Victim.St_MidHeavy);
                break;
            default:
                Slot = ByStrength(Strength, Victim.St_HighLight, Victim.St_HighMedium, Victim.St_HighHeavy);
                break;
            }
            PlayReaction(Victim, Slot, HitStun);
        }
        if (!bFloored)
        {
            // A floored victim stays Floored, so that the next hit takes the floored branches
            // again and not the standing ones.
            Victim.SetPawnState(EState::KVRPS_Stun, true);
        }
    }
    ForcePoseUpdate(Victim.SkeletalMesh);
    ForcePoseUpdate(Victim.SecondaryMesh);
}
} // namespace

void AKVRPawn::CameraShake(EKVRInputAttack Attack, float Scale)
{
    if (Camera)
    {
        Camera->ShakeForHit(Attack, Scale);
    }
}

int32 AKVRPawn::GetHitStunRemaining() const
{
    // Outside these three states the answer is 0 even while an animation is still running.
    if (PawnState == EState::KVRPS_Stun || PawnState == EState::KVRPS_Launch ||
        PawnState == EState::KVRPS_Floored)
    {
        return AnimationFramesRemaining();
    }
    return 0;
}

// Settles a hit in a fixed order: block, counter, armour or reaction, then damage and statistics.
// Returns false for a blocked hit or missing parts, and true for one taken, armoured or countered.
// A countered hit costs the victim no health, so the caller must read bCountered to tell it apart.
bool AKVRPawn::GetHit(EKVRHitHeight HitHeight, EKVRInputAttack Attack, bool bUnblockable, bool bOverhead,
                      EKVRLaunchType LaunchType, FVector2D LaunchSpeed, bool bForceComboExtension,
                      bool bResetExtensions, bool bAntiArmor, int32 Damage, int32 ChipDamage, float HitStun,
                      float BlockStun, bool bProjectile, bool& bCountered, bool bSuperProjectile)
{
    bCountered = false;
    if (!MovementComponent || !Opponent || !Opponent->MovementComponent)
    {
        return false;
    }
    UKVRMovementComponent& Movement = *MovementComponent;
    AKVRPawn& Attacker = *Opponent;
    UKVRMovementComponent& AttackerMovement = *Attacker.MovementComponent;
    const FIncomingHit Hit{HitHeight, Attack, bOverhead, bProjectile, bSuperProjectile};

    // An unblockable hit skips only the guard; counters and armour below can still answer it.
    if (!bUnblockable && IsAvailable())
    {
        const UKVRFighterInputs* Inputs = GetFighterInputs();
        EDir Held = ResolveDirection(Inputs ? Inputs->DPadState : EKVRInputDir::KVRID_Up, false);
        // A player controller's fighter keeps the direction read from its inputs. The CPU's choice
        // replaces it only when an AI controller is in charge.
        if (!GetPlayerController())
        {
            if (const AKVRAIController* AI = Cast<AKVRAIController>(GetController()))
            {
                Held = ChooseCPUBlock(*this, *AI, Hit);
            }
        }
        const FBlock Block = DecideBlock(PawnState, Movement.bOnGround, Held, Hit);
        if (Block.bBlocked)
        {
            PlayAnim(this->*Block.Animation, false, BlockStun, 0.f, 0.f, false, true);
            // The animation restarts on every blocked hit, but the state is entered again only
            // when the guard changes, such as from standing to crouching.
            if (Block.State != PawnState)
            {
                SetPawnState(Block.State, true);
            }
        }
        OnPawnBlock.Broadcast();

        // Chip damage that would finish the fighter breaks the guard: the hit goes on as a hit taken.
        if (Block.bBlocked && ChipDamage < Health)
        {
            ForcePoseUpdate(SkeletalMesh);
            Movement.YSpeed = 0.f;
            // Turning here also makes the fighter count as settled in ChooseCPUBlock for the next
            // hit, until the sides change again.
            Movement.bIsFacingRight = Movement.bShouldFaceRight;
            RefreshFacing();
            LastDamage = ChipDamage;
            // Chip is below Health here: with 20 Health, a chip of 19 is blocked and leaves 1. A
            // chip of 20 never gets this far; it goes on below and costs the full Damage instead.
            Health = ClampedLoss(Health, ChipDamage, MaxHealth);
            Regen = ClampedLoss(Regen, ChipDamage / 2, MaxHealth);
            if (PlayerIndex == 1 && GameMode)
            {
                // Blocked hits do not raise HitCount, so 0 means that no combo is running and the
                // total starts afresh with this chip.
                if (Attacker.HitCount == 0)
                {
                    GameMode->TotalDamage = 0;
                }
                GameMode->LastDamage = ChipDamage;
                GameMode->TotalDamage += ChipDamage;
                GameMode->MaxDamage = FMath::Max(GameMode->MaxDamage, GameMode->TotalDamage);
                GameMode->DamageScale = ChipDamageScale;
            }
            CameraShake(Attack, BlockShakeScale);
            return false;
        }
    }

    if (Movement.bOnGround && Counter != EKVRCounter::KVRCT_None &&
        Attacker.PawnState != EState::KVRPS_Transform && CounterTakes(Counter, Hit))
    {
        // The state and animation come before Freeze, which switches off the attacker's mesh and
        // movement ticks. An airborne attacker therefore holds its upward speed until the freeze
        // ends.
        Attacker.SetPawnState(EState::KVRPS_Stun, true);
        if (AttackerMovement.bOnGround)
        {
            Attacker.PlayAnim(Attacker.St_MidHeavy, false, -1.f, 0.f, 0.f, false, true);
        }
        else
        {
            Attacker.PlayAnim(Attacker.Air_Hit, false, -1.f, 0.f, 0.f, false, true);
            AttackerMovement.YSpeed = CounteredAirRise;
        }
        Attacker.Freeze(CounterFreezeSeconds, false, false);
        PrepareChildMove(CurrentNode);
        bCountered = true;
        return true;
    }

    // Tested against zero, not above it: a negative SuperArmor protects without being used up,
    // while 2 drops to 1. HyperArmor is never spent here. Armour stops only the reaction; the
    // damage below applies in full.
    const bool bArmoured = (SuperArmor != 0 || HyperArmor != 0) && !bAntiArmor;
    if (bArmoured)
    {
        if (SuperArmor > 0)
        {
            --SuperArmor;
        }
    }
    else
    {
        React(*this, Hit, LaunchType, LaunchSpeed, HitStun);
    }

    // Without rings a fighter takes double damage.
    const int64 Taken = Rings == 0 ? static_cast<int64>(Damage) * 2 : Damage;
    // Doubling is done in 64 bits and then clamped: 1,500,000,000 doubled would overflow an int32
    // and is held at 2,147,483,647.
    LastDamage = static_cast<int32>(
        FMath::Clamp<int64>(Taken, std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max()));
    Health = ClampedLoss(Health, LastDamage, MaxHealth);
    // Regen loses half of what Health loses, rounded toward zero. Damage 25 without rings takes 50
    // and 25; with rings it takes 25 and 12.
    Regen = ClampedLoss(Regen, LastDamage / 2, MaxHealth);
    // A hit without damage does not lengthen the combo. The count must rise before the statistics
    // below, which read it.
    if (LastDamage > 0)
    {
        ++Attacker.HitCount;
    }
    if (bResetExtensions)
    {
        FloorBounces = 0;
        WallBounces = 0;
        Spirals = 0;
        AirHits = 0;
        bSpiralCounted = false;
        bComboExtension = false;
    }
    bResetComboExtensions = bResetExtensions;
    // Written after the reset, so a hit that both resets and forces an extension leaves this true.
    bComboExtension = bForceComboExtension;
    bSpiralCounted = false;
    if (PlayerIndex == 1 && GameMode)
    {
        // The count already includes this hit, so 1 marks the first of a combo, where the blocked
        // path tests for 0. Hits of 100 and then 80 record totals of 100 and 180.
        if (Attacker.HitCount == 1)
        {
            GameMode->TotalDamage = 0;
        }
        GameMode->LastDamage = LastDamage;
        GameMode->TotalDamage += LastDamage;
        GameMode->MaxDamage = FMath::Max(GameMode->MaxDamage, GameMode->TotalDamage);
        GameMode->MaxHits = FMath::Max(GameMode->MaxHits, Attacker.HitCount);
        // Recorded for the statistics only; Damage is not scaled by it here.
        GameMode->DamageScale = Attacker.ComboDamageScale;
    }
    SendToBack();
    CameraShake(Attack, HitShakeScale);
    // Broadcast last, so that listeners see the final health, hit count and reaction.
    OnPawnHit.Broadcast();
    return true;
}
