// FSoftObjectPath: a path to an object that is resolved only when asked, and never loads.
#pragma once

#include "Core/Containers/UnrealString.h"
#include "CoreUObject/UObject/Class.h"

class FSoftObjectPath
{
public:
    FSoftObjectPath() = default;
    /** Accepts "/Game/Dir/Name.Name" and the typed form "Material'/Game/Dir/Name.Name'". */
    FSoftObjectPath(const FString& Path) { SetPath(Path); }
    FSoftObjectPath(const TCHAR* Path) { SetPath(FString(Path)); }
    FSoftObjectPath(const UObject* Object) { SetPath(Object ? Object->GetPathName() : FString()); }

    void SetPath(const FString& Path);
    const FString& ToString() const { return AssetPath; }
    bool IsNull() const { return AssetPath.IsEmpty(); }
    bool IsValid() const { return !IsNull(); }
    /** The object if it is already loaded, else null. */
    UObject* ResolveObject() const;
    void Reset() { AssetPath.Empty(); }
    bool operator==(const FSoftObjectPath& Other) const { return AssetPath == Other.AssetPath; }

private:
    FString AssetPath;
};

inline uint32 GetTypeHash(const FSoftObjectPath& Path)
{
    return GetTypeHash(Path.ToString());
}

/** A soft path to an object of T. */
template <typename T>
class TSoftObjectPtr
{
public:
    TSoftObjectPtr() = default;
    TSoftObjectPtr(const FSoftObjectPath& InPath) : Path(InPath) {}
    TSoftObjectPtr(const T* Object) : Path(Object) {}

    T* Get() const { return Cast<T>(Path.ResolveObject()); }
    const FSoftObjectPath& ToSoftObjectPath() const { return Path; }
    FSoftObjectPath& ToSoftObjectPath() { return Path; }
    bool IsNull() const { return Path.IsNull(); }
    bool operator==(const TSoftObjectPtr& Other) const { return Path == Other.Path; }

private:
    FSoftObjectPath Path;
};
