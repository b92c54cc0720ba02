// FPoseSnapshot: a saved local pose, by bone in skeleton order, kept by name in an animation instance.
#pragma once

#include "CoreUObject/CoreUObject.h"

struct FPoseSnapshot
{
    USTRUCT_BODY(FPoseSnapshot)

    /** Local (parent-space) transforms in skeleton order. */
    TArray<FTransform> LocalTransforms;
    TArray<FName> BoneNames;
    FName SkeletalMeshName;
    FName SnapshotName;
    bool bIsValid = false;
};
