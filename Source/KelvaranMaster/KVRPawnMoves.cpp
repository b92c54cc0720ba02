// AKVRPawn: move selection from the buffered inputs: supers from the roots, the whole list when the fighter
// may act, follow-ups and buffered jump and dash cancels during a move, and the readied move.
#include "KelvaranMaster/Input/KVRFighterInputs.h"
#include "KelvaranMaster/KVRMovementComponent.h"
#include "KelvaranMaster/KVRPawn.h"
#include "KelvaranMaster/KVRPawnPrivate.h"
#include "MoveNetworkRuntime/MNNode.h"
#include "MoveNetworkRuntime/MoveNetwork.h"

namespace
{
/** Two or three of Light, Medium and Heavy: the press that dashes, or buffers a dash cancel. */
bool IsTwoButtonInput(EKVRInputAttack Attack)
{
    return Attack == EKVRInputAttack::KVRIA_LightMedium || Attack == EKVRInputAttack::KVRIA_LightHeavy ||
           Attack == EKVRInputAttack::KVRIA_MediumHeavy || Attack == EKVRInputAttack::KVRIA_LightMediumHeavy;
}

using KVRPawnPrivate::IsUpDirection;

bool IsSuperOrUltra(const UMNNode_Move* Node)
{
    return Node && (Node->Move.MoveType == EKVRMoveType::KVRMT_Super ||
                    Node->Move.MoveType == EKVRMoveType::KVRMT_Ultra);
}
} // namespace

bool AKVRPawn::CheckInputMove(FKVRInputMove Input, UKVRFighterInputs* Inputs)
{
    if (!MovementComponent || !MoveNetwork)
    {
        return false;
    }
    const bool bAir = !MovementComponent->bOnGround;
    UMNNode_Move* Found = nullptr;
    // Supers and ultras may start at any moment, also in the middle of another move.
    if (FindMoveNode(MoveNetwork->RootNodes, Found, Input, bAir, true, true))
    {
        ReadyFoundMove(Found, Input);
        return true;
    }
    if (!IsPerformingMove() || bCanAct)
    {
        if (FindMoveNode(MoveNetwork->AllNodes, Found, Input, bAir, true, false))
        {
            ReadyFoundMove(Found, Input);
            return true;
        }
        if (!IsTwoButtonInput(Input.Attack))
        {
            return false;
        }
        Dash(Inputs ? Inputs->DPadState : EKVRInputDir::KVRID_None);
        return true;
    }
    return CheckCancelMove(Input, bAir);
}

bool AKVRPawn::CheckCancelMove(const FKVRInputMove& Input, bool bAir)
{
    if ((!bHasLandedAttack && !bSpecialCancel) || !CurrentNode)
    {
        return false;
    }
    UMNNode_Move* Found = nullptr;
    if (!FindMoveNode(CurrentNode->ChildrenNodes, Found, Input, bAir, false, false))
    {
        BufferCancel(Input);
        return false;
    }
    const bool bSpecialIntoSpecial = CurrentNode->Move.MoveType == EKVRMoveType::KVRMT_Special &&
                                     Found->Move.MoveType == EKVRMoveType::KVRMT_Special;
    if (bSpecialIntoSpecial && (!bSpecialCancel || (bSpecialCancelRequiresAttackLanded && !bHasLandedAttack)))
    {
        return false;
    }
    ReadyFoundMove(Found, Input);
    return true;
}

void AKVRPawn::BufferCancel(const FKVRInputMove& Input)
{
    const FKVRMove& Current = CurrentNode->Move;
    if (IsTwoButtonInput(Input.Attack) && Current.bDashCancel)
    {
        const EKVRInputDir TowardOpponent =
            MovementComponent->bShouldFaceRight ? EKVRInputDir::KVRID_Right : EKVRInputDir::KVRID_Left;
        BufferedDashDir = Input.Direction != EKVRInputDir::KVRID_None ? Input.Direction : TowardOpponent;
    }
    if (IsUpDirection(Input.Direction) && Current.bJumpCancel)
    {
        BufferedJumpDir = Input.Direction;
    }
}

void AKVRPawn::ReadyFoundMove(UMNNode_Move* Found, const FKVRInputMove& Input)
{
    UMNNode_Move* const Before = ReadiedInputNode;
    SetReadiedInputNode(Found);
    if (ReadiedInputNode != Before)
    {
        ReadiedInput = Input;
    }
}

void AKVRPawn::SetReadiedInputNode(UMNNode_Move* Node)
{
    if (!Node)
    {
        return;
    }
    if (IsSuperOrUltra(Node))
    {
        const bool bInSuper = bIsPerformingMove && IsSuperOrUltra(CurrentNode);
        if (bInSuper || (Opponent && Opponent->bGrabbed) || bBlockSuper)
        {
            return;
        }
    }
    // On a tie the move readied first stays.
    if (!ReadiedInputNode || UMNNode_Move::CompareMoves(ReadiedInputNode, Node))
    {
        ReadiedInputNode = Node;
    }
}

void AKVRPawn::ResetReadiedMoves()
{
    ClearQueuedFollowUps();
}
