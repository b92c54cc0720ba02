// The loader's internals: per-asset records, the load session, and the reader of one file.
#pragma once

#include "Assets/AssetLoader.h"
#include "CoreUObject/CoreUObject.h"

#include "Assets/Private/JsonText.h"

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace AssetsPrivate
{
using FJson = FJsonValue;

enum class EAssetState : uint8
{
    Loading,
    Loaded,
    Failed,
};

/** One content file: its state, its objects and what it referenced. */
struct FAssetRecord
{
    FString PackagePath;
    FString File;
    EAssetState State = EAssetState::Loading;
    /** Weak: code may destroy what was loaded, and the record must not dangle then. */
    TWeakObjectPtr<UPackage> Package;
    TWeakObjectPtr<UObject> Asset;
    TArray<FLoadError> Errors;
    TArray<FAssetRecord*> DependsOn;
    /** Objects made from this file, for PostLoad. */
    TArray<UObject*> Objects;
};

/** Every record, by package path (case-insensitive). */
class FAssetRegistry
{
public:
    static FAssetRegistry& Get();
    FAssetRecord* Find(const FString& PackagePath);
    FAssetRecord* Add(const FString& PackagePath);
    /** Forgets one record, moving its package out of the way so that the path can load again. */
    void Forget(const FString& PackagePath);
    void Reset();

private:
    std::unordered_map<std::string, std::unique_ptr<FAssetRecord>> Records;
};

/**
 * The outermost load and everything it pulls in. When it ends, assets that depend on a failed one fail
 * too, and the survivors get PostLoad.
 */
class FLoadSession
{
public:
    static FLoadSession* GetCurrent();
    FLoadSession();
    ~FLoadSession();
    FLoadSession(const FLoadSession&) = delete;
    FLoadSession& operator=(const FLoadSession&) = delete;

    void Track(FAssetRecord* Record) { Records.Add(Record); }
    int32 Depth = 0;

private:
    void Finish();

    FLoadSession* Outer;
    TArray<FAssetRecord*> Records;
};

/**
 * Loads (or finds) the package of a "/Game/..." path; null when it cannot exist. KnownFile: the path's file,
 * when the caller has just checked it.
 */
FAssetRecord* LoadPackage(const FString& PackagePath, FAssetRecord* Referrer,
                          const FString* KnownFile = nullptr);
/** "/Game/Dir/Name.Name:Inner" -> "/Game/Dir/Name". */
FString PackagePathOf(const FString& Path);
/** Marks every object of a failed package destroyed. */
void DestroyPackageContents(UPackage* Package);

/**
 * Where in a file a value is ("Notifies[3].NotifyStateClass"), kept as references to the enclosing keys so
 * that the text is only spelled out for an error. Lives on the stack of the reader's calls; never stored.
 */
class FKeyPath
{
public:
    FKeyPath(const FString& InRoot) : Root(&InRoot) {}
    FKeyPath(const char* InLiteral) : Literal(InLiteral) {}
    FKeyPath(const FKeyPath& InParent, std::string_view InName)
        : Parent(&InParent), Name(InName), bNamed(true)
    {
    }
    FKeyPath(const FKeyPath& InParent, const char* InLiteral) : Parent(&InParent), Literal(InLiteral) {}
    FKeyPath(const FKeyPath& InParent, int32 InIndex) : Parent(&InParent), Index(InIndex) {}

    FString ToString() const;

private:
    void AppendTo(FString& Out) const;

    const FKeyPath* Parent = nullptr;
    const FString* Root = nullptr;
    std::string_view Name;
    bool bNamed = false;
    const char* Literal = nullptr;
    int32 Index = INDEX_NONE;
};

inline FKeyPath JoinKey(const FKeyPath& Prefix, std::string_view Name)
{
    return FKeyPath(Prefix, Name);
}
inline FKeyPath JoinKey(const FKeyPath& Prefix, const char* Name)
{
    return FKeyPath(Prefix, Name);
}
inline FKeyPath IndexKey(const FKeyPath& Prefix, int32 Index)
{
    return FKeyPath(Prefix, Index);
}

/** A floating-point field of a structure of plain numbers: its name, where it is and whether a float. */
struct FPlainFloatField
{
    std::string_view Name;
    int32 Offset = 0;
    bool bFloat = false;
};

/** Reads one file's JSON into objects, in two passes: create the objects, then set the values. */
class FFileReader
{
public:
    FFileReader(FAssetRecord& InRecord, TArray<FLoadError>& InErrors) : Record(InRecord), Errors(InErrors) {}
    /** The file's parsed document, which content classes keep for the values they give later objects. */
    void SetDocument(std::shared_ptr<const FJsonDocument> InDocument) { Document = std::move(InDocument); }

    /**
     * Whether the file keeps to the loader's limits on array lengths and object count, checked before any
     * object of it is made (else an error names the first key past one).
     */
    bool IsWithinLimits(const FJson& Root);
    /** The file's top object (a plain asset or a content class). */
    UObject* ReadAsset(const FJson& Root, const FString& AssetName);
    /** Applies an object's JSON (pass 1 and pass 2) onto an existing object. */
    void ApplyToObject(UObject* Object, const FJson& Node, const FKeyPath& KeyPrefix);

    void Error(const FKeyPath& Key, const FString& Reason);
    bool HasErrors() const { return Errors.Num() > ErrorsAtStart; }

    /** Resolves a class name or path, loading content classes; errors when it is not Limit or below it. */
    UClass* ResolveClass(const FString& Name, const UClass* Limit, const FKeyPath& Key, bool bForInstance);

private:
    UObject* ReadContentClass(const FJson& Root, const FString& AssetName);

    // Pass 1: objects.
    void CreateInObject(UObject* Object, const FJson& Node, const FKeyPath& Key);
    void CreateInStruct(const UStruct* Type, const FJson& Node, UObject* Owner, void* Data,
                        const FKeyPath& Key);
    void CreateInValue(const FProperty* Property, const FJson& Value, UObject* Owner, void* ValuePtr,
                       const FKeyPath& Key);
    /** Whether a value of the property can hold inner objects to make (answers kept for this file). */
    bool MayHoldObjects(const FProperty* Property);
    UObject* CreateInnerObject(const FJson& Node, const UClass* Limit, UObject* Outer, const FKeyPath& Key);

    // Pass 2: values.
    void ReadObject(UObject* Object, const FJson& Node, const FKeyPath& Key);
    void ReadStructFields(const UStruct* Type, void* Data, const FJson& Node, UObject* Owner,
                          const FKeyPath& Key);
    void ReadValue(const FProperty* Property, void* Value, const FJson& Json, UObject* Owner,
                   const FKeyPath& Key);
    void ReadBool(const FBoolProperty* Property, void* Value, const FJson& Json, const FKeyPath& Key);
    void ReadNumber(const FNumericProperty* Property, void* Value, const FJson& Json, const FKeyPath& Key);
    bool IsWithinDeclaredRange(const FNumericProperty* Property, const FJson& Json, const FKeyPath& Key);
    void ReadFloatingPoint(const FNumericProperty* Property, void* Value, const FJson& Json,
                           const FKeyPath& Key);
    void ReadInteger(const FNumericProperty* Property, void* Value, const FJson& Json, const FKeyPath& Key);
    void ReadEnum(const FEnumProperty* Property, void* Value, const FJson& Json, const FKeyPath& Key);
    void ReadString(const FProperty* Property, void* Value, const FJson& Json, const FKeyPath& Key);
    bool CheckContentPath(EContentPath Kind, const FString& Path, const FKeyPath& Key);
    void ReadSoftPath(void* Value, const FJson& Json, const FKeyPath& Key);
    void ReadStruct(const UScriptStruct* Type, void* Value, const FJson& Json, UObject* Owner,
                    const FKeyPath& Key);
    void ReadNumberList(const TArray<FProperty*>& Fields, const UScriptStruct* Type, void* Value,
                        const FJson& Json, UObject* Owner, const FKeyPath& Key);
    void ReadArray(const FArrayProperty* Property, void* Value, const FJson& Json, UObject* Owner,
                   const FKeyPath& Key);
    void ReadSet(const FSetProperty* Property, void* Value, const FJson& Json, UObject* Owner,
                 const FKeyPath& Key);
    void ReadObjectReference(const FObjectPropertyBase* Property, void* Value, const FJson& Json,
                             UObject* Owner, const FKeyPath& Key);
    void ReadMap(const FMapProperty* Property, void* Value, const FJson& Json, UObject* Owner,
                 const FKeyPath& Key);
    UObject* ResolveObjectPath(const FString& Path, const UClass* Limit, const FKeyPath& Key);

    FProperty* FindProperty(const UStruct* Type, std::string_view Name) const;
    static FProperty* FindPropertyUncached(const UStruct* Type, std::string_view Name);

    /** What reading a structure's value needs of its fields. */
    struct FStructShape
    {
        TArray<FProperty*> Fields;
        /** Its one field is an array: the value may be written as that bare array. */
        bool bOnlyList = false;
        /** Every field is a number: the value may be written as an array of them. */
        bool bAllNumeric = false;
        /** Every field is a floating-point number without a declared range (ReadPlainFloats applies). */
        bool bPlainFloats = false;
        /** The fields' names and places, while bPlainFloats. */
        TArray<FPlainFloatField> PlainFields;
        /** The field of each one-letter name (an ASCII letter), or INDEX_NONE, while bPlainFloats. */
        std::array<int8, 128> LetterFields{};
        /** Where the last value written as an object began, where the next is likely to. */
        mutable int32 FirstFieldHint = 0;
    };
    const FStructShape& GetShape(const UScriptStruct* Type);
    /** Reads a structure of plain floating-point fields written plainly; false (maybe part set) for any
     * other. */
    bool ReadPlainFloats(const FStructShape& Shape, void* Data, const FJson& Json);
    /** "Class" always names the class; "Name" names an inner object, but is a property of the file's top
     * object. */
    bool IsReservedKey(std::string_view Name, bool bTopLevel) const
    {
        return Name == "Class" || (Name == "Name" && !bTopLevel);
    }

    FAssetRecord& Record;
    TArray<FLoadError>& Errors;
    std::shared_ptr<const FJsonDocument> Document;
    int32 ErrorsAtStart = Errors.Num();
    /** The object whose JSON is being applied as a whole (the asset, or an object given class defaults). */
    UObject* TopObject = nullptr;
    std::unordered_map<const FJson*, UObject*> Created;
    /** FindProperty's answers by type, for names that view this file's text (or literals). */
    mutable std::unordered_map<const UStruct*, std::vector<std::pair<std::string_view, FProperty*>>>
        FieldLookups;
    mutable const UStruct* LastLookupType = nullptr;
    mutable std::vector<std::pair<std::string_view, FProperty*>>* LastLookups = nullptr;
    std::unordered_map<const UScriptStruct*, FStructShape> Shapes;
    const UScriptStruct* LastShapeType = nullptr;
    const FStructShape* LastShape = nullptr;
    std::unordered_map<const FProperty*, bool> ObjectBearing;
    TMap<FName, UObject*> Named;
    TSet<FName> AmbiguousNames;
};

} // namespace AssetsPrivate
