// Gameplay tags by name: FGameplayTag ("A.B.C", whose parents are "A.B" and "A") and FGameplayTagContainer.
#pragma once

#include "CoreUObject/CoreUObject.h"

struct FGameplayTagContainer;

/**
 * A hierarchical name. There is no tag registry: any name is a tag, and its parents are the names its dots
 * separate, so "Move.Special.Fireball" matches "Move.Special" and "Move". Names compare ignoring ASCII case.
 */
struct FGameplayTag
{
    USTRUCT_BODY(FGameplayTag)

    FGameplayTag() = default;
    explicit FGameplayTag(FName InTagName) : TagName(InTagName) {}

    /** The tag of that name (every name is one, so ErrorIfNotFound is ignored). */
    static FGameplayTag RequestGameplayTag(FName InTagName, bool ErrorIfNotFound = true);

    bool IsValid() const { return !TagName.IsNone(); }
    FName GetTagName() const { return TagName; }
    FString ToString() const { return TagName.ToString(); }
    /** True when this tag is TagToCheck or one of its children ("A.B" matches "A"). */
    bool MatchesTag(const FGameplayTag& TagToCheck) const;
    /** True when this tag matches one of the container's tags (parents included). */
    bool MatchesAny(const FGameplayTagContainer& ContainerToCheck) const;
    bool MatchesTagExact(const FGameplayTag& TagToCheck) const
    {
        return IsValid() && TagName == TagToCheck.TagName;
    }
    /** "A.B" for "A.B.C"; an empty tag for a tag without a parent. */
    FGameplayTag RequestDirectParent() const;

    bool operator==(const FGameplayTag& Other) const { return TagName == Other.TagName; }
    bool operator!=(const FGameplayTag& Other) const { return TagName != Other.TagName; }

    FName TagName;
};

inline uint32 GetTypeHash(const FGameplayTag& Tag)
{
    return GetTypeHash(Tag.TagName);
}

/** A list of distinct tags in the order they were added. In content: {"GameplayTags": ["A.B", "C"]} or "A.B,
 * C". */
struct FGameplayTagContainer
{
    USTRUCT_BODY(FGameplayTagContainer)

    FGameplayTagContainer() = default;
    explicit FGameplayTagContainer(const FGameplayTag& Tag) { AddTag(Tag); }

    static const FGameplayTagContainer EmptyContainer;

    int32 Num() const { return GameplayTags.Num(); }
    bool IsEmpty() const { return GameplayTags.IsEmpty(); }
    bool IsValid() const { return !IsEmpty(); }
    bool IsValidIndex(int32 Index) const { return GameplayTags.IsValidIndex(Index); }
    FGameplayTag GetByIndex(int32 Index) const
    {
        return IsValidIndex(Index) ? GameplayTags[Index] : FGameplayTag();
    }
    FGameplayTag First() const { return GetByIndex(0); }
    FGameplayTag Last() const { return GetByIndex(Num() - 1); }

    /** Adds a valid tag not yet present. */
    void AddTag(const FGameplayTag& TagToAdd);
    /** Adds without checking for a duplicate. */
    void AddTagFast(const FGameplayTag& TagToAdd) { GameplayTags.Add(TagToAdd); }
    void AppendTags(const FGameplayTagContainer& Other);
    /** True when the tag was present. */
    bool RemoveTag(const FGameplayTag& TagToRemove);
    void Reset() { GameplayTags.Reset(); }

    /** True when a tag of the container matches TagToCheck, parents included ({"A.B"} has "A"). */
    bool HasTag(const FGameplayTag& TagToCheck) const;
    bool HasTagExact(const FGameplayTag& TagToCheck) const
    {
        return TagToCheck.IsValid() && GameplayTags.Contains(TagToCheck);
    }
    /** False for an empty Other. */
    bool HasAny(const FGameplayTagContainer& Other) const;
    bool HasAnyExact(const FGameplayTagContainer& Other) const;
    /** True for an empty Other. */
    bool HasAll(const FGameplayTagContainer& Other) const;
    bool HasAllExact(const FGameplayTagContainer& Other) const;
    /** The tags of this container that match one of Other's. */
    FGameplayTagContainer Filter(const FGameplayTagContainer& Other) const;

    /** "A.B, C" (empty for none). */
    FString ToStringSimple() const;
    /** Fills the container from "A.B, C"; false (the container left empty) for a malformed name. */
    bool FromStringSimple(const FString& Text);

    bool operator==(const FGameplayTagContainer& Other) const;
    bool operator!=(const FGameplayTagContainer& Other) const { return !(*this == Other); }

    auto begin() const { return GameplayTags.begin(); }
    auto end() const { return GameplayTags.end(); }

    TArray<FGameplayTag> GameplayTags;
};
