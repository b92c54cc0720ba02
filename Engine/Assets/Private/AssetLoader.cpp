// The content loader: paths, files, the cache of loaded assets and load sessions.
#include "Assets/Private/LoadSession.h"

#include "Assets/Private/JsonText.h"

#include "Core/Misc/Paths.h"

#include <cstdio>
#include <filesystem>

// Maps content paths to files, turns their JSON into objects and remembers the outcome per
// package, failures included. LoadObject checks a path and calls LoadPackage, which returns the
// known record or registers a new one, reads and parses the file, builds its objects and settles
// the state. Loads started inside another share the outermost FLoadSession, and its end runs
// PostLoad and spreads failures to the assets that refer to a failed one. The records live in one
// registry shared by the process, and ResetCache empties it together with the resolved
// directories.
FContentHooks::FAttachComponent FContentHooks::AttachComponent = nullptr;

FString FLoadError::ToString() const
{
    return Key.IsEmpty() ? File + ": " + Reason : File + ": " + Key + ": " + Reason;
}

namespace AssetsPrivate
{
namespace
{
/** Nested loads (an asset referencing one that references another ...) stop at this depth. */
constexpr int32 MaxLoadNesting = 96;

// Paths that differ only in case share one record; the record keeps the spelling it was first
// loaded with.
FString FoldKey(const FString& Path)
{
    return Path.ToLower();
}

// Dots, colons, backslashes and spaces are left out, so a segment cannot hold an object suffix or
// another separator.
bool IsPathCharacter(char C)
{
    return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9') || C == '_' || C == '-';
}

/** Byte offset to "line L, column C" (both from 1). */
FString DescribePosition(std::string_view Text, SIZE_T Offset)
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

/** Reads a whole file into the document's text. */
bool ReadWholeFile(const FString& File, int64 MaxBytes, FJsonDocument& OutDocument, FString& OutReason)
{
    // One look at the disk tells whether it is a file and its size; the text then comes in one read straight
    // into the document, without a stream's own buffer.
    std::error_code Error;
    const std::filesystem::path Path(File.ToStdString());
    const std::uintmax_t Size = std::filesystem::file_size(Path, Error);
    if (Error)
    {
        OutReason = "missing asset (no file)"; // or no regular file
        return false;
    }
    // Checked before MakeText, so an oversized file costs no memory.
    if (static_cast<int64>(Size) > MaxBytes)
    {
        OutReason = FString::Printf("the file is larger than %lld bytes", static_cast<long long>(MaxBytes));
        return false;
    }
    std::FILE* Stream = std::fopen(Path.c_str(), "rb");
    if (!Stream)
    {
        OutReason = "cannot read the file";
        return false;
    }
    std::setvbuf(Stream, nullptr, _IONBF, 0);
    char* Text = OutDocument.MakeText(static_cast<SIZE_T>(Size));
    const SIZE_T Read = Size > 0 ? std::fread(Text, 1, static_cast<SIZE_T>(Size), Stream) : 0;
    std::fclose(Stream);
    // A short read, for instance when the file shrank after its size was taken, fails here instead
    // of handing a partly filled text to the parser.
    if (Read != static_cast<SIZE_T>(Size))
    {
        OutReason = "cannot read the file";
        return false;
    }
    return true;
}

void CollectPostLoad(FAssetRecord& Record)
{
    for (UObject* Object : Record.Objects)
    {
        // Tested just before the call, since the PostLoad of an earlier object may have destroyed
        // this one.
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
    // Records are held by pointer, so the addresses kept in sessions and DependsOn stay valid
    // while the map grows. Adding a path that has a record destroys the old one; LoadPackage looks
    // it up first.
    auto& Slot = Records[FoldKey(PackagePath).ToStdString()];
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
    // The counter keeps the new names apart when one path is unloaded repeatedly:
    // "/Game/A__Unloaded0", then "/Game/A__Unloaded1".
    static int32 StaleCounter = 0;
    if (UPackage* Package = Record.Package.Get())
    {
        Package->Rename(FName(FString::Printf("%s__Unloaded%d", *Record.PackagePath, StaleCounter++)));
    }
}
} // namespace

void FAssetRegistry::Forget(const FString& PackagePath)
{
    const auto Found = Records.find(FoldKey(PackagePath).ToStdString());
    if (Found != Records.end())
    {
        // The package is renamed before the erase, because the record holds the pointer to it.
        // Once the name is free, a new load can create its own package.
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
// Returns a reference to the pointer, so the constructor and destructor can assign through it as
// well as read it.
FLoadSession*& CurrentSession()
{
    static FLoadSession* Current = nullptr;
    return Current;
}
} // namespace

FLoadSession* FLoadSession::GetCurrent()
{
    return CurrentSession();
}

// Just the outermost session becomes current. A nested one remembers that another is active and
// does nothing more, so the work at the end happens once, when the whole group of assets has been
// read.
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
        // Finish runs while the session is still current: ReportAssetError adds an error to the
        // asset's record only when it finds a session, so clearing the pointer first would let
        // assets pass that their PostLoad rejected.
        Finish();
        CurrentSession() = nullptr;
    }
}

void FLoadSession::Finish()
{
    // PostLoad first: checks that need the whole file may still fail their asset (ReportAssetError).
    for (FAssetRecord* Record : Records)
    {
        // Failed records are passed over, as their objects were already destroyed when they were
        // settled.
        if (Record->State == EAssetState::Loaded)
        {
            CollectPostLoad(*Record);
        }
    }
    for (FAssetRecord* Record : Records)
    {
        // A Loaded record had no errors when it was settled, so those found now came in later
        // through ReportAssetError. That call also put them in the loader's list, so they are not
        // added there again.
        if (Record->State == EAssetState::Loaded && !Record->Errors.IsEmpty())
        {
            Record->State = EAssetState::Failed;
            DestroyPackageContents(Record->Package.Get());
            Record->Asset = nullptr;
        }
    }
    // A reference into a failed asset is a failure of the referrer too, whatever order they loaded in.
    bool bChanged = true;
    // One pass is not enough. If A needs B, B needs C and C failed, a pass in the order A, B, C
    // fails only B; the second fails A and the third changes nothing. States move only from Loaded
    // to Failed, so the loop ends, even for assets that refer to each other.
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
                // The dependency may come from an earlier session, since failed records stay in
                // the registry.
                if (Dependency->State == EAssetState::Failed)
                {
                    Record->State = EAssetState::Failed;
                    const FLoadError Error{
                        Record->File, "", "depends on " + Dependency->PackagePath + ", which failed to load"};
                    Record->Errors.Add(Error);
                    FContentLoader::Get().AddError(Error);
                    DestroyPackageContents(Record->Package.Get());
                    Record->Asset = nullptr;
                    bChanged = true;
                    // One failed dependency settles it, so a record gets a single error of this
                    // kind.
                    break;
                }
            }
        }
    }
    for (FAssetRecord* Record : Records)
    {
        // The list served PostLoad. Emptying it leaves no raw pointers in a record that may
        // outlive the objects.
        Record->Objects.Empty();
    }
}

// Cuts at the first '.' or ':', so "/Game/Dir/Name.Name:Inner" becomes "/Game/Dir/Name". A path
// without either comes back whole.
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
    // A load that failed before its package was created, such as one with a syntax error, arrives
    // with null.
    if (!Package)
    {
        return;
    }
    // Both passes walk this one list, taken before anything is marked.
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
        // Leaves out the classes marked above and whatever was marked along with them.
        if (!Object->IsPendingKill())
        {
            Object->MarkPendingKill();
        }
    }
}

namespace
{
/** The record of a package already loaded (or loading), noted as a dependency of Referrer; else null. */
FAssetRecord* FindKnownRecord(const FString& PackagePath, FAssetRecord* Referrer)
{
    FAssetRegistry& Registry = FAssetRegistry::Get();
    FAssetRecord* Existing = Registry.Find(PackagePath);
    // The state test matters: a record still being read may have no asset yet and must not be
    // forgotten in the middle of its load.
    if (Existing && Existing->State == EAssetState::Loaded && !Existing->Asset.IsValid())
    {
        // Its asset was destroyed since: read the file again.
        Registry.Forget(PackagePath);
        return nullptr;
    }
    // Noted whatever the state is, so that Finish can fail the referrer if this package has failed
    // or still fails.
    if (Existing && Referrer)
    {
        Referrer->DependsOn.AddUnique(Existing);
    }
    return Existing;
}

// Writes to the record alone. SettleRecord later copies the errors to the loader's list, so
// reporting them there as well would list them twice.
void Fail(FAssetRecord& Record, const FString& Key, const FString& Reason)
{
    Record.Errors.Add(FLoadError{Record.File, Key, Reason});
}

/** The file's text, refused when the references nest too deep or the file is too big. */
bool ReadRecordText(FAssetRecord& Record, int32 LoadDepth, FJsonDocument& OutDocument)
{
    const FContentLimits& Limits = FContentLoader::Get().GetLimits();
    FString Reason;
    // The outermost load has depth 0, so chains of 96 assets (depths 0 to 95) are read and the
    // next one is refused. This bounds the recursion through references.
    if (LoadDepth >= MaxLoadNesting)
    {
        Fail(Record, "", FString::Printf("references nest more than %d assets deep", MaxLoadNesting));
        return false;
    }
    if (!ReadWholeFile(Record.File, Limits.MaxFileBytes, OutDocument, Reason))
    {
        Fail(Record, "", Reason);
        return false;
    }
    return true;
}

/** The file's JSON; refused when malformed, nested deeper than the limit or holding a number no double holds.
 */
bool ParseRecordText(FAssetRecord& Record, FJsonDocument& Document)
{
    const int32 MaxDepth = FContentLoader::Get().GetLimits().MaxDepth;
    const std::string_view Text = Document.GetText();
    FJsonSyntaxError Error;
    if (Document.Parse(Text, MaxDepth, Error))
    {
        return true;
    }
    if (Error.bTooDeep)
    {
        Fail(Record, "",
             FString::Printf("nesting deeper than %d levels at %s", MaxDepth,
                             *DescribePosition(Text, Error.Offset)));
    }
    else if (Error.bNumberOverflow)
    {
        Fail(Record, "", FString(Error.Detail));
    }
    else
    {
        Fail(Record, "",
             "syntax error at " + DescribePosition(Text, Error.Offset) + ": " + FString(Error.Detail));
    }
    return false;
}

void ReadRecordObjects(FAssetRecord& Record, std::shared_ptr<const FJsonDocument> Document,
                       FLoadSession& Session)
{
    const FJson& Root = Document->GetRoot();
    FFileReader Reader(Record, Record.Errors);
    Reader.SetDocument(std::move(Document));
    // Tested before the package is created, so a refused file makes no objects.
    if (!Reader.IsWithinLimits(Root))
    {
        return;
    }
    UPackage* Package = CreatePackage(Record.PackagePath);
    Package->PackageFlags |= PKG_ContentAsset;
    // Stored before anything is read, so that SettleRecord can destroy what a failing read has
    // already made.
    Record.Package = Package;
    int32 Slash = INDEX_NONE;
    Record.PackagePath.FindLastChar('/', Slash);
    // LoadPackage calls made while this file is being read see the raised depth. It must drop
    // again afterwards, or assets loaded side by side would count as nested.
    ++Session.Depth;
    // Passes the last segment: "/Game/Dir/Name" gives "Name".
    Reader.ReadAsset(Root, Record.PackagePath.Mid(Slash + 1));
    --Session.Depth;
}

/** Loaded, or failed with its errors reported and everything it made destroyed. */
void SettleRecord(FAssetRecord& Record)
{
    if (Record.Errors.IsEmpty())
    {
        // Not final yet: Finish can still turn this into Failed after PostLoad or because of a
        // dependency.
        Record.State = EAssetState::Loaded;
        return;
    }
    Record.State = EAssetState::Failed;
    for (const FLoadError& Error : Record.Errors)
    {
        FContentLoader::Get().AddError(Error);
    }
    DestroyPackageContents(Record.Package.Get());
    // The record itself stays, so a later request finds the failure without reading the file
    // again.
    Record.Asset = nullptr;
}
} // namespace

// Returns null only when the path leads to no file. Other failures return a record in the Failed
// state, which callers have to test. KnownFile skips the path check, so it must come from
// AssetPathToFile for the same path.
FAssetRecord* LoadPackage(const FString& PackagePath, FAssetRecord* Referrer, const FString* KnownFile)
{
    // Only paths that passed the check below have records, so a known one needs no second look at the disk.
    if (FAssetRecord* Known = FindKnownRecord(PackagePath, Referrer))
    {
        return Known;
    }
    const FString File = KnownFile ? *KnownFile : FContentLoader::Get().AssetPathToFile(PackagePath);
    if (File.IsEmpty())
    {
        return nullptr;
    }
    // In the outermost load this object's destructor runs Finish on return, so that caller sees
    // the final state. A nested caller sees a state that may still change.
    FLoadSession Session;
    FLoadSession* Current = FLoadSession::GetCurrent();
    // Registered before the file is read, so that a cycle ends: when A refers to B and B back to
    // A, the second request for A finds this record instead of loading again.
    FAssetRecord* Record = FAssetRegistry::Get().Add(PackagePath);
    Record->File = File;
    Current->Track(Record);
    // Noted before the outcome is known, so a failure below still reaches the referrer.
    if (Referrer)
    {
        Referrer->DependsOn.AddUnique(Record);
    }
    auto Document = std::make_shared<FJsonDocument>();
    if (ReadRecordText(*Record, Current->Depth, *Document))
    {
        if (ParseRecordText(*Record, *Document))
        {
            ReadRecordObjects(*Record, std::move(Document), *Current);
        }
    }
    // Runs for unread and malformed files too; their errors are already in the record and make it
    // Failed.
    SettleRecord(*Record);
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
    // Cached assets and resolved directories belong to the old root, and the same "/Game/" path
    // may now mean another file.
    ResetCache();
}

void FContentLoader::ResetCache()
{
    FAssetRegistry::Get().Reset();
    CanonicalDirectories.clear();
    // Clearing the tag makes GetCanonicalRoot resolve the root again, in case its links have
    // changed.
    CanonicalRootOf.Empty();
}

const std::string& FContentLoader::GetCanonicalRoot() const
{
    if (CanonicalRootOf != ContentRoot)
    {
        std::error_code Error;
        CanonicalRoot = std::filesystem::weakly_canonical(ContentRoot.ToStdString(), Error).string();
        // After an error the tag stays empty, so the next call tries again instead of keeping the
        // failed result.
        CanonicalRootOf = Error ? FString() : ContentRoot;
    }
    return CanonicalRoot;
}

bool FContentLoader::ToRelativeContentPath(const FString& Path, bool bAllowRoot, FString& OutRelative,
                                           FString& OutReason)
{
    if (bAllowRoot && Path.Equals("/Game", ESearchCase::CaseSensitive))
    {
        OutRelative.Empty();
        return true;
    }
    if (!Path.StartsWith("/Game/", ESearchCase::CaseSensitive))
    {
        OutReason = "content paths start with /Game/";
        return false;
    }
    // Skips the six characters of "/Game/": "/Game/Dir/Name" gives "Dir/Name".
    OutRelative = Path.Mid(6);
    if (bAllowRoot && OutRelative.EndsWith("/"))
    {
        // Directory paths may end in one slash. With two, an empty segment remains and is refused
        // below.
        OutRelative = OutRelative.LeftChop(1);
    }
    TArray<FString> Segments;
    // Empty pieces are kept, so "Dir//Name" is refused rather than read as "Dir/Name".
    OutRelative.ParseIntoArray(Segments, "/", false);
    if (Segments.IsEmpty() && !bAllowRoot)
    {
        OutReason = "the path names no asset";
        return false;
    }
    for (const FString& Segment : Segments)
    {
        if (Segment == ".." || Segment == ".")
        {
            OutReason = "'.' and '..' may not appear in a content path";
            return false;
        }
        if (Segment.IsEmpty() || Segment.Len() > 128)
        {
            OutReason = "empty or over-long path segment";
            return false;
        }
        for (int32 Index = 0; Index < Segment.Len(); ++Index)
        {
            if (!IsPathCharacter(Segment[Index]))
            {
                OutReason = "path segments hold only letters, digits, '_' and '-'";
                return false;
            }
        }
    }
    return true;
}

namespace
{
bool IsBelow(const std::filesystem::path& Root, const std::filesystem::path& Resolved)
{
    // Compares whole path components, so "/p/Content2" is not below "/p/Content", as a plain text
    // prefix would suggest. The root counts as below itself. Both paths must already have their
    // links resolved.
    const auto Mismatch = std::mismatch(Root.begin(), Root.end(), Resolved.begin(), Resolved.end());
    return Mismatch.first == Root.end();
}
} // namespace

const FContentLoader::FCanonicalDirectory*
FContentLoader::FindCanonicalDirectory(const std::string& Directory) const
{
    auto Found = CanonicalDirectories.find(Directory);
    if (Found == CanonicalDirectories.end())
    {
        std::error_code Error;
        const std::filesystem::path Canonical = std::filesystem::weakly_canonical(Directory, Error);
        if (Error)
        {
            // Failures are not cached, so the directory is tried again at the next request.
            return nullptr;
        }
        const bool bInside = IsBelow(std::filesystem::path(GetCanonicalRoot()), Canonical);
        Found =
            CanonicalDirectories.emplace(Directory, FCanonicalDirectory{Canonical.string(), bInside}).first;
    }
    // References into an unordered_map survive later insertions, so the pointer holds until
    // ResetCache clears the map.
    return &Found->second;
}

bool FContentLoader::StaysInsideRoot(const FString& DiskPath) const
{
    // A link inside the content root must not lead out of it.
    std::error_code Error;
    // Each directory is resolved once; the file itself only when it is a link.
    const std::filesystem::path Path(DiskPath.ToStdString());
    const FCanonicalDirectory* Directory = FindCanonicalDirectory(Path.parent_path().string());
    if (!Directory)
    {
        return false;
    }
    std::error_code NoFile; // a missing file is no link (it fails to load later, as missing)
    const bool bLink = std::filesystem::is_symlink(Path, NoFile);
    if (!bLink && Directory->bInsideRoot)
    {
        return true; // a name in a directory inside the root is inside it
    }
    // A path that is no link gets here when its parent is outside the root, and the root itself is
    // such a case: for "/p/Content" the parent is "/p", and the joined path equals the root and
    // passes. A link is resolved itself, since its target can be anywhere.
    const std::filesystem::path Resolved = bLink ? std::filesystem::weakly_canonical(Path, Error)
                                                 : std::filesystem::path(Directory->Path) / Path.filename();
    if (Error)
    {
        return false;
    }
    return IsBelow(std::filesystem::path(GetCanonicalRoot()), Resolved);
}

std::string FContentLoader::WeaklyCanonicalFile(const std::string& FilePath, std::error_code& OutError) const
{
    // A file that is no link resolves as its directory does, and directories are resolved once.
    const std::filesystem::path Path(FilePath);
    const std::filesystem::path Name = Path.filename();
    std::error_code NoFile;
    // An empty name, "." or ".." cannot simply be appended to a resolved directory, and a link has
    // a target of its own, so these go through the full resolution.
    if (!Path.has_parent_path() || Name.empty() || Name == "." || Name == ".." ||
        std::filesystem::is_symlink(Path, NoFile))
    {
        return std::filesystem::weakly_canonical(Path, OutError).string();
    }
    const FCanonicalDirectory* Directory = FindCanonicalDirectory(Path.parent_path().string());
    if (!Directory)
    {
        // The full resolution is tried here so that OutError tells the caller why it failed.
        return std::filesystem::weakly_canonical(Path, OutError).string();
    }
    OutError.clear();
    return (std::filesystem::path(Directory->Path) / Name).string();
}

// Checks the text of the path first, then where it leads on disk. A file that does not exist still
// gets its name here; the load reports it as missing.
FString FContentLoader::AssetPathToFile(const FString& AssetPath, FString* OutReason) const
{
    FString Relative;
    FString Reason;
    if (!ToRelativeContentPath(PackagePathOf(AssetPath), false, Relative, Reason))
    {
        if (OutReason)
        {
            *OutReason = Reason;
        }
        return FString();
    }
    const FString File = FPaths::Combine(ContentRoot, Relative + ".json");
    if (!StaysInsideRoot(File))
    {
        if (OutReason)
        {
            *OutReason = "the path leaves the content root";
        }
        return FString();
    }
    return File;
}

FString FContentLoader::ContentDirectoryToDisk(const FString& DirectoryPath, FString* OutReason) const
{
    FString Relative;
    FString Reason;
    FString Directory;
    if (ToRelativeContentPath(DirectoryPath, true, Relative, Reason))
    {
        // An empty Relative means "/Game" or "/Game/", which is the content root itself.
        Directory = Relative.IsEmpty() ? ContentRoot : FPaths::Combine(ContentRoot, Relative);
        std::error_code Error;
        if (!StaysInsideRoot(Directory))
        {
            Reason = "the path leaves the content root";
            Directory.Empty();
        }
        else if (!std::filesystem::is_directory(Directory.ToStdString(), Error))
        {
            Reason = "no such content directory";
            Directory.Empty();
        }
    }
    // An empty Directory stands for all three failures: a malformed path, one that leaves the root
    // and one that names no directory.
    if (Directory.IsEmpty() && OutReason)
    {
        *OutReason = Reason;
    }
    return Directory;
}

UObject* FContentLoader::LoadObject(const UClass* Class, const FString& Path)
{
    // Redirected before any lookup, so an old name and its new one share a record.
    const FString Redirected = FCoreRedirects::GetRedirectedName(ECoreRedirectFlags::Type_Object, Path);
    UObject* Found = nullptr;
    if (Redirected.StartsWith("/Script/"))
    {
        Found = StaticFindObject(nullptr, nullptr, Redirected);
    }
    else
    {
        // A path never loaded is checked here, to say why it cannot be; the load then needs no second check.
        FString Reason;
        FString File;
        // If a record exists but its asset was destroyed, File stays empty and LoadPackage works
        // the path out again.
        if (!FAssetRegistry::Get().Find(PackagePathOf(Redirected)))
        {
            File = AssetPathToFile(Redirected, &Reason);
            if (File.IsEmpty())
            {
                Errors.Add(FLoadError{Redirected, "", Reason});
                return nullptr;
            }
        }
        FAssetRecord* Record =
            LoadPackage(PackagePathOf(Redirected), nullptr, File.IsEmpty() ? nullptr : &File);
        // Only failure is turned away: a record still being read goes on, and what it has made so
        // far can be found.
        if (!Record || Record->State == EAssetState::Failed)
        {
            return nullptr;
        }
        // A bare package path means the file's asset. With a suffix, as in
        // "/Game/Dir/Name.Name_C", the named object is looked up in memory now that its file is
        // loaded.
        const bool bWholeAsset = PackagePathOf(Redirected) == Redirected;
        Found = bWholeAsset ? Record->Asset.Get() : StaticFindObject(nullptr, nullptr, Redirected);
    }
    // An object of the wrong class gives null without adding an error. A null Class accepts any
    // object.
    return (Found && (!Class || Found->IsA(Class))) ? Found : nullptr;
}

UClass* FContentLoader::LoadClass(const UClass* BaseClass, const FString& Path)
{
    const FString Redirected = FCoreRedirects::GetRedirectedName(ECoreRedirectFlags::Type_Class, Path);
    UClass* Class = nullptr;
    if (Redirected.StartsWith("/Game/"))
    {
        // The object wanted is the class itself, so it is loaded as a UClass; BaseClass is
        // compared with what it derives from below.
        Class = Cast<UClass>(LoadObject(UClass::StaticClass(), Redirected));
    }
    else
    {
        Class = FindClassByName(Redirected);
    }
    return (Class && (!BaseClass || Class->IsChildOf(BaseClass))) ? Class : nullptr;
}

UObject* FContentLoader::LoadFile(const FString& FilePath)
{
    std::error_code Error;
    const std::filesystem::path Root(GetCanonicalRoot());
    const std::filesystem::path File(WeaklyCanonicalFile(FilePath.ToStdString(), Error));
    std::filesystem::path Relative = File.lexically_relative(Root);
    // A file outside the root gives a relative path that starts with "..". The empty test has to
    // come before begin() is dereferenced.
    if (Error || Relative.empty() || Relative.begin()->string() == ".." || Relative.extension() != ".json")
    {
        Errors.Add(FLoadError{FilePath, "", "not a .json file inside the content root " + ContentRoot});
        return nullptr;
    }
    Relative.replace_extension();
    // "<root>/Dir/Name.json" becomes "/Game/Dir/Name", with forward slashes on all platforms.
    // Going through LoadObject applies the same name rules and cache as a load by path.
    return LoadObject(UObject::StaticClass(), "/Game/" + FString(Relative.generic_string()));
}

void FContentLoader::ReportAssetError(const UObject* Object, const FString& Key, const FString& Reason)
{
    const FString Package = Object ? Object->GetOutermost()->GetName() : FString();
    FAssetRecord* Record = Package.IsEmpty() ? nullptr : FAssetRegistry::Get().Find(Package);
    FString File = Record ? Record->File : AssetPathToFile(Package);
    if (File.IsEmpty())
    {
        // Objects in a package without a content file are reported under the package name.
        File = Package;
    }
    const FLoadError Error{File, Key, Reason};
    Errors.Add(Error);
    // Outside a session the error is listed but the asset stays loaded, since no Finish would
    // follow to fail it.
    if (Record && Record->State == EAssetState::Loaded && FLoadSession::GetCurrent())
    {
        // The session fails the asset once every PostLoad has run.
        Record->Errors.Add(Error);
    }
}

TArray<FLoadError> FContentLoader::GetErrorsFor(const FString& AssetPath) const
{
    const FAssetRecord* Record = FAssetRegistry::Get().Find(PackagePathOf(AssetPath));
    // Returns a copy, which stays valid when the cache is reset. An asset without a record gives
    // an empty list.
    return Record ? Record->Errors : TArray<FLoadError>();
}
