// Move-network costs: building the cancel table of a fighter-sized network, and sorting its moves.
#include "CoreUObject/Modules/ModuleManager.h"
#include "MoveNetworkRuntime/MNComboSet.h"
#include "MoveNetworkRuntime/MoveNetwork.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

namespace
{
/**
 * A network shaped like a large fighter's: mostly move nodes of every category and motion, some reroute
 * hubs, each node with a few children further down and now and then one back up (chains into themselves
 * and loops), from a fixed seed.
 */
UMoveNetwork* MakeNetwork(int32 NodeCount)
{
    std::mt19937 Random(20240601u);
    UMoveNetwork* Network = NewObject<UMoveNetwork>();
    for (int32 Index = 0; Index < NodeCount; ++Index)
    {
        if (Index % 8 == 7)
        {
            Network->AllNodes.Add(NewObject<UMNNode_Reroute>(Network));
            continue;
        }
        UMNNode_Move* Node = NewObject<UMNNode_Move>(Network);
        Node->Move.MoveType = static_cast<EKVRMoveType>(Random() % 7);
        Node->Move.DirPattern = static_cast<EKVRDirPattern>(Random() % 7);
        Node->Move.PatternType = Node->Move.DirPattern == EKVRDirPattern::KVRDP_None
                                     ? EKVRPatternType::KVRPT_None
                                     : EKVRPatternType::KVRPT_Single;
        Node->Move.Direction = static_cast<EKVRMoveDir>(Random() % 9);
        Node->Move.Attack = static_cast<EKVRInputAttack>(Random() % 18);
        Node->Move.bAir = Random() % 4 == 0;
        Network->AllNodes.Add(Node);
    }
    for (int32 Index = 0; Index < NodeCount; ++Index)
    {
        UMNNode* Node = Network->AllNodes[Index];
        const int32 Children = 1 + static_cast<int32>(Random() % 4);
        for (int32 Child = 0; Child < Children && Index + 1 < NodeCount; ++Child)
        {
            const int32 Below =
                Index + 1 + static_cast<int32>(Random() % std::min(12, NodeCount - Index - 1));
            Node->ChildrenNodes.Add(Network->AllNodes[Below]);
        }
        if (Random() % 10 == 0)
        {
            Node->ChildrenNodes.Add(Network->AllNodes[static_cast<int32>(Random() % (Index + 1))]);
        }
        if (Index % 5 == 0)
        {
            Network->RootNodes.Add(Node);
        }
    }
    return Network;
}

void BuildCancelTable(benchmark::State& State)
{
    UMoveNetwork* Network = MakeNetwork(static_cast<int32>(State.range(0)));
    UMNComboSet* ComboSet = NewObject<UMNComboSet>();
    for (auto _ : State)
    {
        ComboSet->Build(Network);
        benchmark::DoNotOptimize(ComboSet->GetCancelMap().Num());
    }
    State.SetItemsProcessed(State.iterations() * Network->AllNodes.Num());
    ComboSet->MarkPendingKill();
    Network->MarkPendingKill();
}
BENCHMARK(BuildCancelTable)->Arg(50)->Arg(200);

void SortNodes(benchmark::State& State)
{
    UMoveNetwork* Network = MakeNetwork(static_cast<int32>(State.range(0)));
    TArray<UMNNode*> Sorted;
    for (auto _ : State)
    {
        Network->GetSortedNodes(Sorted);
        benchmark::DoNotOptimize(Sorted.GetData());
    }
    Network->MarkPendingKill();
}
BENCHMARK(SortNodes)->Arg(200);
} // namespace
