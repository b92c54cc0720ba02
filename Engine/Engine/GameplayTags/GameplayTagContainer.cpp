// Gameplay tags: matching by dotted prefix, container operations and the text forms content writes.
#include "Engine/GameplayTags/GameplayTagContainer.h"

#include <cstring>

namespace
{
// Matches hierarchical tags by their dotted names and converts tags and containers to and from
// text for reflection. A match runs one way: a child matches its parent, but a parent does not
// match its child. The container queries are linear scans built on the single-tag tests; HasTag
// and its relatives accept children, while the Exact forms need equal names. Imported text must
// pass IsValidTagName before it becomes a tag, whereas RequestGameplayTag takes its name as given.
// AddTag keeps the list distinct, and equality depends on that.
char FoldCase(char C)
{
    return (C >= 'A' && C <= 'Z') ? static_cast<char>(C - 'A' + 'a') : C;
}

/** True when Name is Parent or starts with Parent followed by a dot (ASCII case ignored). */
bool IsSameOrChildName(const TCHAR* Name, const TCHAR* Parent)
{
    const SIZE_T ParentLength = std::strlen(Parent);
    for (SIZE_T Index = 0; Index < ParentLength; ++Index)
    {
        // The end test stops the walk when Name is shorter than Parent: "A" against "A.B" fails at
        // index 1, before anything past the terminator is read.
        if (Name[Index] == '\0' || FoldCase(Name[Index]) != FoldCase(Parent[Index]))
        {
            return false;
        }
    }
    // The character after the prefix decides. For parent "Move", both "Move" and "Move.Special"
    // pass, but "Movement" fails on its 'm'.
    return Name[ParentLength] == '\0' || Name[ParentLength] == '.';
}

/** A tag name is dot-separated non-empty segments without spaces, commas or quotes. */
bool IsValidTagName(const FString& Name)
{
    // The empty test must come first, since the other two index the first and last characters.
    if (Name.IsEmpty() || Name[0] == '.' || Name[Name.Len() - 1] == '.')
    {
        return false;
    }
    for (int32 Index = 0; Index < Name.Len(); ++Index)
    {
        const char C = Name[Index];
        // Reading Index + 1 stays inside the name because a trailing dot was rejected above.
        // "A..B" fails at its first dot.
        if (C == ' ' || C == '\t' || C == '\n' || C == '\r' || C == ',' || C == '"' || C == '\'' ||
            (C == '.' && Name[Index + 1] == '.'))
        {
            return false;
        }
    }
    return true;
}

bool ImportTag(void* Data, const FString& Text)
{
    const FString Name = Text.TrimStartAndEnd();
    // Blank text skips the name check and is accepted. A malformed name returns before Data is
    // written, so the old tag stays.
    if (!Name.IsEmpty() && !IsValidTagName(Name))
    {
        return false;
    }
    static_cast<FGameplayTag*>(Data)->TagName = FName(Name);
    return true;
}

FString ExportTag(const void* Data)
{
    return static_cast<const FGameplayTag*>(Data)->ToString();
}

// Unlike ImportTag, a failed import does not keep the old value: FromStringSimple empties the
// container first.
bool ImportContainer(void* Data, const FString& Text)
{
    return static_cast<FGameplayTagContainer*>(Data)->FromStringSimple(Text);
}

FString ExportContainer(const void* Data)
{
    return static_cast<const FGameplayTagContainer*>(Data)->ToStringSimple();
}
} // namespace

IMPLEMENT_STRUCT(FGameplayTag, "/Script/GameplayTags")
{
    REFLECT_PROPERTY(TagName, CPF_Edit);
}
REFLECT_TEXT_FORM(FGameplayTag, &ImportTag, &ExportTag)

IMPLEMENT_STRUCT(FGameplayTagContainer, "/Script/GameplayTags")
{
    REFLECT_PROPERTY(GameplayTags, CPF_Edit);
}
REFLECT_TEXT_FORM(FGameplayTagContainer, &ImportContainer, &ExportContainer)

const FGameplayTagContainer FGameplayTagContainer::EmptyContainer;

FGameplayTag FGameplayTag::RequestGameplayTag(FName InTagName, bool ErrorIfNotFound)
{
    (void)ErrorIfNotFound;
    return FGameplayTag(InTagName);
}

bool FGameplayTag::MatchesTag(const FGameplayTag& TagToCheck) const
{
    // Both tags must be valid, so an empty tag neither matches anything nor is matched, not even
    // by another empty tag.
    return IsValid() && TagToCheck.IsValid() &&
           IsSameOrChildName(TagName.GetPlainNameChars(), TagToCheck.TagName.GetPlainNameChars());
}

bool FGameplayTag::MatchesAny(const FGameplayTagContainer& ContainerToCheck) const
{
    for (const FGameplayTag& Tag : ContainerToCheck)
    {
        if (MatchesTag(Tag))
        {
            return true;
        }
    }
    return false;
}

FGameplayTag FGameplayTag::RequestDirectParent() const
{
    const FString Name = TagName.ToString();
    int32 Dot = INDEX_NONE;
    // Cuts at the last dot: for "A.B.C" Dot is 3 and Left(3) gives "A.B". "A" has no dot and gives
    // an empty tag.
    return Name.FindLastChar('.', Dot) ? FGameplayTag(FName(Name.Left(Dot))) : FGameplayTag();
}

void FGameplayTagContainer::AddTag(const FGameplayTag& TagToAdd)
{
    // An invalid tag is dropped silently, and so is one already present.
    if (TagToAdd.IsValid())
    {
        GameplayTags.AddUnique(TagToAdd);
    }
}

void FGameplayTagContainer::AppendTags(const FGameplayTagContainer& Other)
{
    for (const FGameplayTag& Tag : Other.GameplayTags)
    {
        AddTag(Tag);
    }
}

bool FGameplayTagContainer::RemoveTag(const FGameplayTag& TagToRemove)
{
    // Takes out one entry at most, which is enough while the tags are distinct.
    return GameplayTags.RemoveSingle(TagToRemove) > 0;
}

bool FGameplayTagContainer::HasTag(const FGameplayTag& TagToCheck) const
{
    for (const FGameplayTag& Tag : GameplayTags)
    {
        // The container's own tag is on the child side: {"A.B"} has "A", but {"A"} does not have
        // "A.B".
        if (Tag.MatchesTag(TagToCheck))
        {
            return true;
        }
    }
    return false;
}

bool FGameplayTagContainer::HasAny(const FGameplayTagContainer& Other) const
{
    for (const FGameplayTag& Tag : Other.GameplayTags)
    {
        if (HasTag(Tag))
        {
            return true;
        }
    }
    return false;
}

bool FGameplayTagContainer::HasAnyExact(const FGameplayTagContainer& Other) const
{
    for (const FGameplayTag& Tag : Other.GameplayTags)
    {
        if (HasTagExact(Tag))
        {
            return true;
        }
    }
    return false;
}

bool FGameplayTagContainer::HasAll(const FGameplayTagContainer& Other) const
{
    for (const FGameplayTag& Tag : Other.GameplayTags)
    {
        // One tag may satisfy several: {"A.B"} has all of {"A", "A.B"}. An invalid tag in Other
        // makes the result false.
        if (!HasTag(Tag))
        {
            return false;
        }
    }
    return true;
}

bool FGameplayTagContainer::HasAllExact(const FGameplayTagContainer& Other) const
{
    for (const FGameplayTag& Tag : Other.GameplayTags)
    {
        if (!HasTagExact(Tag))
        {
            return false;
        }
    }
    return true;
}

FGameplayTagContainer FGameplayTagContainer::Filter(const FGameplayTagContainer& Other) const
{
    FGameplayTagContainer Result;
    for (const FGameplayTag& Tag : GameplayTags)
    {
        if (Tag.MatchesAny(Other))
        {
            // The duplicate check can be skipped because the tags come from this container's own
            // distinct list; their order is kept.
            Result.AddTagFast(Tag);
        }
    }
    return Result;
}

FString FGameplayTagContainer::ToStringSimple() const
{
    FString Text;
    for (int32 Index = 0; Index < GameplayTags.Num(); ++Index)
    {
        if (Index > 0)
        {
            Text += ", ";
        }
        Text += GameplayTags[Index].ToString();
    }
    return Text;
}

bool FGameplayTagContainer::FromStringSimple(const FString& Text)
{
    Reset();
    TArray<FString> Parts;
    // Passing false keeps empty pieces, so "A,,B" yields an empty name that the check below
    // rejects.
    Text.ParseIntoArray(Parts, ",", false);
    // Blank text means an empty container. It has to be handled before the loop, where an empty
    // piece counts as malformed.
    if (Text.TrimStartAndEnd().IsEmpty())
    {
        return true;
    }
    for (const FString& Part : Parts)
    {
        const FString Name = Part.TrimStartAndEnd();
        if (!IsValidTagName(Name))
        {
            // Drops the tags already added, so "A, B..C" leaves nothing rather than just "A".
            Reset();
            return false;
        }
        AddTag(FGameplayTag(FName(Name)));
    }
    return true;
}

bool FGameplayTagContainer::operator==(const FGameplayTagContainer& Other) const
{
    // Order does not matter: {"A", "B"} equals {"B", "A"}. Equal counts plus one-way containment
    // prove equality only while both lists hold distinct, valid tags.
    return Num() == Other.Num() && HasAllExact(Other);
}
