// AKVRPawn: the search of a node list for the move a buffered input triggers, and the throw range.
#include "Engine/Components/CapsuleComponent.h"
#include "KelvaranMaster/KVRMovementComponent.h"
#include "KelvaranMaster/KVRPawn.h"
#include "MoveNetworkRuntime/MNNode.h"

namespace
{
using EAttack = EKVRInputAttack;

// A throw reaches this far beyond the touching capsules.
constexpr float ThrowReachBeyondCapsules = 40.f;

/** What one search looks for: the input as the fighter reads it, and what the situation allows. */
struct FMoveQuery
{
    EAttack Attack = EAttack::KVRIA_None;
    EKVRPatternType PatternType = EKVRPatternType::KVRPT_None;
    EKVRDirPattern DirPattern = EKVRDirPattern::KVRDP_None;
    /** The input's direction relative to the side the fighter should face. */
    EKVRMoveDir Direction = EKVRMoveDir::KVRMD_None;
    /** Whole super bars. */
    int32 Bars = 0;
    bool bAir = false;
    bool bStartingSeries = false;
    bool bSuperUltraOnly = false;
    /** Starting a series with the opponent in throw range. */
    bool bThrowAllowed = false;
};

bool HasSpecial(EAttack Attack)
{
    const uint8 Value = static_cast<uint8>(Attack);
    return Value <= static_cast<uint8>(EAttack::KVRIA_LightMediumHeavySpecial) &&
           (Value & static_cast<uint8>(EAttack::KVRIA_Special)) != 0;
}

/** Two of Light, Medium and Heavy, with or without Special, or all four; all three alone is no AA. */
bool IsAAInput(EAttack Attack)
{
    switch (Attack)
    {
    case EAttack::KVRIA_LightMedium:
    case EAttack::KVRIA_LightHeavy:
    case EAttack::KVRIA_MediumHeavy:
    case EAttack::KVRIA_LightMediumSpecial:
    case EAttack::KVRIA_LightHeavySpecial:
    case EAttack::KVRIA_MediumHeavySpecial:
    case EAttack::KVRIA_LightMediumHeavySpecial:
        return true;
    default:
        return false;
    }
}

/** Whether a move's Attack accepts the input's attack: None never, A and AA as classes, Special as any set
 *  holding Special, any other value only itself. */
bool AttackMatches(EAttack MoveAttack, EAttack InputAttack)
{
    switch (MoveAttack)
    {
    case EAttack::KVRIA_None:
        return false;
    case EAttack::KVRIA_A:
        return InputAttack != EAttack::KVRIA_None && InputAttack != EAttack::KVRIA_Special;
    case EAttack::KVRIA_AA:
        return IsAAInput(InputAttack);
    case EAttack::KVRIA_Special:
        return HasSpecial(InputAttack);
    default:
        return MoveAttack == InputAttack;
    }
}

/** Down accepts either down diagonal and Up either up diagonal; every other direction only itself. */
bool DirectionMatches(EKVRMoveDir MoveDirection, EKVRMoveDir InputDirection)
{
    if (MoveDirection == InputDirection)
    {
        return true;
    }
    if (MoveDirection == EKVRMoveDir::KVRMD_Down)
    {
        return InputDirection == EKVRMoveDir::KVRMD_DownBack ||
               InputDirection == EKVRMoveDir::KVRMD_DownForward;
    }
    if (MoveDirection == EKVRMoveDir::KVRMD_Up)
    {
        return InputDirection == EKVRMoveDir::KVRMD_UpForward || InputDirection == EKVRMoveDir::KVRMD_UpBack;
    }
    return false;
}

bool IsButtonOnly(const FKVRMove& Move)
{
    return Move.PatternType == EKVRPatternType::KVRPT_None && Move.DirPattern == EKVRDirPattern::KVRDP_None &&
           Move.Direction == EKVRMoveDir::KVRMD_None && Move.Attack != EAttack::KVRIA_None;
}

bool IsSuperOrUltra(EKVRMoveType Type)
{
    return Type == EKVRMoveType::KVRMT_Super || Type == EKVRMoveType::KVRMT_Ultra;
}

/**
 * One search over a node list and the reroute nodes below it: one result shared by every descent, a lock per
 * list. The reroute nodes on the path being searched are kept, so a cycle of reroutes in content ends the
 * descent instead of recursing forever; an acyclic graph is searched exactly as it stands.
 */
class FMoveSearch
{
public:
    /** ReroutePath is scratch storage, empty, that outlives the search so that searches make no lists. */
    FMoveSearch(const FMoveQuery& InQuery, TArray<const UMNNode*>& InReroutePath)
        : Query(InQuery), ReroutePath(InReroutePath)
    {
    }

    void SearchList(const TArray<UMNNode*>& Nodes)
    {
        bool bLocked = false;
        for (UMNNode* Entry : Nodes)
        {
            if (!Entry)
            {
                continue;
            }
            if (UMNNode_Move* Node = Cast<UMNNode_Move>(Entry))
            {
                if (IsCandidate(Node->Move))
                {
                    Consider(*Node, bLocked);
                }
            }
            else if (!Query.bStartingSeries)
            {
                SearchReroute(*Entry);
            }
        }
    }

    UMNNode_Move* Found = nullptr;

private:
    void SearchReroute(const UMNNode& Reroute)
    {
        if (ReroutePath.Contains(&Reroute))
        {
            return;
        }
        ReroutePath.Add(&Reroute);
        SearchList(Reroute.ChildrenNodes);
        ReroutePath.Pop();
    }

    bool IsCandidate(const FKVRMove& Move) const
    {
        return (!Query.bSuperUltraOnly || IsSuperOrUltra(Move.MoveType)) &&
               (!Query.bStartingSeries || !Move.bCantStartSeries) && Move.bAir == Query.bAir;
    }

    void Consider(UMNNode_Move& Node, bool& bLocked)
    {
        const FKVRMove& Move = Node.Move;
        if (!AttackMatches(Move.Attack, Query.Attack) || Query.Bars < Move.RequiredBars)
        {
            return;
        }
        if (IsButtonOnly(Move))
        {
            // Any match so far outranks a button-only move, except that LightSpecial always takes over.
            if (!Found || Move.Attack == EAttack::KVRIA_LightSpecial)
            {
                Found = &Node;
            }
            return;
        }
        if (Move.PatternType != Query.PatternType || Move.DirPattern != Query.DirPattern ||
            !DirectionMatches(Move.Direction, Query.Direction))
        {
            return;
        }
        const bool bThrow = Move.MoveType == EKVRMoveType::KVRMT_Throw;
        if ((bThrow && !Query.bThrowAllowed) || (!bThrow && bLocked))
        {
            return;
        }
        Found = &Node;
        // A directional normal whose direction is exactly the input's keeps later moves of the list out.
        bLocked =
            bLocked || (Move.Direction != EKVRMoveDir::KVRMD_None && Move.Direction == Query.Direction &&
                        Move.DirPattern == EKVRDirPattern::KVRDP_None);
    }

    const FMoveQuery& Query;
    TArray<const UMNNode*>& ReroutePath;
};
} // namespace

bool AKVRPawn::FindMoveNode(const TArray<UMNNode*>& Nodes, UMNNode_Move*& Found, const FKVRInputMove& Input,
                            bool bAir, bool bStartingSeries, bool bSuperUltraOnly) const
{
    FMoveQuery Query;
    Query.Attack = Input.Attack;
    Query.PatternType = Input.PatternType;
    Query.DirPattern = Input.DirPattern;
    Query.Direction = ResolveDirection(Input.Direction, false);
    Query.Bars = SuperPts / SuperPointsPerBar;
    Query.bAir = bAir;
    Query.bStartingSeries = bStartingSeries;
    Query.bSuperUltraOnly = bSuperUltraOnly;
    Query.bThrowAllowed = bStartingSeries && CanThrowOpponent();
    // A search calls nothing that searches again, so one scratch path serves every search.
    static TArray<const UMNNode*> ReroutePath;
    ReroutePath.Reset();
    FMoveSearch Search(Query, ReroutePath);
    Search.SearchList(Nodes);
    Found = Search.Found;
    return Found != nullptr;
}

bool AKVRPawn::CanThrowOpponent() const
{
    if (!MovementComponent || !Opponent || !Opponent->MovementComponent)
    {
        return false;
    }
    const float OwnRadius = Capsule ? Capsule->GetScaledCapsuleRadius() : 0.f;
    const float OpponentRadius = Opponent->Capsule ? Opponent->Capsule->GetScaledCapsuleRadius() : 0.f;
    const bool bInReach =
        MovementComponent->DistanceToOpponent <= OwnRadius + OpponentRadius + ThrowReachBeyondCapsules;
    const bool bOpen = !Opponent->IsFloored() && !Opponent->IsRecovering() &&
                       !Opponent->IsPlaying(Opponent->AirComboBreak) && !Opponent->IsPerformingMove();
    return bInReach && MovementComponent->IsAtSameHeight() && bOpen &&
           MovementComponent->bOnGround == Opponent->MovementComponent->bOnGround;
}
