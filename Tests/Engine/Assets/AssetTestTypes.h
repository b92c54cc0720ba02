// Reflected types for the content loader tests.
#pragma once

#include "CoreUObject/CoreUObject.h"
#include "MoveNetworkRuntime/KVRMove.h"
#include "MoveNetworkRuntime/KVRPlayerBindings.h"

class UAssetTestPart : public UObject
{
    UCLASS_BODY(UAssetTestPart, UObject)

    int32 Size = 1;
    UAssetTestPart* Next = nullptr;
};

class UAssetTestSpecialPart : public UAssetTestPart
{
    UCLASS_BODY(UAssetTestSpecialPart, UAssetTestPart)

    float Power = 0.f;
};

class UAssetTestAbstractPart : public UAssetTestPart
{
    UCLASS_BODY(UAssetTestAbstractPart, UAssetTestPart)
};

struct FAssetTestPair
{
    USTRUCT_BODY(FAssetTestPair)

    FName Label;
    double Weight = 0.0;
    UAssetTestPart* Part = nullptr;
};

class UAssetTestObject : public UObject
{
    UCLASS_BODY(UAssetTestObject, UObject)

    UAssetTestObject();

    int32 Count = 0;
    uint8 Small = 0;
    int64 Big = 0;
    float Speed = 0.f;
    bool bFlag = false;
    FString Label;
    FText Title;
    FVector Offset;
    FKVRMove Move;
    FKVRPlayerBindings Bindings;
    TArray<FAssetTestPair> Pairs;
    TArray<UAssetTestPart*> Parts;
    TMap<FName, int32> Scores;
    TSet<FName> Tags;
    UAssetTestPart* Single = nullptr;
    UObject* Elsewhere = nullptr;
    TSubclassOf<UAssetTestPart> PartClass;
    FSoftObjectPath Soft;
    /** A default subobject content can edit in place. */
    UAssetTestPart* Owned = nullptr;

    /** A property named like the inner objects' name key: at the top of a file it is a property. */
    FString Name;

    int32 PostLoadCalls = 0;
    /** Checks that need the whole file run here; 666 stands for a failed check. */
    void PostLoad() override;
};
