// The content loader: paths, files, the cache of loaded assets and load sessions.
#include "Assets/Private/LoadSession.h"

#include "Core/Misc/Paths.h"

#include <filesystem>
#include <fstream>
#include <sstream>

// Maps asset paths to files under the content root, reads each file into objects and keeps the
// outcome in a registry record. LoadPackage does the reading; because an asset can refer to
// others, it registers a record before it reads and can be entered again for a referenced path.
// The outermost call owns the load session, whose end runs PostLoad, fails assets with late errors
// and passes failure on to their referrers. The outcome is therefore settled only when that
// outermost call returns. Errors are kept both on the record and in the loader's running list.
FContentHooks::FAttachComponent FContentHooks::AttachComponent = nullptr;

FString FLoadError::ToString() const
{
    // An empty key is left out together with its separator, as in "Name.json: missing asset (no
    // file)".
    return Key.IsEmpty() ? File + ": " + Reason : File + ": " + Key + ": " + Reason;
}

namespace AssetsPrivate
{
namespace
{
/** Nested loads (an asset referencing one that references another ...) stop at this depth. */
constexpr int32 MaxLoadNesting = 96;

// Lookups ignore case, so "/Game/Hero" and "/Game/hero" share one record.
FString FoldKey(const FString& Path) { return Path.ToLower(); }

bool IsPathCharacter(char C)
{
    // Dots, colons and slashes are not in the set, so ".." cannot be a path segment.
    return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9') || C == '_' || C == '-';
}

/** Byte offset to "line L, column C" (both from 1). */
FString DescribePosition(const std::string& Text, SIZE_T Offset)
{
    int32 Line = 1;
    int32 Column = 1;
    for (SIZE_T Index = 0; Index < Offset && Index < Text.size(); ++Index)
    {
        if (Text[Index] == '\n')
        {
            ++Line;
            Column = 1;
        }
        else
        {
            ++Column;
        }
    }
    return FString::Printf("line %d, column %d", Line, Column);
}

/** The deepest nesting of arrays and objects, outside strings; stops counting past Limit. */
int32 NestingDepth(const std::string& Text, int32 Limit, SIZE_T& OutOffset)
{
    // Works on the raw text, so the limit applies before any tree is built. Brackets are counted
    // without being matched; malformed text is left to the parser.
    int32 Depth = 0;
    int32 Deepest = 0;
    bool bInString = false;
    bool bEscaped = false;
    for (SIZE_T Index = 0; Index < Text.size(); ++Index)
    {
        const char C = Text[Index];
        if (bInString)
        {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string, and an escaped backslash does not escape the quote that follows it.
            if (bEscaped)
            {
                bEscaped = false;
            }
            else if (C == '\\')
            {
                bEscaped = true;
            }
            else if (C == '"')
            {
                bInString = false;
            }
        }
        else if (C == '"')
        {
            bInString = true;
        }
        else if (C == '[' || C == '{')
        {
            Deepest = std::max(Deepest, ++Depth);
            if (Deepest > Limit)
            {
                // Set only when the limit is passed. With Limit 2 and the text "[[[", the third
                // bracket returns 3 with offset 2.
                OutOffset = Index;
                return Deepest;
            }
        }
        else if (C == ']' || C == '}')
        {
            --Depth;
        }
    }
    return Deepest;
}

bool ReadWholeFile(const FString& File, int64 MaxBytes, std::string& OutText, FString& OutReason)
{
    std::error_code Error;
    const std::filesystem::path Path(File.ToStdString());
    // A directory with the asset's file name is not a regular file, so it is reported as missing
    // too.
    if (!std::filesystem::is_regular_file(Path, Error))
    {
        OutReason = "missing asset (no file)";
        return false;
    }
    const auto Size = std::filesystem::file_size(Path, Error);
    if (Error)
    {
        OutReason = "cannot read the file";
        return false;
    }
    // The size is tested before reading, so an oversized file is not pulled into memory; a file of
    // exactly MaxBytes is accepted.
    if (static_cast<int64>(Size) > MaxBytes)
    {
        OutReason = FString::Printf("the file is larger than %lld bytes", static_cast<long long>(MaxBytes));
        return false;
    }
    std::ifstream Stream(Path, std::ios::binary);
    std::ostringstream Buffer;
    Buffer << Stream.rdbuf();
    // A failed open leaves the stream neither good nor at its end and is caught here. An empty
    // file passes with empty text, which the parser then refuses.
    if (!Stream.good() && !Stream.eof())
    {
        OutReason = "cannot read the file";
        return false;
    }
    OutText = Buffer.str();
    return true;
}

void CollectPostLoad(FAssetRecord& Record)
{
    for (UObject* Object : Record.Objects)
    {
        // An object may have been destroyed by the PostLoad of one before it.
        if (IsValid(Object))
        {
            Object->PostLoad();
        }
    }
}
} // namespace

FAssetRegistry& FAssetRegistry::Get()
{
    static FAssetRegistry* Registry = new FAssetRegistry(); // never destroyed: classes keep pointers into it
    return *Registry;
}

FAssetRecord* FAssetRegistry::Find(const FString& PackagePath)
{
    const auto Found = Records.find(FoldKey(PackagePath).ToStdString());
    return Found == Records.end() ? nullptr : Found->second.get();
}

FAssetRecord* FAssetRegistry::Add(const FString& PackagePath)
{
    auto& Slot = Records[FoldKey(PackagePath).ToStdString()];
    // Any record under the same key is destroyed, so callers look with Find first. Records sit
    // behind pointers, so their addresses hold when the map grows.
    Slot = std::make_unique<FAssetRecord>();
    Slot->PackagePath = PackagePath;
    return Slot.get();
}

namespace
{
/** Objects that were loaded keep living (others may point at them) under a package name of their own, so that
 * loading the path again makes new objects with the file's names. */
void MovePackageAside(FAssetRecord& Record)
{
    static int32 StaleCounter = 0;
    if (UPackage* Package = Record.Package.Get())
    {
        // The counter keeps the names apart when one path is unloaded repeatedly:
        // "/Game/Hero__Unloaded0", then "/Game/Hero__Unloaded1" if nothing else is unloaded
        // between.
        Package->Rename(FName(FString::Printf("%s__Unloaded%d", *Record.PackagePath, StaleCounter++)));
    }
}
} // namespace

void FAssetRegistry::Forget(const FString& PackagePath)
{
    const auto Found = Records.find(FoldKey(PackagePath).ToStdString());
    if (Found != Records.end())
    {
        MovePackageAside(*Found->second);
        Records.erase(Found);
    }
}

void FAssetRegistry::Reset()
{
    for (auto& [Path, Record] : Records)
    {
        MovePackageAside(*Record);
    }
    Records.clear();
}

namespace
{
FLoadSession*& CurrentSession()
{
    static FLoadSession* Current = nullptr;
    return Current;
}
} // namespace

FLoadSession* FLoadSession::GetCurrent() { return CurrentSession(); }

// Only the outermost session installs itself. One created inside another does nothing, which is
// why LoadPackage works with GetCurrent rather than its own local.
FLoadSession::FLoadSession() : Outer(CurrentSession())
{
    if (!Outer)
    {
        CurrentSession() = this;
    }
}

FLoadSession::~FLoadSession()
{
    if (!Outer)
    {
        // The session must still be current while this runs, because ReportAssetError attaches an
        // error to the asset only during a session.
        Finish();
        CurrentSession() = nullptr;
    }
}

void FLoadSession::Finish()
{
    // PostLoad first: checks that need the whole file may still fail their asset (ReportAssetError).
    for (FAssetRecord* Record : Records)
    {
        if (Record->State == EAssetState::Loaded)
        {
            CollectPostLoad(*Record);
        }
    }
    for (FAssetRecord* Record : Records)
    {
        // A record in state Loaded had no errors when it was read, so those found here came in
        // later through ReportAssetError. That call has already put them in the loader's list, so
        // they are not added again.
        if (Record->State == EAssetState::Loaded && !Record->Errors.IsEmpty())
        {
            Record->State = EAssetState::Failed;
            DestroyPackageContents(Record->Package.Get());
            Record->Asset = nullptr;
        }
    }
    // A reference into a failed asset is a failure of the referrer too, whatever order they loaded in.
    bool bChanged = true;
    // Repeats until a pass changes nothing. If A depends on B and B on C, and C failed, a pass in
    // the order A, B, C fails B, the next fails A, and the third ends the loop. It must end, since
    // records go only from Loaded to Failed; assets that refer to each other stay loaded if
    // neither fails.
    while (bChanged)
    {
        bChanged = false;
        for (FAssetRecord* Record : Records)
        {
            if (Record->State != EAssetState::Loaded)
            {
                continue;
            }
            for (FAssetRecord* Dependency : Record->DependsOn)
            {
                if (Dependency->State == EAssetState::Failed)
                {
                    Record->State = EAssetState::Failed;
                    const FLoadError Error{Record->File, "", "depends on " + Dependency->PackagePath + ", which failed to load"};
                    Record->Errors.Add(Error);
                    FContentLoader::Get().AddError(Error);
                    DestroyPackageContents(Record->Package.Get());
                    Record->Asset = nullptr;
                    bChanged = true;
                    // One failed dependency is enough, so the record gets a single error of this
                    // kind.
                    break;
                }
            }
        }
    }
    for (FAssetRecord* Record : Records)
    {
        Record->Objects.Empty();
    }
}

// Cuts at the first separator, so "/Game/Dir/Name.Name:Inner" gives "/Game/Dir/Name". A path
// without one comes back unchanged, which LoadObject uses to recognise a whole asset.
FString PackagePathOf(const FString& Path)
{
    for (int32 Index = 0; Index < Path.Len(); ++Index)
    {
        if (Path[Index] == '.' || Path[Index] == ':')
        {
            return Path.Left(Index);
        }
    }
    return Path;
}

void DestroyPackageContents(UPackage* Package)
{
    if (!Package)
    {
        return;
    }
    // A copy of the list is walked, as marking objects may change what the package holds.
    const TArray<UObject*> Inner = Package->GetInnerObjects();
    // Classes first: a class's default object goes only with its class.
    for (UObject* Object : Inner)
    {
        if (Cast<UClass>(Object))
        {
            Object->MarkPendingKill();
        }
    }
    for (UObject* Object : Inner)
    {
        // Objects that went along with their class in the first pass are skipped.
        if (!Object->IsPendingKill())
        {
            Object->MarkPendingKill();
        }
    }
}

// Returns null only for a path that maps to no file. In other cases the caller gets a record,
// which may have failed, so its State has to be checked. Referrer is null when no asset asked for
// this one.
FAssetRecord* LoadPackage(const FString& PackagePath, FAssetRecord* Referrer)
{
    FContentLoader& Loader = FContentLoader::Get();
    FString Reason;
    const FString File = Loader.AssetPathToFile(PackagePath, &Reason);
    if (File.IsEmpty())
    {
        return nullptr;
    }
    FAssetRegistry& Registry = FAssetRegistry::Get();
    FAssetRecord* Existing = Registry.Find(PackagePath);
    if (Existing && Existing->State == EAssetState::Loaded && !Existing->Asset.IsValid())
    {
        // Its asset was destroyed since: read the file again.
        Registry.Forget(PackagePath);
        // Forget destroyed the record, so the pointer must not be used again.
        Existing = nullptr;
    }
    if (Existing)
    {
        if (Referrer)
        {
            Referrer->DependsOn.AddUnique(Existing);
        }
        // The record may be a failed one, so a bad file is not read again until the cache is
        // reset. It may also still be in the middle of being read, when assets refer to each
        // other; the session settles that case.
        return Existing;
    }

    // Created only after a cache miss. If it is the outermost, its destructor finishes the whole
    // load as this function returns.
    FLoadSession Session;
    FLoadSession* Current = FLoadSession::GetCurrent();
    // Registered before the file is read, so a reference back to this path finds the record
    // instead of loading without end.
    FAssetRecord* Record = Registry.Add(PackagePath);
    Record->File = File;
    Current->Track(Record);
    if (Referrer)
    {
        Referrer->DependsOn.AddUnique(Record);
    }

    auto Fail = [&](const FString& Key, const FString& Why)
    {
        // Goes to the record alone; the failure branch at the end copies the errors to the
        // loader's list.
        Record->Errors.Add(FLoadError{File, Key, Why});
    };
    std::string Text;
    // Depth is the number of assets being read around this one. The first sees 0 and the 96th sees
    // 95, so the 97th in a chain is refused.
    if (Current->Depth >= MaxLoadNesting)
    {
        Fail("", FString::Printf("references nest more than %d assets deep", MaxLoadNesting));
    }
    else if (!ReadWholeFile(File, Loader.GetLimits().MaxFileBytes, Text, Reason))
    {
        Fail("", Reason);
    }
    else
    {
        SIZE_T DeepAt = 0;
        if (NestingDepth(Text, Loader.GetLimits().MaxDepth, DeepAt) > Loader.GetLimits().MaxDepth)
        {
            Fail("", FString::Printf("nesting deeper than %d levels at %s", Loader.GetLimits().MaxDepth,
                                     *DescribePosition(Text, DeepAt)));
        }
        else
        {
            FJson Root;
            try
            {
                Root = FJson::parse(Text);
            }
            catch (const FJson::parse_error& Error)
            {
                FString What(Error.what());
                FString Detail;
                // The parser's message starts with its own tag and position, ending in a colon.
                // Only the text after that is kept, because the position is worked out anew below.
                if (!What.Split(": ", nullptr, &Detail))
                {
                    Detail = What;
                }
                // The parser counts bytes from 1, so byte 5 is offset 4. A byte of 0 is kept as 0,
                // since subtracting from it would wrap around.
                Fail("", "syntax error at " + DescribePosition(Text, Error.byte > 0 ? Error.byte - 1 : 0) + ": " +
                             Detail);
            }
            catch (const FJson::exception& Error)
            {
                // Numbers beyond a double's range are refused while parsing.
                FString Detail;
                // Drops the bracketed tag at the front of the library's message.
                if (!FString(Error.what()).Split("] ", nullptr, &Detail))
                {
                    Detail = Error.what();
                }
                Fail("", Detail);
            }
            // No package is created for a file that could not be parsed.
            if (Record->Errors.IsEmpty())
            {
                UPackage* Package = CreatePackage(PackagePath);
                Package->PackageFlags |= PKG_ContentAsset;
                // Stored before reading, so the failure branch can find and destroy objects from a
                // half-read file.
                Record->Package = Package;
                int32 Slash = INDEX_NONE;
                PackagePath.FindLastChar('/', Slash);
                // Raised only around the read, so the assets this one refers to see one level
                // more.
                ++Current->Depth;
                FFileReader Reader(*Record, Record->Errors);
                // The asset is named after the last path segment: "/Game/Dir/Name" passes "Name".
                // Problems go into Record->Errors, which decides the state below.
                Reader.ReadAsset(Root, PackagePath.Mid(Slash + 1));
                --Current->Depth;
            }
        }
    }

    if (Record->Errors.IsEmpty())
    {
        // Provisional: the end of the session can still turn this into Failed.
        Record->State = EAssetState::Loaded;
    }
    else
    {
        Record->State = EAssetState::Failed;
        for (const FLoadError& Error : Record->Errors)
        {
            Loader.AddError(Error);
        }
        // The objects go but the record stays, which keeps the errors for GetErrorsFor.
        DestroyPackageContents(Record->Package.Get());
        Record->Asset = nullptr;
    }
    return Record;
}
} // namespace AssetsPrivate

using namespace AssetsPrivate;

FContentLoader::FContentLoader() : ContentRoot(FPaths::ProjectContentDir()) {}

FContentLoader& FContentLoader::Get()
{
    static FContentLoader* Loader = new FContentLoader(); // never destroyed, like the objects it loads
    return *Loader;
}

void FContentLoader::SetContentRoot(const FString& Directory)
{
    ContentRoot = Directory;
    // Records are keyed by asset path, so without this they would keep answering with assets from
    // the old root.
    ResetCache();
}

// The loader's error list is kept, but GetErrorsFor finds nothing for the forgotten paths.
void FContentLoader::ResetCache() { FAssetRegistry::Get().Reset(); }

FString FContentLoader::AssetPathToFile(const FString& AssetPath, FString* OutReason) const
{
    auto Reject = [OutReason](const FString& Reason)
    {
        if (OutReason)
        {
            *OutReason = Reason;
        }
        return FString();
    };
    const FString Package = PackagePathOf(AssetPath);
    if (!Package.StartsWith("/Game/", ESearchCase::CaseSensitive))
    {
        return Reject("content paths start with /Game/");
    }
    // Six is the length of "/Game/", so "/Game/Dir/Name.Name" leaves "Dir/Name".
    const FString Relative = Package.Mid(6);
    TArray<FString> Segments;
    // Empty segments are kept so that the loop below refuses "/Game/Dir//Name" instead of reading
    // it as "/Game/Dir/Name".
    Relative.ParseIntoArray(Segments, "/", false);
    if (Segments.IsEmpty())
    {
        return Reject("the path names no asset");
    }
    for (const FString& Segment : Segments)
    {
        if (Segment.IsEmpty() || Segment.Len() > 128)
        {
            return Reject("empty or over-long path segment");
        }
        for (int32 Index = 0; Index < Segment.Len(); ++Index)
        {
            if (!IsPathCharacter(Segment[Index]))
            {
                return Reject("path segments hold only letters, digits, '_' and '-'");
            }
        }
    }
    const FString File = FPaths::Combine(ContentRoot, Relative + ".json");
    // A link inside the content root must not lead out of it.
    std::error_code Error;
    const std::filesystem::path Root = std::filesystem::weakly_canonical(ContentRoot.ToStdString(), Error);
    // Links are resolved for the part of the path that exists. The file itself may be absent,
    // which ReadWholeFile reports later.
    const std::filesystem::path Resolved = std::filesystem::weakly_canonical(File.ToStdString(), Error);
    if (Error)
    {
        return Reject("cannot resolve the path");
    }
    // Whole path elements are compared, not characters, so a sibling directory "Content2" does not
    // pass for "Content".
    const auto Mismatch = std::mismatch(Root.begin(), Root.end(), Resolved.begin(), Resolved.end());
    if (Mismatch.first != Root.end())
    {
        return Reject("the path leaves the content root");
    }
    return File;
}

UObject* FContentLoader::LoadObject(const UClass* Class, const FString& Path)
{
    const FString Redirected = FCoreRedirects::GetRedirectedName(ECoreRedirectFlags::Type_Object, Path);
    UObject* Found = nullptr;
    // Script types are only looked up among existing objects; no file is read for them.
    if (Redirected.StartsWith("/Script/"))
    {
        Found = StaticFindObject(nullptr, nullptr, Redirected);
    }
    else
    {
        FString Reason;
        // LoadPackage returns null for a bad path without giving a reason, so the path is checked
        // here first to record one.
        if (AssetPathToFile(Redirected, &Reason).IsEmpty())
        {
            Errors.Add(FLoadError{Redirected, "", Reason});
            return nullptr;
        }
        FAssetRecord* Record = LoadPackage(PackagePathOf(Redirected), nullptr);
        // LoadPackage has returned, so an outermost session has finished: the state can be Failed
        // although the file itself was read without errors.
        if (!Record || Record->State == EAssetState::Failed)
        {
            return nullptr;
        }
        const bool bWholeAsset = PackagePathOf(Redirected) == Redirected;
        // A path with a suffix names an object inside the package, found by its full name now that
        // the package is loaded.
        Found = bWholeAsset ? Record->Asset.Get() : StaticFindObject(nullptr, nullptr, Redirected);
    }
    // An object of another class gives null without adding an error. A null Class accepts any
    // object.
    return (Found && (!Class || Found->IsA(Class))) ? Found : nullptr;
}

UClass* FContentLoader::LoadClass(const UClass* BaseClass, const FString& Path)
{
    const FString Redirected = FCoreRedirects::GetRedirectedName(ECoreRedirectFlags::Type_Class, Path);
    UClass* Class = nullptr;
    if (Redirected.StartsWith("/Game/"))
    {
        Class = Cast<UClass>(LoadObject(UClass::StaticClass(), Redirected));
    }
    else
    {
        Class = FindClassByName(Redirected);
    }
    // A class outside BaseClass gives null, again without an error; a null BaseClass accepts any
    // class.
    return (Class && (!BaseClass || Class->IsChildOf(BaseClass))) ? Class : nullptr;
}

UObject* FContentLoader::LoadFile(const FString& FilePath)
{
    std::error_code Error;
    const std::filesystem::path Root = std::filesystem::weakly_canonical(ContentRoot.ToStdString(), Error);
    const std::filesystem::path File = std::filesystem::weakly_canonical(FilePath.ToStdString(), Error);
    std::filesystem::path Relative = File.lexically_relative(Root);
    // A relative path starting with ".." lies outside the root, and an empty one means that no
    // relation could be worked out.
    if (Error || Relative.empty() || Relative.begin()->string() == ".." || Relative.extension() != ".json")
    {
        Errors.Add(FLoadError{FilePath, "", "not a .json file inside the content root " + ContentRoot});
        return nullptr;
    }
    Relative.replace_extension();
    // Going through the asset path shares the cache with other loads: <root>/Dir/Name.json becomes
    // "/Game/Dir/Name".
    return LoadObject(UObject::StaticClass(), "/Game/" + FString(Relative.generic_string()));
}

void FContentLoader::ReportAssetError(const UObject* Object, const FString& Key, const FString& Reason)
{
    const FString Package = Object ? Object->GetOutermost()->GetName() : FString();
    FAssetRecord* Record = Package.IsEmpty() ? nullptr : FAssetRegistry::Get().Find(Package);
    // Without a record the file is derived from the package name, and if that is no content path
    // the name itself stands in, so the error still says where it belongs.
    FString File = Record ? Record->File : AssetPathToFile(Package);
    if (File.IsEmpty())
    {
        File = Package;
    }
    const FLoadError Error{File, Key, Reason};
    Errors.Add(Error);
    // Outside a session the error is only listed and the asset stays loaded.
    if (Record && Record->State == EAssetState::Loaded && FLoadSession::GetCurrent())
    {
        // The session fails the asset once every PostLoad has run.
        Record->Errors.Add(Error);
    }
}

TArray<FLoadError> FContentLoader::GetErrorsFor(const FString& AssetPath) const
{
    // Does not load anything. A suffix on the path is cut off, so the path of an inner object
    // gives the errors of its whole file.
    const FAssetRecord* Record = FAssetRegistry::Get().Find(PackagePathOf(AssetPath));
    return Record ? Record->Errors : TArray<FLoadError>();
}
