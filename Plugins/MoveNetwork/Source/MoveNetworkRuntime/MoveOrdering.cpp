// The move ordering: which of two moves has the lower priority.
#include "MoveNetworkRuntime/MNNode.h"

#include <initializer_list>

namespace
{
/** -1, 0 or 1 as A is below, equal to or above B. */
template <typename T>
int32 CompareKeys(T A, T B)
{
    return A < B ? -1 : (B < A ? 1 : 0);
}

int32 CompareEnums(auto A, auto B)
{
    return CompareKeys(static_cast<uint8>(A), static_cast<uint8>(B));
}

/** Ground moves come before air moves. */
int32 CompareAir(bool bAirA, bool bAirB)
{
    return CompareKeys(bAirA ? 1 : 0, bAirB ? 1 : 0);
}

/**
 * The last tie-break: creation order, later-made first. A null node ranks as if made before everything,
 * as a null address would have. Creation order, unlike addresses, is the same on every run, so a loaded
 * network always sorts the same way.
 */
bool IsMadeLater(const UMNNode* A, const UMNNode* B)
{
    const uint64 OrderA = A ? static_cast<uint64>(A->GetUniqueID()) + 1 : 0;
    const uint64 OrderB = B ? static_cast<uint64>(B->GetUniqueID()) + 1 : 0;
    return OrderA > OrderB;
}

/** The first key that tells the moves apart, or 0. */
int32 FirstDifference(std::initializer_list<int32> Keys)
{
    for (const int32 Key : Keys)
    {
        if (Key != 0)
        {
            return Key;
        }
    }
    return 0;
}

int32 CompareMoveKeys(const FKVRMove& A, const FKVRMove& B)
{
    if (const int32 Leading =
            FirstDifference({CompareEnums(A.MoveType, B.MoveType), CompareEnums(A.PatternType, B.PatternType),
                             CompareEnums(A.DirPattern, B.DirPattern)}))
    {
        return Leading;
    }
    const int32 ByDirection = CompareEnums(A.Direction, B.Direction);
    const int32 ByAir = CompareAir(A.bAir, B.bAir);
    const int32 ByAttack = CompareEnums(A.Attack, B.Attack);
    // Both have the same motion. A motion move is told apart first by the direction it ends in, a button
    // move first by ground or air.
    return A.DirPattern != EKVRDirPattern::KVRDP_None ? FirstDifference({ByDirection, ByAir, ByAttack})
                                                      : FirstDifference({ByAir, ByAttack, ByDirection});
}
} // namespace

bool UMNNode_Move::CompareMoves(const UMNNode* A, const UMNNode* B)
{
    const UMNNode_Move* MoveA = Cast<UMNNode_Move>(A);
    const UMNNode_Move* MoveB = Cast<UMNNode_Move>(B);
    if (!MoveA || !MoveB)
    {
        return IsMadeLater(A, B);
    }
    const int32 ByKeys = CompareMoveKeys(MoveA->Move, MoveB->Move);
    return ByKeys != 0 ? ByKeys < 0 : IsMadeLater(A, B);
}
