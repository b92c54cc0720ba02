// Parsing a content file's text into its JSON tree.
#pragma once

#include "Core/CoreTypes.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace AssetsPrivate
{
/** Why a text is not JSON, and where (a byte offset into it). */
struct FJsonSyntaxError
{
    SIZE_T Offset = 0;
    std::string Detail;
    /** Not a syntax error but a number no double holds ("number overflow parsing '1e400'"). */
    bool bNumberOverflow = false;
    /** Not a syntax error but arrays and objects nested deeper than allowed (Offset is the bracket past it).
     */
    bool bTooDeep = false;
};

struct FJsonMember;

/**
 * One value of a parsed document. It owns nothing: its strings, elements and members live in the document
 * (or, for strings, in the text it was parsed from), so values are copied freely and never freed one by one.
 * The names of the queries follow the general JSON library the loader was first written against.
 */
class FJsonValue
{
public:
    using value_t = nlohmann::ordered_json::value_t;

    /** Walks an object's members; an array or a plain value has none. */
    class const_iterator
    {
    public:
        explicit const_iterator(const FJsonMember* InMember) : Member(InMember) {}
        std::string_view key() const;
        const FJsonValue& value() const;
        const FJsonValue& operator*() const { return value(); }
        const FJsonValue* operator->() const { return &value(); }
        inline const_iterator& operator++();
        bool operator==(const const_iterator& Other) const { return Member == Other.Member; }
        bool operator!=(const const_iterator& Other) const { return Member != Other.Member; }

    private:
        const FJsonMember* Member;
    };

    FJsonValue() = default;
    /** A string value viewing Text, which must outlive it. */
    explicit FJsonValue(std::string_view Text)
        : Type(value_t::string), Count(static_cast<uint32>(Text.size())), String(Text.data())
    {
    }

    static FJsonValue MakeBool(bool bValue);
    static FJsonValue MakeInteger(int64 Value);
    static FJsonValue MakeUnsigned(uint64 Value);
    static FJsonValue MakeFloat(double Value);
    static FJsonValue MakeArray(const FJsonValue* Elements, SIZE_T Num);
    static FJsonValue MakeObject(const FJsonMember* Members, SIZE_T Num);

    value_t type() const { return Type; }
    bool is_null() const { return Type == value_t::null; }
    bool is_object() const { return Type == value_t::object; }
    bool is_array() const { return Type == value_t::array; }
    bool is_string() const { return Type == value_t::string; }
    bool is_boolean() const { return Type == value_t::boolean; }
    bool is_number() const { return is_number_integer() || Type == value_t::number_float; }
    /** Integers with or without a sign. */
    bool is_number_integer() const { return Type == value_t::number_integer || is_number_unsigned(); }
    bool is_number_unsigned() const { return Type == value_t::number_unsigned; }
    bool is_primitive() const { return !is_object() && !is_array(); }

    /** Elements of an array, members of an object, else 0 (a string's length is GetString's). */
    SIZE_T size() const { return is_object() || is_array() ? Count : 0; }
    /** An array's element (Index below size()). */
    const FJsonValue& operator[](SIZE_T Index) const { return Elements[Index]; }
    /** An object's members, size() of them (null for any other value). */
    const FJsonMember* GetMembers() const { return is_object() ? Members : nullptr; }

    const_iterator begin() const;
    const_iterator end() const;
    /** The member Key of an object, or end(). */
    const_iterator find(std::string_view Key) const;
    bool contains(std::string_view Key) const { return find(Key) != end(); }

    std::string_view GetString() const
    {
        return is_string() ? std::string_view(String, Count) : std::string_view();
    }
    /** The number (or boolean) converted to T, as a cast from the stored type converts it. */
    template <typename T>
    T get() const
    {
        switch (Type)
        {
        case value_t::boolean:
            return static_cast<T>(Bool);
        case value_t::number_integer:
            return static_cast<T>(Integer);
        case value_t::number_unsigned:
            return static_cast<T>(Unsigned);
        case value_t::number_float:
            return static_cast<T>(Float);
        default:
            return T();
        }
    }

    /** The value as the general JSON library holds it (for texts it writes, and for comparison). */
    nlohmann::ordered_json ToLibraryJson() const;

private:
    value_t Type = value_t::null;
    /** Length of a string, elements of an array, members of an object. */
    uint32 Count = 0;
    union
    {
        bool Bool;
        int64 Integer = 0;
        uint64 Unsigned;
        double Float;
        const char* String;
        const FJsonValue* Elements;
        const FJsonMember* Members;
    };
};

struct FJsonMember
{
    std::string_view Key;
    FJsonValue Value;
};

inline std::string_view FJsonValue::const_iterator::key() const
{
    return Member->Key;
}
inline const FJsonValue& FJsonValue::const_iterator::value() const
{
    return Member->Value;
}
inline FJsonValue::const_iterator& FJsonValue::const_iterator::operator++()
{
    ++Member;
    return *this;
}
inline FJsonValue::const_iterator FJsonValue::begin() const
{
    return const_iterator(is_object() ? Members : nullptr);
}
inline FJsonValue::const_iterator FJsonValue::end() const
{
    return const_iterator(is_object() ? Members + Count : nullptr);
}

/**
 * A parsed text: its root value and the storage of everything below it. Strings without escapes view the
 * text, which the document keeps: the text it took (TakeText) is parsed where it is, any other is copied.
 */
class FJsonDocument
{
public:
    FJsonDocument() = default;
    FJsonDocument(const FJsonDocument&) = delete;
    FJsonDocument& operator=(const FJsonDocument&) = delete;

    /**
     * Room for a text of Size bytes, kept with the document, for the caller to fill (a file read straight
     * into it); parsing GetText() then needs no copy of it.
     */
    char* MakeText(SIZE_T Size);
    std::string_view GetText() const { return std::string_view(OwnedText.get(), TextSize); }

    /**
     * Parses strict JSON (UTF-8, no comments, one value), keeping the order of object keys; a repeated key
     * keeps its first place and its last value. Arrays and objects nest at most MaxDepth levels (the parser
     * recurses once per level). Numbers without a fraction or exponent are integers when they fit 64 bits.
     */
    bool Parse(std::string_view Text, int32 MaxDepth, FJsonSyntaxError& OutError);
    const FJsonValue& GetRoot() const { return Root; }
    /** Objects in the document, and the most elements or members of any one array or object. */
    int32 GetObjectCount() const { return ObjectCount; }
    SIZE_T GetLargestContainer() const { return LargestContainer; }
    void NoteContainer(SIZE_T Num, bool bObject)
    {
        LargestContainer = std::max(LargestContainer, Num);
        ObjectCount += bObject ? 1 : 0;
    }

    /** Storage for Num values of T (trivially destructible), kept until the document goes. */
    template <typename T>
    T* Allocate(SIZE_T Num)
    {
        static_assert(std::is_trivially_destructible_v<T>);
        const SIZE_T Bytes = Num * sizeof(T);
        const uintptr_t At = (reinterpret_cast<uintptr_t>(Cursor) + alignof(T) - 1) & ~(alignof(T) - 1);
        if (Cursor && At + Bytes <= reinterpret_cast<uintptr_t>(Cursor) + Left)
        {
            Left -= At + Bytes - reinterpret_cast<uintptr_t>(Cursor);
            Cursor = reinterpret_cast<char*>(At + Bytes);
            return reinterpret_cast<T*>(At);
        }
        return static_cast<T*>(AllocateBytes(Bytes, alignof(T)));
    }
    std::string_view CopyString(std::string_view Text);

private:
    void* AllocateBytes(SIZE_T Bytes, SIZE_T Alignment);

    /** The text and a NUL byte past it. */
    std::unique_ptr<char[]> OwnedText;
    SIZE_T TextSize = 0;
    FJsonValue Root;
    int32 ObjectCount = 0;
    SIZE_T LargestContainer = 0;
    std::vector<std::unique_ptr<char[]>> Blocks;
    char* Cursor = nullptr;
    SIZE_T Left = 0;
    SIZE_T NextBlockBytes = 4096;
};

/** ParseJsonText into the general JSON library's tree (with the same rules as FJsonDocument::Parse). */
bool ParseJsonText(std::string_view Text, int32 MaxDepth, nlohmann::ordered_json& Out,
                   FJsonSyntaxError& OutError);
} // namespace AssetsPrivate
