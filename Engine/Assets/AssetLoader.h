// Loading content: JSON files under the content root turned into reflected objects by property name.
//
// "/Game/Dir/Name" (or "/Game/Dir/Name.Name") is <content root>/Dir/Name.json. A file holds one asset:
//   {"Class": "/Script/Module.ClassName", "<Property>": <value>, ...}
// with inner objects nested as {"Class": ..., "Name": ..., ...}, references to other assets by path,
// references to inner objects of the same file as "#Name", and structures, arrays and maps
// ([[key, value], ...]) by value. A content class is {"Class": "Class", "Parent": <class>, "Defaults": {...},
// "Components": [...]} and registers "/Game/Dir/Name.Name_C". Any error fails the whole asset.
#pragma once

#include "Core/Containers/Array.h"
#include "Core/Containers/UnrealString.h"
#include "CoreUObject/UObject/Class.h"

#include <string>
#include <unordered_map>

/** One problem in a content file: which file, where in it, and what is wrong. */
struct FLoadError
{
    FString File;
    /** The key's path, e.g. "Notifies[3].NotifyStateClass.Damage" (empty for the whole file). */
    FString Key;
    FString Reason;

    /** "file: key: reason". */
    FString ToString() const;
};

/** Bounds that keep hostile files from exhausting the loader. */
struct FContentLimits
{
    int64 MaxFileBytes = 16 * 1024 * 1024;
    int32 MaxDepth = 64;
    int32 MaxArrayLength = 100000;
    /** JSON objects in one file (each may become an inner object). */
    int32 MaxObjects = 100000;
};

class FContentLoader
{
public:
    static FContentLoader& Get();

    /** The directory "/Game/" maps to; defaults to the project's Content directory. */
    void SetContentRoot(const FString& Directory);
    const FString& GetContentRoot() const { return ContentRoot; }
    const FContentLimits& GetLimits() const { return Limits; }
    void SetLimits(const FContentLimits& InLimits) { Limits = InLimits; }

    /**
     * The object at Path ("/Game/Dir/Name", "/Game/Dir/Name.Name", "/Game/Dir/Name.Name:Inner", or a
     * "/Script/..." type), loading its file once; null when it is missing, of another class or failed to
     * load.
     */
    UObject* LoadObject(const UClass* Class, const FString& Path);
    /** The class at Path: a native class ("/Script/Module.Name", or a short name) or a content class. */
    UClass* LoadClass(const UClass* BaseClass, const FString& Path);

    /** Loads the asset of one file (an absolute or root-relative path to a .json file). */
    UObject* LoadFile(const FString& FilePath);

    /** Every error of every load so far, in the order found. */
    const TArray<FLoadError>& GetErrors() const { return Errors; }
    /** The errors that made this asset fail (empty when it loaded or was never tried). */
    TArray<FLoadError> GetErrorsFor(const FString& AssetPath) const;
    void ClearErrors() { Errors.Reset(); }
    void AddError(const FLoadError& Error) { Errors.Add(Error); }
    /**
     * Reports a problem of a loaded object (from its PostLoad, for checks that need the whole file): the
     * error names the object's file, and the asset fails to load when it is part of the load under way.
     */
    void ReportAssetError(const UObject* Object, const FString& Key, const FString& Reason);
    /**
     * Forgets the cache: later loads read the files again into new objects. Objects loaded before stay alive,
     * moved out of the way into packages of their own, so that nothing that still points at them dangles.
     */
    void ResetCache();

    /** The file of an asset path, or empty when the path is malformed or leaves the content root. */
    FString AssetPathToFile(const FString& AssetPath, FString* OutReason = nullptr) const;
    /**
     * The directory of a content directory path ("/Game" or "/Game/Dir/Sub"), or empty when the path is
     * malformed, leaves the content root or names no existing directory: the check of an asset path.
     */
    FString ContentDirectoryToDisk(const FString& DirectoryPath, FString* OutReason = nullptr) const;

private:
    FContentLoader();
    /** Root-relative "Dir/Name" of a "/Game/Dir/Name" path, or false with a reason (bAllowRoot: "/Game"
     * itself). */
    static bool ToRelativeContentPath(const FString& Path, bool bAllowRoot, FString& OutRelative,
                                      FString& OutReason);
    const std::string& GetCanonicalRoot() const;
    /** Whether a file or directory below the root resolves inside it (links included). */
    bool StaysInsideRoot(const FString& DiskPath) const;
    struct FCanonicalDirectory
    {
        std::string Path;
        /** Whether it resolves inside the root, and so does everything named in it that is not a link. */
        bool bInsideRoot = false;
    };
    /** The directory with its links resolved (kept until the cache is reset), or null when it cannot be. */
    const FCanonicalDirectory* FindCanonicalDirectory(const std::string& Directory) const;
    /** The path with its links resolved, as std::filesystem::weakly_canonical gives it. */
    std::string WeaklyCanonicalFile(const std::string& FilePath, std::error_code& OutError) const;

    FString ContentRoot;
    /** The root with its links resolved, and the root it was resolved for. */
    mutable std::string CanonicalRoot;
    mutable FString CanonicalRootOf;
    /** Directories below the root with their links resolved, until the cache is reset. */
    mutable std::unordered_map<std::string, FCanonicalDirectory> CanonicalDirectories;
    FContentLimits Limits;
    TArray<FLoadError> Errors;
};

template <typename T>
T* LoadObject(UObject* Outer, const FString& Path)
{
    (void)Outer;
    return static_cast<T*>(FContentLoader::Get().LoadObject(T::StaticClass(), Path));
}

inline UObject* StaticLoadObject(UClass* Class, UObject* Outer, const FString& Path)
{
    (void)Outer;
    return FContentLoader::Get().LoadObject(Class, Path);
}

inline UClass* StaticLoadClass(UClass* BaseClass, UObject* Outer, const FString& Path)
{
    (void)Outer;
    return FContentLoader::Get().LoadClass(BaseClass, Path);
}

template <typename T>
UClass* LoadClass(UObject* Outer, const FString& Path)
{
    (void)Outer;
    return FContentLoader::Get().LoadClass(T::StaticClass(), Path);
}

/** Called by code that assembles objects from content (e.g. components of content classes). */
struct FContentHooks
{
    /**
     * Attaches a component made from a content class's "Components" list; set by the engine library. Returns
     * false with a reason when the entry cannot be attached as written (the class then fails to load).
     */
    using FAttachComponent = bool (*)(UObject* Owner, UObject* Component, FName ParentName, FName SocketName,
                                      FString& OutReason);
    static FAttachComponent AttachComponent;
};
