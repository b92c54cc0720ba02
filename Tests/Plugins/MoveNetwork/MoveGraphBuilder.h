// Small move networks built in code for the move-network tests.
#pragma once

#include "MoveNetworkRuntime/MoveNetwork.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

/** A move with the input keys the ordering looks at; everything else default. */
inline FKVRMove MakeMove(EKVRMoveType Type, EKVRDirPattern Pattern = EKVRDirPattern::KVRDP_None,
                         EKVRMoveDir Direction = EKVRMoveDir::KVRMD_None,
                         EKVRInputAttack Attack = EKVRInputAttack::KVRIA_None, bool bAir = false,
                         EKVRPatternType PatternType = EKVRPatternType::KVRPT_None)
{
    FKVRMove Move;
    Move.MoveType = Type;
    Move.DirPattern = Pattern;
    Move.Direction = Direction;
    Move.Attack = Attack;
    Move.bAir = bAir;
    Move.PatternType = PatternType;
    return Move;
}

/** Builds one network node by node; its nodes live in it and name it as their graph. */
class FMoveGraphBuilder
{
public:
    FMoveGraphBuilder() : Network(NewObject<UMoveNetwork>()) {}
    ~FMoveGraphBuilder() { Network->MarkPendingKill(); }
    FMoveGraphBuilder(const FMoveGraphBuilder&) = delete;
    FMoveGraphBuilder& operator=(const FMoveGraphBuilder&) = delete;

    /** A move node; a null name gives it a made-up one. */
    UMNNode_Move* Move(const char* Name, const FKVRMove& Move = FKVRMove())
    {
        UMNNode_Move* Node = Add<UMNNode_Move>(Name);
        Node->Move = Move;
        return Node;
    }
    UMNNode_Reroute* Reroute(const char* Name) { return Add<UMNNode_Reroute>(Name); }
    UMNNode* Plain(const char* Name) { return Add<UMNNode>(Name); }

    /** An edge Parent -> Child, kept in the children, the parents and the edge map. */
    FMoveGraphBuilder& Link(UMNNode* Parent, UMNNode* Child)
    {
        Parent->ChildrenNodes.Add(Child);
        if (Child)
        {
            Child->ParentNodes.AddUnique(Parent);
        }
        return *this;
    }
    FMoveGraphBuilder& Root(UMNNode* Node)
    {
        Network->RootNodes.Add(Node);
        return *this;
    }

    /** The node of this name; null for "-" (a null entry). */
    UMNNode* Find(const std::string& Name) const
    {
        if (Name == "-")
        {
            return nullptr;
        }
        UMNNode* Found = FindObject<UMNNode>(Network, FString(Name.c_str()));
        EXPECT_NE(Found, nullptr) << "no node " << Name;
        return Found;
    }

    UMoveNetwork* Network;

private:
    template <typename T>
    T* Add(const char* Name)
    {
        T* Node = NewObject<T>(Network, Name ? FName(Name) : NAME_None);
        Node->Graph = Network;
        Network->AllNodes.Add(Node);
        return Node;
    }
};

/** Node names, "-" for a null entry, for readable comparisons. */
inline std::vector<std::string> NamesOf(const TArray<UMNNode*>& Nodes)
{
    std::vector<std::string> Names;
    for (const UMNNode* Node : Nodes)
    {
        Names.push_back(Node ? Node->GetName().ToStdString() : "-");
    }
    return Names;
}

inline std::vector<std::string> NamesOf(const TArray<UMNNode_Move*>& Nodes)
{
    std::vector<std::string> Names;
    for (const UMNNode_Move* Node : Nodes)
    {
        Names.push_back(Node ? Node->GetName().ToStdString() : "-");
    }
    return Names;
}
