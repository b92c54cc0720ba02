// The walk behind the state checksum: reflected properties of every live actor and the objects it owns, then
// the simulation state a few classes keep outside reflection.
#include "KelvaranSync/StateChecksum.h"

#include "Animation/AnimMontage.h"
#include "Animation/AnimSingleNodeInstance.h"
#include "Animation/AnimationAsset.h"
#include "Core/Math/MathUtility.h"
#include "CoreUObject/CoreUObject.h"
#include "CoreUObject/UObject/ObjectArray.h"
#include "Engine/GameFramework/Actor.h"
#include "Engine/Timer/TimerManager.h"
#include "Engine/World/World.h"
#include "KelvaranMaster/Animation/KVRAnimNotify_Movement.h"
#include "KelvaranMaster/Combat/KVRHitbox.h"
#include "KelvaranMaster/Combat/KVRProjectile.h"
#include "KelvaranMaster/Combat/KVRVeskoRing.h"
#include "KelvaranMaster/Input/KVRAIController.h"
#include "KelvaranMaster/Input/KVRFighterInputs.h"
#include "KelvaranMaster/KVRCinematicScript.h"
#include "KelvaranMaster/KVRMovementComponent.h"
#include "KelvaranMaster/KVRPawn.h"
#include "KelvaranMaster/Match/KVRCamera.h"
#include "KelvaranMaster/Match/KVRGameInstance.h"
#include "KelvaranMaster/Match/KVRGameMode.h"
#include "MoveNetworkRuntime/MNNode.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace
{
// Reduces a world to one 64-bit number and, on request, lists the path, hash and description of
// each value behind it. ComputeStateChecksum makes one walker per call; WalkWorld first gathers
// the addresses that may be followed, then goes depth first through the actors, and each value
// ends in Fold. Folding depends on order, so two results compare only if both walks meet the same
// values in the same order. Readers and a perturbation must be set before the walk they are meant
// for. Those, the property layouts and the name links live in function statics and outlast the
// walker.
constexpr uint64 FnvOffset = 0xcbf29ce484222325ull;
constexpr uint64 FnvPrime = 0x100000001b3ull;

// FNV-1a: each byte is XORed in before the multiplication, so the order of the bytes counts. An
// empty input returns FnvOffset itself, so an empty text still folds a non-zero hash.
uint64 HashBytes(const void* Data, SIZE_T Size)
{
    uint64 Hash = FnvOffset;
    const unsigned char* Bytes = static_cast<const unsigned char*>(Data);
    for (SIZE_T Index = 0; Index < Size; ++Index)
    {
        Hash = (Hash ^ Bytes[Index]) * FnvPrime;
    }
    return Hash;
}

uint64 HashText(std::string_view Text)
{
    return HashBytes(Text.data(), Text.size());
}

/** The perturbation a test build asked for; empty in every other program. */
FStatePerturbation& ArmedPerturbation()
{
    // Built on first use, so SetStatePerturbation and the walker meet the same object whichever of
    // them runs first.
    static FStatePerturbation Perturbation;
    return Perturbation;
}

std::string Printf(const char* Pattern, ...) __attribute__((format(printf, 1, 2)));
std::string Printf(const char* Pattern, ...)
{
    // Longer output is cut to 127 characters and still terminated. The patterns used here stay
    // well below that: the longest, a double with its bits, takes at most 45.
    char Buffer[128];
    va_list Args;
    va_start(Args, Pattern);
    std::vsnprintf(Buffer, sizeof(Buffer), Pattern, Args);
    va_end(Args);
    return Buffer;
}

// Small integers are widened before printing, so an int8 or uint8 shows as a number and not as a
// character. Enumerations land in the last branch, because is_signed_v is false for them.
template <typename T>
std::string DescribeNumber(const T& Value)
{
    if constexpr (std::is_same_v<T, bool>)
    {
        return Value ? "true" : "false";
    }
    else if constexpr (std::is_same_v<T, float>)
    {
        uint32 Bits = 0;
        std::memcpy(&Bits, &Value, sizeof(Bits));
        // Nine significant digits are enough to restore the exact float, and the bits tell apart
        // what the digits cannot, such as two NaNs with different payloads. 1.0f prints as 1
        // (0x3f800000).
        return Printf("%.9g (0x%08" PRIx32 ")", static_cast<double>(Value), Bits);
    }
    else if constexpr (std::is_same_v<T, double>)
    {
        uint64 Bits = 0;
        std::memcpy(&Bits, &Value, sizeof(Bits));
        return Printf("%.17g (0x%016" PRIx64 ")", Value, Bits);
    }
    else if constexpr (std::is_signed_v<T>)
    {
        return Printf("%" PRId64, static_cast<int64_t>(Value));
    }
    else
    {
        return Printf("%" PRIu64, static_cast<uint64_t>(Value));
    }
}

/** A set of object addresses, rebuilt every walk without allocating once it has grown (open addressing). */
class FAddressSet
{
public:
    // Empties the set and gives it the smallest power of two, from 64 up, that is at least twice
    // Expected: 1000 gives 2048 slots. Expected entries then fit without growing, and the power of
    // two is what lets Mask stand in for a division.
    void Reset(SIZE_T Expected)
    {
        SIZE_T Size = 64;
        while (Size < 2 * Expected)
        {
            Size *= 2;
        }
        Slots.assign(Size, 0);
        Mask = Size - 1;
        Count = 0;
    }
    /** False when it was there already. */
    bool Add(const void* Address)
    {
        // Keeps at least half of the slots free. The probe loops here and in Contains stop only at
        // the key or at a zero slot, so a full table would never end them. With 64 slots and 32
        // entries the next call grows the table first, as 66 exceeds 64.
        if (2 * (Count + 1) > Slots.size())
        {
            Grow();
        }
        const uintptr_t Key = reinterpret_cast<uintptr_t>(Address);
        for (SIZE_T Slot = Mix(Key) & Mask;; Slot = (Slot + 1) & Mask)
        {
            if (Slots[Slot] == Key)
            {
                return false;
            }
            // Single keys are never removed, so the first free slot proves that the key is not
            // further along the probe path.
            if (Slots[Slot] == 0)
            {
                Slots[Slot] = Key;
                ++Count;
                return true;
            }
        }
    }
    // Needs a Reset or an Add before it, since an empty table has no slot to probe. Zero marks a
    // free slot, so a null address would be reported as present; the callers test for null first.
    bool Contains(const void* Address) const
    {
        const uintptr_t Key = reinterpret_cast<uintptr_t>(Address);
        for (SIZE_T Slot = Mix(Key) & Mask;; Slot = (Slot + 1) & Mask)
        {
            if (Slots[Slot] == Key)
            {
                return true;
            }
            if (Slots[Slot] == 0)
            {
                return false;
            }
        }
    }

private:
    // The shift by 4 drops low address bits that alignment tends to make equal. The multiplication
    // spreads the rest upward, and the shift by 20 brings well-mixed bits down to where Mask picks
    // the slot.
    static SIZE_T Mix(uintptr_t Key) { return static_cast<SIZE_T>((Key >> 4) * 0x9e3779b97f4a7c15ull >> 20); }
    void Grow()
    {
        // The keys are moved out first because Reset overwrites Slots. It also clears Count, which
        // the Add calls below build up again. Passing the old slot count doubles the table: 64
        // slots become 128, so these calls never grow it again.
        std::vector<uintptr_t> Old = std::move(Slots);
        Reset(Old.size());
        for (const uintptr_t Key : Old)
        {
            if (Key != 0)
            {
                Add(reinterpret_cast<const void*>(Key));
            }
        }
    }

    std::vector<uintptr_t> Slots;
    SIZE_T Mask = 0;
    SIZE_T Count = 0;
};

/** What the walk keeps of a structure or class between frames: its properties, parents' first. */
struct FStructLayout
{
    FWeakObjectPtr Struct;
    TArray<FProperty*> Properties;
};

struct FRegisteredState
{
    // Weak, so being registered does not keep a class alive; the walk skips an entry whose class
    // no longer resolves.
    FWeakObjectPtr Class;
    FNativeStateReader Reader = nullptr;
};

std::vector<FRegisteredState>& RegisteredStates()
{
    // Built on first use, so a class can register from a static initialiser in another source
    // file, whatever order those run in.
    static std::vector<FRegisteredState> States;
    return States;
}

/** Walks one world's state into a checksum, keeping the path of each value when fields are wanted. */
class FStateWalker
{
public:
    FStateWalker(int64 Frame, bool bInWithFields) : bWithFields(bInWithFields)
    {
        const FStatePerturbation& Perturbation = ArmedPerturbation();
        bPerturbing = !Perturbation.Path.empty() && Perturbation.Frame == Frame;
        // A perturbation is found by comparing paths, so its walk has to build them even when no
        // field list is wanted. In all other walks Path stays empty and the scopes do no string
        // work.
        bTrackPath = bWithFields || bPerturbing;
        // Room for 256 objects in 512 slots; a larger world makes the set grow during the walk.
        Visited.Reset(256);
    }

    void WalkWorld(UWorld& World)
    {
        // Raw pointers may outlive what they point to: only those found here are followed to a path. An
        // actor the world keeps for recycling is, with its components, as gone as a freed one.
        Retired.Reset(64);
        for (const AActor* Actor : World.GetRetiredActors())
        {
            Retired.Add(Actor);
            for (const UObject* Inner : Actor->GetInnerObjects())
            {
                Retired.Add(Inner);
            }
        }
        World.ForEachRetiredInner([this](const UObject* Inner) { Retired.Add(Inner); });
        const FUObjectArray& Objects = FUObjectArray::Get();
        // Filled after Retired, which filters it. The slot count is an upper bound for the
        // entries, since free slots are passed over, so the set does not grow while it fills.
        LiveObjects.Reset(static_cast<SIZE_T>(Objects.GetSlotCount()));
        for (int32 Index = 0; Index < Objects.GetSlotCount(); ++Index)
        {
            if (const UObject* Object = Objects.GetObject(Index); Object && !Retired.Contains(Object))
            {
                LiveObjects.Add(Object);
            }
        }
        // Has to be set before the first actor is walked: without it Native gives -1 for every
        // timer handle.
        Timers = &World.GetTimerManager();
        {
            // The block closes before the actors are walked, so these values have paths such as
            // World.FrameNumber while an actor's path begins with its own name.
            FScope Scope(*this, "World");
            Number("FrameNumber", World.GetFrameNumber());
            Number("TimeSeconds", World.GetTimeSeconds());
            Number("RealTimeSeconds", World.GetRealTimeSeconds());
            Number("DeltaSeconds", World.GetDeltaSeconds());
            Number("RandomState", FMath::GetRandSeed());
            // Only how many there are. The time left on a timer is folded by Native, for the
            // handles it is given.
            Number("Timers", World.GetTimerManager().NumTimers());
            Number("Actors", World.GetActors().Num());
        }
        // The order of the world's list is the order of folding, so the same actors listed
        // differently give another checksum. A destroyed actor is not walked, though references to
        // it still count.
        for (AActor* Actor : World.GetActors())
        {
            if (IsValid(Actor))
            {
                WalkObject(*Actor);
            }
        }
    }

    FStateChecksum Result;

private:
    /** A path segment for as long as it lives. */
    class FScope
    {
    public:
        FScope(FStateWalker& InWalker, const char* Segment) : FScope(InWalker, std::string_view(Segment)) {}
        FScope(FStateWalker& InWalker, std::string_view Segment)
            : Walker(InWalker), Length(Walker.Path.size())
        {
            if (Walker.bTrackPath)
            {
                Append(Segment);
            }
        }
        /** A name, spelled out only when paths are kept. */
        FScope(FStateWalker& InWalker, const FName& Segment) : Walker(InWalker), Length(Walker.Path.size())
        {
            if (Walker.bTrackPath)
            {
                Append(Segment.GetPlainNameChars());
            }
        }
        /** An element of a container: "[Index]". */
        FScope(FStateWalker& InWalker, int32 Index) : Walker(InWalker), Length(Walker.Path.size())
        {
            if (Walker.bTrackPath)
            {
                Append(Printf("[%d]", static_cast<int>(Index)));
            }
        }
        // Cuts off this segment and whatever was appended after it. Scopes therefore have to end
        // in the reverse order of their making, as local variables do. When paths are not kept,
        // Length is 0 and Path is empty already.
        ~FScope() { Walker.Path.resize(Length); }
        FScope(const FScope&) = delete;
        FScope& operator=(const FScope&) = delete;

    private:
        void Append(std::string_view Segment)
        {
            // The first segment gets no dot and an index joins directly: Hits, [2] and Key become
            // Hits[2].Key. Segment must hold at least one character, as front reads it.
            if (Length != 0 && Segment.front() != '[')
            {
                Walker.Path += '.';
            }
            Walker.Path += Segment;
        }

        // Declared before Length, whose initialiser reads Walker.Path; members are initialised in
        // the order of their declaration.
        FStateWalker& Walker;
        SIZE_T Length;
    };

    /** Folds one value into the checksum; Describe runs only for the field list. */
    template <typename FDescribe>
    void Fold(uint64 ValueHash, FDescribe&& Describe)
    {
        // Only the value's hash goes in, not its path: renaming a number field leaves the checksum
        // as it was, while adding, dropping or moving one changes what is folded or when.
        Result.Checksum = (Result.Checksum ^ ValueHash) * 0x9e3779b97f4a7c15ull;
        // The multiplication carries a difference only towards the high bits; this brings the high
        // bits back down, so that the next round spreads them again.
        Result.Checksum ^= Result.Checksum >> 29;
        if (bWithFields)
        {
            // Runs after the checksum is updated and does not touch it, so walks with and without
            // the field list arrive at the same number. The hash kept here lets two lists be
            // compared entry by entry.
            Result.Fields.push_back(FStateField{Path, ValueHash, Describe()});
        }
    }

    /** A number, boolean or enumeration in place: its bytes, changed first when the test hook names it. */
    template <typename T>
    void Bytes(T* Value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        // Compared with the full path, for instance World.FrameNumber. The change is made before
        // hashing, so both the checksum and the description show it.
        if (bPerturbing && Path == ArmedPerturbation().Path)
        {
            // One bit of the lowest byte: a boolean stays a boolean, a number changes by its smallest step.
            reinterpret_cast<unsigned char*>(Value)[0] ^= 1u;
        }
        // The value is hashed as it lies in memory, so agreement is to the bit: 0.0 and -0.0 give
        // different hashes although they compare equal.
        Fold(HashBytes(Value, sizeof(T)), [Value] { return DescribeNumber(*Value); });
    }

    // Value is a copy, so a perturbation that names it changes the checksum but not the source it
    // was read from.
    template <typename T>
    void Number(std::string_view Name, T Value)
    {
        FScope Scope(*this, Name);
        Bytes(&Value);
    }

    // The view has to last only for this call, because the description copies it before Fold
    // returns; a temporary string may be passed. Texts are not compared with the perturbation's
    // path, so naming one changes nothing.
    void Text(std::string_view Text)
    {
        Fold(HashText(Text), [Text] { return "\"" + std::string(Text) + "\""; });
    }

    /** A reference: the path of what it points to, "null", or "gone" for a pointer to a freed object. */
    void Reference(const UObject* Object)
    {
        // Folds who the target is, never what it contains; contents are folded where WalkObject
        // reaches the object. The null and liveness tests come first because they need nothing but
        // the address, while everything after them reads the object.
        if (!Object)
        {
            Fold(0, [] { return std::string("null"); });
            return;
        }
        if (!LiveObjects.Contains(Object))
        {
            Fold(1, [] { return std::string("gone"); });
            return;
        }
        // A destroyed object still has its path until it is freed; that it is destroyed is part of the state.
        const uint64 Hash = IdentityOf(*Object) ^ (Object->IsPendingKill() ? 2u : 0u);
        Fold(Hash,
             [Object] {
                 return Object->GetPathName().ToStdString() + (Object->IsPendingKill() ? " (destroyed)" : "");
             });
    }

    /** An object's identity: the names along its outer chain, which its path spells out. Each link is kept
     *  between walks and made again when the object, its name or its outer changes. */
    uint64 IdentityOf(const UObject& Object)
    {
        // Saves working out a shared outer again for each object inside it. A hit is taken without
        // a check, which relies on nothing being renamed or moved to another outer during a walk.
        auto Known = PathHashes.find(&Object);
        if (Known != PathHashes.end())
        {
            return Known->second;
        }
        struct FLink
        {
            FWeakObjectPtr Object;
            const UObject* Outer = nullptr;
            FName Name;
            uint64 NameHash = 0;
        };
        static std::unordered_map<const UObject*, FLink> Links;
        // The reference survives the recursion below, which may add links, because unordered_map
        // does not move its elements. A new link has an empty weak pointer, so it fails the next
        // test and is filled in.
        FLink& Link = Links[&Object];
        const FName Name = Object.GetFName();
        // A link is stale when another object now lives at the address, or when the outer or the
        // name has changed. Case counts because the hash is taken over the name's characters, so
        // Ring and ring need different hashes.
        if (Link.Object.Get() != &Object || Link.Outer != Object.GetOuter() ||
            !Link.Name.IsEqual(Name, ESearchCase::CaseSensitive))
        {
            Link =
                FLink{FWeakObjectPtr(&Object), Object.GetOuter(), Name, HashText(Name.GetPlainNameChars())};
        }
        uint64 Hash = Link.NameHash;
        if (const UObject* Outer = Object.GetOuter())
        {
            // With name hashes a, b and c, the object A.B.C gets ((a ^ b) * p ^ c) * p, where p is
            // FnvPrime; an object without an outer keeps its bare name hash. A renamed outer thus
            // changes the identity of everything inside it.
            Hash = (IdentityOf(*Outer) ^ Hash) * FnvPrime;
        }
        PathHashes.emplace(&Object, Hash);
        return Hash;
    }

    void WalkObject(UObject& Object)
    {
        // An object can be reached more than once, say from the actor list and as an inner object
        // of another. The first visit decides its path and its place in the folding order; later
        // ones add nothing.
        if (!Visited.Add(&Object))
        {
            return;
        }
        FScope Scope(*this, Object.GetFName());
        {
            // Folded ahead of the fields, so objects of different classes differ even when their
            // values agree.
            FScope ClassScope(*this, "Class");
            Reference(Object.GetClass());
        }
        WalkProperties(*Object.GetClass(), &Object);
        WalkNativeState(Object);
        // What the object owns: its components, and whatever else was made with it as outer.
        for (UObject* Inner : Object.GetInnerObjects())
        {
            if (IsValid(Inner))
            {
                // Still inside this object's scope, so the path of an owned object starts with
                // that of its owner.
                WalkObject(*Inner);
            }
        }
    }

    static const TArray<FProperty*>& PropertiesOf(const UStruct& Struct)
    {
        // Kept between walks; an entry whose type was freed (and its address reused) is made again.
        static std::unordered_map<const UStruct*, FStructLayout> Layouts;
        // A first request finds an empty weak pointer and so builds the layout. The returned
        // reference stays good while nested structures add layouts of their own, because
        // unordered_map keeps its elements in place.
        FStructLayout& Layout = Layouts[&Struct];
        if (Layout.Struct.Get() != &Struct)
        {
            Layout.Struct = FWeakObjectPtr(&Struct);
            Layout.Properties = Struct.GetAllProperties();
        }
        return Layout.Properties;
    }

    void WalkProperties(const UStruct& Struct, void* Container)
    {
        for (const FProperty* Property : PropertiesOf(Struct))
        {
            // Delegates are passed over before a scope is opened; WalkValue has no branch for
            // them.
            if (Property->GetCastFlags() & FDelegateProperty::StaticOwnCastFlag)
            {
                continue;
            }
            FScope Scope(*this, Property->GetFName());
            WalkValue(*Property, Property->ContainerPtrToValuePtr(Container));
        }
    }

    template <typename T>
    static const T* KindOf(const FProperty& Property, uint32 Flags)
    {
        // Flags must be the cast flags of this very Property: static_cast checks nothing, so the
        // bit is the only proof of the kind.
        return (Flags & T::StaticOwnCastFlag) ? static_cast<const T*>(&Property) : nullptr;
    }

    void WalkValue(const FProperty& Property, void* Data)
    {
        // One look at the property's kind, then tests of its bits.
        const uint32 Flags = Property.GetCastFlags();
        // The first matching test wins, so a kind that also carries a more general kind's bit has
        // to be tested before it; keep FSoftObjectProperty ahead of FObjectPropertyBase. A kind
        // without a branch adds nothing to the checksum.
        if (Flags & FBoolProperty::StaticOwnCastFlag)
        {
            Bytes(static_cast<bool*>(Data));
        }
        else if (const FNumericProperty* Numeric = KindOf<FNumericProperty>(Property, Flags))
        {
            WalkNumber(*Numeric, Data);
        }
        else if (const FEnumProperty* Enum = KindOf<FEnumProperty>(Property, Flags))
        {
            // Handled as a single byte. The perturbation test of Bytes is repeated here because
            // the description differs: it gives the enumerator's name where there is one.
            uint8* Value = static_cast<uint8*>(Data);
            if (bPerturbing && Path == ArmedPerturbation().Path)
            {
                *Value ^= 1u;
            }
            Fold(HashBytes(Value, 1),
                 [Enum, Value]
                 {
                     const FString Name = Enum->GetEnum()->GetNameStringByValue(*Value);
                     // A value without a name, which a flipped bit can produce, is shown as its
                     // number.
                     return Name.IsEmpty() ? DescribeNumber(*Value) : Name.ToStdString();
                 });
        }
        else if (KindOf<FNameProperty>(Property, Flags))
        {
            Text(static_cast<const FName*>(Data)->GetPlainNameChars());
        }
        else if (KindOf<FStrProperty>(Property, Flags))
        {
            Text(static_cast<const FString*>(Data)->ToStdString());
        }
        else if (KindOf<FTextProperty>(Property, Flags))
        {
            Text(static_cast<const FText*>(Data)->ToString().ToStdString());
        }
        else if (KindOf<FSoftObjectProperty>(Property, Flags))
        {
            // Every soft reference type holds just the path.
            Text(static_cast<const FSoftObjectPath*>(Data)->ToString().ToStdString());
        }
        else if (const FObjectPropertyBase* Object = KindOf<FObjectPropertyBase>(Property, Flags))
        {
            WalkReference(*Object, Data);
        }
        else if (const FStructProperty* Struct = KindOf<FStructProperty>(Property, Flags))
        {
            WalkStruct(*Struct->GetStruct(), Data);
        }
        else if (const FArrayProperty* Array = KindOf<FArrayProperty>(Property, Flags))
        {
            const FArrayOps& Ops = Array->GetArrayOps();
            const int32 Num = Ops.Num(Data);
            // The count goes in ahead of the elements. Without it two neighbouring arrays holding
            // {1} and {2, 3} would fold the same values as {1, 2} and {3}. Number works on a copy,
            // so a perturbation of the count cannot move the loop's bound.
            Number("Num", Num);
            for (int32 Index = 0; Index < Num; ++Index)
            {
                FScope Scope(*this, Index);
                WalkValue(*Array->GetInner(), Ops.GetElement(Data, Index));
            }
        }
        else if (const FMapProperty* Map = KindOf<FMapProperty>(Property, Flags))
        {
            const FMapOps& Ops = Map->GetMapOps();
            const int32 Num = Ops.Num(Data);
            Number("Num", Num);
            for (int32 Index = 0; Index < Num; ++Index)
            {
                FScope Scope(*this, Index);
                {
                    // Closed before the value's scope opens, so that the paths read [0].Key and
                    // [0].Value, not [0].Key.Value.
                    FScope KeyScope(*this, "Key");
                    // Keys are only read: a perturbed key would break the map's order.
                    WalkValue(*Map->GetKeyProperty(), const_cast<void*>(Ops.GetKey(Data, Index)));
                }
                FScope ValueScope(*this, "Value");
                WalkValue(*Map->GetValueProperty(), Ops.GetValue(Data, Index));
            }
        }
        else if (const FSetProperty* Set = KindOf<FSetProperty>(Property, Flags))
        {
            const FSetOps& Ops = Set->GetSetOps();
            const int32 Num = Ops.Num(Data);
            Number("Num", Num);
            for (int32 Index = 0; Index < Num; ++Index)
            {
                FScope Scope(*this, Index);
                WalkValue(*Set->GetElementProperty(), const_cast<void*>(Ops.GetElement(Data, Index)));
            }
        }
    }

    void WalkNumber(const FNumericProperty& Property, void* Data)
    {
        using EKind = FNumericProperty::ENumericKind;
        // Each cast has to match the kind in width, because Bytes hashes sizeof(T) bytes: a wider
        // type would take in part of whatever lies next to the field.
        switch (Property.GetNumericKind())
        {
        case EKind::Int8:
            return Bytes(static_cast<int8*>(Data));
        case EKind::UInt8:
            return Bytes(static_cast<uint8*>(Data));
        case EKind::Int16:
            return Bytes(static_cast<int16*>(Data));
        case EKind::UInt16:
            return Bytes(static_cast<uint16*>(Data));
        case EKind::Int32:
            return Bytes(static_cast<int32*>(Data));
        case EKind::UInt32:
            return Bytes(static_cast<uint32*>(Data));
        case EKind::Int64:
            return Bytes(static_cast<int64*>(Data));
        case EKind::UInt64:
            return Bytes(static_cast<uint64*>(Data));
        case EKind::Float:
            return Bytes(static_cast<float*>(Data));
        case EKind::Double:
            return Bytes(static_cast<double*>(Data));
        }
    }

    void WalkReference(const FObjectPropertyBase& Property, const void* Data)
    {
        // A raw pointer is read as an address first, so that one to a freed object is never followed.
        if (Property.GetStorage() == EObjectStorage::RawPointer)
        {
            Reference(*static_cast<const UObject* const*>(Data));
            return;
        }
        // Other storage kinds go through the property's own accessor, since their bytes need not
        // be a plain address.
        Reference(Property.GetObjectPropertyValue(Data));
    }

    void WalkStruct(const UScriptStruct& Struct, void* Data)
    {
        // Properties are preferred because each member then gets a path of its own and can be
        // perturbed. The text form is one value for the whole structure.
        if (!PropertiesOf(Struct).IsEmpty())
        {
            WalkProperties(Struct, Data);
        }
        else if (Struct.HasTextForm())
        {
            Text(Struct.ExportText(Data).ToStdString());
        }
        else
        {
            // Nothing of it is visible: only that it is there.
            Fold(HashText(Struct.GetName().ToStdString()), [] { return std::string("(opaque)"); });
        }
    }

    // The state some classes keep outside reflection, by name. A field that becomes reflected can leave.

    template <typename T>
    void Native(std::string_view Name, const T& Value)
    {
        FScope Scope(*this, Name);
        // The const is cast away so that a perturbation can reach the field itself; without one
        // nothing is written.
        T& Mutable = const_cast<T&>(Value);
        if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>)
        {
            Bytes(&Mutable);
        }
        else if constexpr (std::is_same_v<T, FName>)
        {
            Text(Value.GetPlainNameChars());
        }
        else if constexpr (std::is_same_v<T, FTimerHandle>)
        {
            // What is left of the timer, or -1 when none runs.
            float Remaining = Timers ? Timers->GetTimerRemaining(Value) : -1.f;
            // The handle itself is never hashed, so two runs agree when their timers have the same
            // time left, even if the handles differ. Remaining is a local, so a perturbation here
            // does not touch the timer.
            Bytes(&Remaining);
        }
        else if constexpr (std::is_pointer_v<T>)
        {
            Reference(Value);
        }
        else if constexpr (TObjectRefTraits<T>::bIsObjectRef)
        {
            Reference(Value.Get());
        }
        else if constexpr (TIsTArray<T>::value)
        {
            Number("Num", Value.Num());
            for (int32 Index = 0; Index < Value.Num(); ++Index)
            {
                // The name starts with a bracket, so FScope joins it without a dot, as in Name[0].
                // An array of arrays comes back through this branch and gives Name[0][1].
                Native(Printf("[%d]", Index), Value[Index]);
            }
        }
        else
        {
            // Reached by types that none of the tests above accept. One without reflection stops
            // the build here, rather than dropping out of the checksum unnoticed.
            static_assert(CReflectedStruct<T>, "a native field is a number, name, reference or structure");
            WalkStruct(*StaticStructOf<T>(), &Mutable);
        }
    }

    /** The walker's side of a registered reader. */
    class FReader final : public FStateReader
    {
    public:
        explicit FReader(FStateWalker& InWalker) : Walker(InWalker) {}
        // Passed on by reference, so a perturbation changes the variable that the reader handed
        // over.
        void Value(const char* Name, bool& Value) override { Walker.Native(Name, Value); }
        void Value(const char* Name, uint8& Value) override { Walker.Native(Name, Value); }
        void Value(const char* Name, int32& Value) override { Walker.Native(Name, Value); }
        void Value(const char* Name, float& Value) override { Walker.Native(Name, Value); }

    private:
        FStateWalker& Walker;
    };

    void WalkNativeState(UObject& Object)
    {
        // Readers run in the order of registration and ahead of the built-in cases below. Where
        // several match one object, that order is part of the checksum, so programs whose results
        // are compared have to register alike.
        for (const FRegisteredState& State : RegisteredStates())
        {
            const UClass* Class = Cast<UClass>(State.Class.Get());
            // IsA also accepts derived classes, so a reader registered for a base class runs for
            // them too, in addition to any of their own.
            if (Class && Object.IsA(Class))
            {
                FReader Reader(*this);
                // The reader must not register another one from inside this call: the list is
                // being iterated, and growing it would invalidate the loop.
                State.Reader(Reader, Object);
            }
        }
        // At most one branch runs per object. A class derived from one tested here is caught by
        // that branch, so its extra fields belong inside it, in an earlier branch or in a
        // registered reader.
        if (const AKVRPawn* Pawn = Cast<AKVRPawn>(&Object))
        {
            WalkFighter(*Pawn);
        }
        else if (const UKVRMovementComponent* Movement = Cast<UKVRMovementComponent>(&Object))
        {
            Native("PushDistance", Movement->PushDistance);
            Native("bIgnoreFloor", Movement->bIgnoreFloor);
            Native("MaxFighterDistance", Movement->MaxFighterDistance);
            Native("StageOrigin", Movement->StageOrigin);
            Native("OwnerPawn", Movement->OwnerPawn);
            Native("ToOpponent", Movement->ToOpponent);
            Native("PushSpeed", Movement->PushSpeed);
            Native("XAccel", Movement->XAccel);
            Native("YAccel", Movement->YAccel);
        }
        else if (const UKVRHitbox* Hitbox = Cast<UKVRHitbox>(&Object))
        {
            Native("bHasOverlap", Hitbox->bHasOverlap);
            Native("OwnerPawn", Hitbox->OwnerPawn);
            Native("bHitRegistered", Hitbox->bHitRegistered);
            Native("bHitLanded", Hitbox->bHitLanded);
            Native("FirstOverlap", Hitbox->FirstOverlap);
            Native("bProjectileOwned", Hitbox->bProjectileOwned);
            Native("OpponentDirection", Hitbox->OpponentDirection);
        }
        else if (const AKVRProjectile* Projectile = Cast<AKVRProjectile>(&Object))
        {
            Native("InitLocation", Projectile->InitLocation);
            Native("InitRelative", Projectile->InitRelative);
            Native("BeamRoot", Projectile->BeamRoot);
            Native("Speed", Projectile->Speed);
            Native("OGSpeed", Projectile->OGSpeed);
            Native("TimesHit", Projectile->TimesHit);
            Native("SourceActor", Projectile->SourceActor);
            Native("OwnerPawn", Projectile->OwnerPawn);
            Native("TravelDirection", Projectile->TravelDirection);
            Native("NumberOfHits", Projectile->NumberOfHits);
            Native("TimeBetweenHits", Projectile->TimeBetweenHits);
            Native("RearmTimer", Projectile->RearmTimer);
            Native("LifetimeTimer", Projectile->LifetimeTimer);
            Native("FreezeTimer", Projectile->FreezeTimer);
            Native("bFrozen", Projectile->bFrozen);
            Native("BasePushFactor", Projectile->BasePushFactor);
        }
        else if (const AKVRVeskoRing* Ring = Cast<AKVRVeskoRing>(&Object))
        {
            Native("AttractionTarget", Ring->AttractionTarget);
            Native("Velocity", Ring->Velocity);
            Native("DisableTime", Ring->DisableTime);
            Native("RemainingLife", Ring->RemainingLife);
            Native("FreezeTimer", Ring->FreezeTimer);
            Native("bFrozen", Ring->bFrozen);
        }
        else if (const AKVRCamera* Camera = Cast<AKVRCamera>(&Object))
        {
            Native("TargetLocation", Camera->TargetLocation);
            Native("CurrentLocation", Camera->CurrentLocation);
            Native("CurrentRotation", Camera->CurrentRotation);
        }
        else if (const UAnimInstance* Animation = Cast<UAnimInstance>(&Object))
        {
            // This also catches UAnimSingleNodeInstance, which is why WalkAnimation makes that
            // distinction itself.
            WalkAnimation(*Animation);
        }
        else if (const AKVRAIController* CPU = Cast<AKVRAIController>(&Object))
        {
            Native("BurstTarget", CPU->BurstTarget);
            Native("bBurstTargetChosen", CPU->bBurstTargetChosen);
            Native("Pawn", CPU->Pawn);
            Native("bPawnIsTransformed", CPU->bPawnIsTransformed);
            Native("JumpTimer", CPU->JumpTimer);
            Native("FightState", CPU->FightState);
            Native("StateTime", CPU->StateTime);
            Native("AIInput", CPU->AIInput);
            Native("bUseSuper", CPU->bUseSuper);
            Native("bTransformPending", CPU->bTransformPending);
            Native("TransformCooldown", CPU->TransformCooldown);
        }
    }

    /** Where an animation instance stands: the playback its properties do not show. */
    void WalkAnimation(const UAnimInstance& Animation)
    {
        UAnimMontage* Montage = Animation.GetCurrentActiveMontage();
        Native("ActiveMontage", Montage);
        // The position is asked for only when a montage is active; -1 marks none, which keeps it
        // apart from a montage standing at 0.
        Native("MontagePosition", Montage ? Animation.Montage_GetPosition(Montage) : -1.f);
        // These come from getters, so a perturbation that names one changes a temporary and not
        // the instance.
        if (const UAnimSingleNodeInstance* Single = Cast<UAnimSingleNodeInstance>(&Animation))
        {
            Native("CurrentAsset", Single->GetCurrentAsset());
            Native("bPlaying", Single->IsPlaying());
            Native("bLooping", Single->IsLooping());
            Native("PlayRate", Single->GetPlayRate());
            Native("CurrentTime", Single->GetCurrentTime());
            Native("BlendSpaceInput", Single->GetBlendSpaceInput());
        }
    }

    // Native picks the treatment from each field's declared type: a timer handle gives its time
    // left, an object reference the identity of its target. A new pawn field that steers the
    // simulation without being reflected needs a line here or a registered reader, or two runs can
    // drift apart in it unseen.
    void WalkFighter(const AKVRPawn& Pawn)
    {
        Native("GameInstance", Pawn.GameInstance);
        Native("CinematicScript", Pawn.CinematicScript);
        Native("TransformGain", Pawn.TransformGain);
        Native("SuperGain", Pawn.SuperGain);
        Native("ChildNode", Pawn.ChildNode);
        Native("LastMoveInput", Pawn.LastMoveInput);
        Native("BufferedJumpDir", Pawn.BufferedJumpDir);
        Native("BufferedDashDir", Pawn.BufferedDashDir);
        Native("Camera", Pawn.Camera);
        Native("bFlightAvailable", Pawn.bFlightAvailable);
        Native("FlightBlendTarget", Pawn.FlightBlendTarget);
        Native("FlightBlendInput", Pawn.FlightBlendInput);
        Native("WallTechStart", Pawn.WallTechStart);
        Native("WallTechTimeLeft", Pawn.WallTechTimeLeft);
        Native("bIgnoreMovementNotifies", Pawn.bIgnoreMovementNotifies);
        Native("TechWindowStart", Pawn.TechWindowStart);
        Native("HitCount", Pawn.HitCount);
        Native("ComboDamageScale", Pawn.ComboDamageScale);
        Native("ActiveMovementNotify", Pawn.ActiveMovementNotify);
        Native("CurrentAnimation", Pawn.CurrentAnimation);
        Native("bNotifyInvincible", Pawn.bNotifyInvincible);
        Native("bInvincibilityEnding", Pawn.bInvincibilityEnding);
        Native("bFreezeInvincible", Pawn.bFreezeInvincible);
        Native("AirActions", Pawn.AirActions);
        Native("FloorBounces", Pawn.FloorBounces);
        Native("WallBounces", Pawn.WallBounces);
        Native("Spirals", Pawn.Spirals);
        Native("AirHits", Pawn.AirHits);
        Native("bSpiralCounted", Pawn.bSpiralCounted);
        Native("bComboExtension", Pawn.bComboExtension);
        Native("bResetComboExtensions", Pawn.bResetComboExtensions);
        Native("bFrozen", Pawn.bFrozen);
        Native("bFreezeTwitch", Pawn.bFreezeTwitch);
        Native("FrozenLocation", Pawn.FrozenLocation);
        Native("FreezeTimer", Pawn.FreezeTimer);
        Native("FlightTimer", Pawn.FlightTimer);
        Native("HitLagTimeLeft", Pawn.HitLagTimeLeft);
        Native("ChargeDrainTimer", Pawn.ChargeDrainTimer);
        Native("bRefreshPose", Pawn.bRefreshPose);
        Native("bTransformCinematicShown", Pawn.bTransformCinematicShown);
        Native("LastDetransformTime", Pawn.LastDetransformTime);
        Native("GameMode", Pawn.GameMode);
        Native("LastThrowTechInputTime", Pawn.LastThrowTechInputTime);
    }

    bool bWithFields;
    bool bPerturbing = false;
    bool bTrackPath = false;
    // The path of the value being walked, changed only by FScope; empty throughout when bTrackPath
    // is false.
    std::string Path;
    const FTimerManager* Timers = nullptr;
    // Addresses gathered at the start of the walk. They say nothing about a later moment, when an
    // address may have been freed or reused, so the set belongs to one walk.
    FAddressSet LiveObjects;
    FAddressSet Retired;
    FAddressSet Visited;
    // Keyed by bare address and never checked, so it must not outlive the walk; the checked links
    // in IdentityOf are what carries over.
    std::unordered_map<const UObject*, uint64> PathHashes;
};
} // namespace

FStateChecksum ComputeStateChecksum(const UWorld& World, int64 Frame, bool bWithFields)
{
    FStateWalker Walker(Frame, bWithFields);
    // The walk changes nothing, except the one value a test build's perturbation names.
    Walker.WalkWorld(const_cast<UWorld&>(World));
    // Result is a member, not a local, so it would be copied without the explicit move, together
    // with the whole field list.
    return std::move(Walker.Result);
}

void RegisterNativeState(const UClass* Class, FNativeStateReader Reader)
{
    std::vector<FRegisteredState>& States = RegisteredStates();
    for (FRegisteredState& State : States)
    {
        // Registering a class again replaces its reader but keeps its place in the list, so the
        // folding order does not change and no class is read twice through its own entry.
        if (State.Class.Get() == Class)
        {
            State.Reader = Reader;
            return;
        }
    }
    States.push_back(FRegisteredState{FWeakObjectPtr(Class), Reader});
}

void SetStatePerturbation(const FStatePerturbation& Perturbation)
{
    // Stays armed until the next call, and each walk of the named frame flips the bit again. A
    // perturbation with an empty path disarms it.
    ArmedPerturbation() = Perturbation;
}

std::string FormatChecksum(uint64 Checksum)
{
    // Padded with zeros to 16 digits, so all checksums have the same length: 255 becomes
    // 00000000000000ff.
    return Printf("%016" PRIx64, Checksum);
}
