// FText: display text. There is no localisation; a text is its string.
#pragma once

#include "Core/Containers/NameTypes.h"
#include "Core/Containers/UnrealString.h"

// Wraps a single FString, and every factory ends in FromString. Equality is case-sensitive here,
// because EqualTo uses the default of Equals, whereas FString's own == ignores ASCII case.
class FText
{
public:
    FText() = default;

    static FText FromString(const FString& Str)
    {
        FText Text;
        Text.Str = Str;
        return Text;
    }
    static FText FromName(FName Name) { return FromString(Name.ToString()); }
    static FText AsNumber(int64 Value) { return FromString(FString::FromInt(Value)); }
    // One shared instance, so callers can hold the reference.
    static const FText& GetEmpty()
    {
        static const FText Empty;
        return Empty;
    }

    const FString& ToString() const { return Str; }
    bool IsEmpty() const { return Str.IsEmpty(); }
    bool EqualTo(const FText& Other) const { return Str.Equals(Other.Str); }
    bool operator==(const FText& Other) const { return EqualTo(Other); }

private:
    FString Str;
};

// Namespace and Key are discarded by the preprocessor; only Literal reaches the text.
#define NSLOCTEXT(Namespace, Key, Literal) FText::FromString(FString(Literal))
#define LOCTEXT(Key, Literal) FText::FromString(FString(Literal))
