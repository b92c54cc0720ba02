// AKVRPawn: performing a move (vetoes, turning, bars, animation), child moves, and the chase jump after a
// launch.
#include "Engine/Kismet/GameplayStatics.h"
#include "KelvaranMaster/Input/KVRFighterInputs.h"
#include "KelvaranMaster/Input/KVRPlayerController.h"
#include "KelvaranMaster/KVRMovementComponent.h"
#include "KelvaranMaster/KVRPawn.h"
#include "KelvaranMaster/KVRPawnPrivate.h"
#include "MoveNetworkRuntime/MNNode.h"

#include <limits>

namespace
{
// The most air specials and air EX moves between two landings.
constexpr uint8 MaxAirSpecials = 3;
constexpr uint8 MaxAirEXs = 1;
// The chase jump aims at the opponent's apex as if it rose this much faster than it does.
constexpr float ChaseRiseAllowance = 0.5f;

using KVRPawnPrivate::IsUpDirection;

bool HoldsSpecial(EKVRInputAttack Attack)
{
    const uint8 Value = static_cast<uint8>(Attack);
    return Value <= static_cast<uint8>(EKVRInputAttack::KVRIA_LightMediumHeavySpecial) &&
           (Value & static_cast<uint8>(EKVRInputAttack::KVRIA_Special)) != 0;
}
} // namespace

void AKVRPawn::PerformMove(UMNNode_Move* Node, bool bChild)
{
    bCanAct = false;
    if (!Node || !MovementComponent || !Opponent || !Opponent->MovementComponent)
    {
        return;
    }
    const FKVRMove& Move = Node->Move;
    if (IsVetoedByActorTag(Move))
    {
        ClearQueuedFollowUps();
        return;
    }
    if (!IsHighEnoughForMove(bChild) || !CheckFlightMove(Move) || !HasAirMoveLeft(Move))
    {
        return;
    }
    // The readied move's input is what starts it; the readying is cleared once the move is under way.
    const bool bFromBuffer = !bChild && Node == ReadiedInputNode;
    const FKVRInputMove StartingInput = ReadiedInput;
    if (!StartMove(*Node))
    {
        return;
    }
    if (bFromBuffer)
    {
        LastMoveInput = StartingInput;
    }
    if (Move.bAir && Move.MoveType == EKVRMoveType::KVRMT_EX)
    {
        ++AirEXs;
    }
    else if (Move.bAir && Move.MoveType == EKVRMoveType::KVRMT_Special)
    {
        ++AirSpecials;
    }
    // Formed wide so that no bar count can wrap the meter around.
    const int64 Spent =
        static_cast<int64>(SuperPts) - static_cast<int64>(Move.RequiredBars) * SuperPointsPerBar;
    SuperPts = static_cast<int32>(
        FMath::Clamp<int64>(Spent, std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max()));
    Opponent->MovementComponent->ApplyPush(0.f);
}

bool AKVRPawn::IsVetoedByActorTag(const FKVRMove& Move) const
{
    if (!Move.bBlockMoveWithActorTag)
    {
        return false;
    }
    TArray<AActor*> Tagged;
    UGameplayStatics::GetAllActorsWithTag(this, Move.BlockActorTag, Tagged);
    for (const AActor* Actor : Tagged)
    {
        // The fighter's own tagged projectile, or one nobody owns, keeps the move from starting again.
        if (Actor->GetOwner() != Opponent.Get())
        {
            return true;
        }
    }
    return false;
}

bool AKVRPawn::IsHighEnoughForMove(bool bChild) const
{
    if ((bChild && !FlyingCharacter) || MovementComponent->bOnGround || MovementComponent->bFlightMode)
    {
        return true;
    }
    return IsPawnHighEnough(HeightThresholdUp, HeightThresholdDown);
}

bool AKVRPawn::CheckFlightMove(const FKVRMove& Move)
{
    if (Move.MoveType != EKVRMoveType::KVRMT_Flight || bFlightAvailable)
    {
        return true;
    }
    SetFlightModeEnabled(false);
    AKVRPlayerController* Human = GetPlayerController();
    if (Human && Human->PossessedPawn)
    {
        Human->PendingInput = FKVRInputMove();
        Human->DashTapCount = 0;
    }
    return false;
}

bool AKVRPawn::HasAirMoveLeft(const FKVRMove& Move) const
{
    if (!Move.bAir)
    {
        return true;
    }
    if (Move.MoveType == EKVRMoveType::KVRMT_EX)
    {
        return AirEXs < MaxAirEXs;
    }
    return Move.MoveType != EKVRMoveType::KVRMT_Special || AirSpecials < MaxAirSpecials;
}

bool AKVRPawn::StartMove(UMNNode_Move& Node)
{
    const FKVRMove& Move = Node.Move;
    UKVRMovementComponent& Movement = *MovementComponent;
    // A ground move slides to a stop.
    Movement.bUseXDecel = Movement.bOnGround;
    if (Move.Direction != EKVRMoveDir::KVRMD_None)
    {
        TurnToShouldFace();
    }
    if (Move.DirPattern != EKVRDirPattern::KVRDP_None)
    {
        // A special move ends the opponent's combo on this fighter.
        SetPawnState(EKVRPawnState::KVRPS_Idle, true);
    }
    if (Movement.bOnGround)
    {
        TurnToShouldFace();
    }
    bHasLandedAttack = false;
    bHasMadeContact = false;
    // A move cuts hit-lag short; what the hit-lag stopped starts again with it.
    const bool bInHitLag = HitLagTimeLeft > 0.f;
    HitLagTimeLeft = 0.f;
    if (bInHitLag)
    {
        TryHitLagEnd();
    }
    ClearQueuedFollowUps();
    // A move whose animation cannot play has not started: it neither holds the fighter in a move nor costs.
    if (!PlaySlot(Move.Animation, false))
    {
        return false;
    }
    bIsPerformingMove = true;
    CurrentNode = &Node;
    return true;
}

bool AKVRPawn::PerformChildMove()
{
    if (!ChildNode)
    {
        return false;
    }
    PerformMove(ChildNode, true);
    return true;
}

void AKVRPawn::PrepareChildMove(UMNNode* Parent)
{
    if (!Parent || Parent->ChildrenNodes.IsEmpty())
    {
        return;
    }
    ChildNode = nullptr;
    // The nodes passed through: a chain of them that comes back on itself in content ends without a child.
    TArray<const UMNNode*> Passed;
    for (UMNNode* Next = Parent->ChildrenNodes[0]; Next; Next = Next->ChildrenNodes[0])
    {
        if (UMNNode_Move* Move = Cast<UMNNode_Move>(Next))
        {
            ChildNode = Move;
            return;
        }
        if (Next->ChildrenNodes.IsEmpty() || Passed.Contains(Next))
        {
            return;
        }
        Passed.Add(Next);
    }
}

void AKVRPawn::TryPostLaunchJump(bool bForce)
{
    const bool bSpecialMove = CurrentNode && CurrentNode->Move.MoveType != EKVRMoveType::KVRMT_Normal;
    if (!MovementComponent || !GetController() || !Opponent || !Opponent->MovementComponent ||
        bIsPerformingSuper || FlyingCharacter || (!bForce && bSpecialMove))
    {
        return;
    }
    const UKVRFighterInputs* Inputs = GetFighterInputs();
    const EKVRInputDir Held = Inputs ? Inputs->DPadState : EKVRInputDir::KVRID_Up;
    const bool bSpecialHeld = Inputs && HoldsSpecial(Inputs->AttackState);
    if (!IsUpDirection(Held) && !bSpecialHeld)
    {
        return;
    }
    SetPawnState(EKVRPawnState::KVRPS_SuperJump, false);
    MovementComponent->bOnGround = false;
    const EKVRInputDir UpForward =
        MovementComponent->bIsFacingRight ? EKVRInputDir::KVRID_UpRight : EKVRInputDir::KVRID_UpLeft;
    float Direction = -1.f;
    if (bSpecialHeld || Held == UpForward)
    {
        Direction = 1.f;
    }
    else if (Held == EKVRInputDir::KVRID_Up)
    {
        Direction = 0.f;
    }
    AimPostLaunchJump(Direction);
    PlaySlot(SupJump, false);
    bIsPerformingMove = false;
}

void AKVRPawn::AimPostLaunchJump(float Direction)
{
    const UKVRMovementComponent& Chased = *Opponent->MovementComponent;
    const float Gravity = Chased.Gravity;
    const float Scale = Chased.OverallMovementScale;
    const float Rise = Chased.YSpeed + ChaseRiseAllowance;
    const FVector ToOpponent = (Opponent->GetActorLocation() - GetActorLocation()) / Scale;
    // Rising as fast as this reaches the opponent's apex height; an apex already below needs no rise.
    const float RiseSquared = Rise * Rise + 2.f * Gravity * ToOpponent.Z;
    MovementComponent->YSpeed = FMath::Sqrt(FMath::Max(RiseSquared, 0.f));
    // The opponent reaches its apex after Rise / Gravity seconds; with no rise left there is no time to close
    // in.
    float ChaseSpeed = Chased.XSpeed;
    if (Rise > KINDA_SMALL_NUMBER)
    {
        ChaseSpeed += ToOpponent.X * Gravity / Rise;
    }
    MovementComponent->XSpeed = ChaseSpeed * Direction;
}
