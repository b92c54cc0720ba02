// Reading one content file into reflected objects: pass 1 makes the objects, pass 2 sets the values.
#include "Assets/Private/LoadSession.h"

#include "CoreUObject/UObject/ObjectHash.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <new>

namespace AssetsPrivate
{
namespace
{
// Gives the JSON kind as words that finish a message, article included, so the readers below can
// append it after "not ": a string given to a number field yields "expected a number, not a
// string".
FString JsonTypeName(const FJson& Json)
{
    switch (Json.type())
    {
    case FJson::value_t::null:
        return "null";
    case FJson::value_t::object:
        return "an object";
    case FJson::value_t::array:
        return "an array";
    case FJson::value_t::string:
        return "a string";
    case FJson::value_t::boolean:
        return "a boolean";
    // Signed and unsigned integers read the same to someone fixing a content file, so they share
    // one wording. Fractions get "a number".
    case FJson::value_t::number_integer:
    case FJson::value_t::number_unsigned:
        return "an integer";
    case FJson::value_t::number_float:
        return "a number";
    default:
        return "a value";
    }
}

// The value must already be known to be a string. The callers in this file test is_string() before
// they come here.
FString ToFString(const FJson& Json)
{
    return FString(Json.GetString());
}

/** Storage for one value of a property's type, made and unmade through the property. */
class FScratchValue
{
public:
    // Reserves raw memory sized and aligned for the property, then lets the property construct its
    // value there. The pointer from Get() is therefore ready to be passed to ReadValue as if it
    // were a field of a real object.
    explicit FScratchValue(const FProperty* InProperty) : Property(InProperty)
    {
        // A size below 1 is raised to 1. The alignment is passed to operator new explicitly, and
        // the destructor has to pass the same alignment to operator delete, since the aligned
        // forms of the two belong together.
        Memory = ::operator new(static_cast<SIZE_T>(std::max(Property->GetSize(), 1)),
                                std::align_val_t(static_cast<SIZE_T>(Property->GetAlignment())));
        Property->InitializeValue(Memory);
    }
    ~FScratchValue()
    {
        // The value is destroyed while its memory still exists. Releasing the memory first, or
        // skipping this call, would lose whatever the value owns, such as the text of a string
        // key.
        Property->DestroyValue(Memory);
        ::operator delete(Memory, std::align_val_t(static_cast<SIZE_T>(Property->GetAlignment())));
    }
    // The destructor destroys the value and frees the memory, so a copy would do both twice for
    // one block.
    FScratchValue(const FScratchValue&) = delete;
    FScratchValue& operator=(const FScratchValue&) = delete;
    void* Get() const { return Memory; }

private:
    const FProperty* Property;
    void* Memory;
};

} // namespace

// Walks to the outermost parent first and appends on the way back, which puts the steps in reading
// order. "Defaults", then "Items", index 2 and "Name" become "Defaults.Items[2].Name": names are
// joined by a dot, and an index follows its list without one.
void FKeyPath::AppendTo(FString& Out) const
{
    if (Parent)
    {
        Parent->AppendTo(Out);
    }
    if (Index != INDEX_NONE)
    {
        Out += FString::Printf("[%d]", Index);
        return;
    }
    // A step takes its text from the first source it has: Root, then Name if bNamed is set, then
    // Literal. A step without text adds nothing, not even a dot, so keys under an empty prefix
    // begin directly with the field's name.
    const std::string_view Part = Root     ? Root->View()
                                  : bNamed ? Name
                                           : std::string_view(Literal ? Literal : "");
    if (Part.empty())
    {
        return;
    }
    // The dot goes between steps, so the first name written gets none: "Speed", not ".Speed".
    if (!Out.IsEmpty())
    {
        Out += ".";
    }
    Out += FString(Part);
}

// The text is put together here, when an error needs it. Passing keys down through the readers
// builds no string for values that read well.
FString FKeyPath::ToString() const
{
    FString Out;
    AppendTo(Out);
    return Out;
}

// Records the problem and returns, without stopping the load. Callers decide whether to go on,
// which lets one pass report several mistakes of a file. ReadMap and ReadSet also compare
// Errors.Num() before and after a value to learn whether it failed, so a failed read must end up
// here.
void FFileReader::Error(const FKeyPath& Key, const FString& Reason)
{
    Errors.Add(FLoadError{Record.File, Key.ToString(), Reason});
}

// Answers from a short list per type, scanned from the front, with the last type's list kept at
// hand. A name that was not found is kept as well, as null, so an unknown key costs the full
// lookup once.
FProperty* FFileReader::FindProperty(const UStruct* Type, std::string_view Name) const
{
    // A file names the same few fields of the same few types over and over: each answer is kept.
    if (Type != LastLookupType)
    {
        LastLookupType = Type;
        LastLookups = &FieldLookups[Type];
    }
    // The comparison is exact, so two spellings that differ in case get an entry each, even where
    // the lookup by FName leads both to the same property.
    for (const auto& [Known, Property] : *LastLookups)
    {
        if (Known == Name)
        {
            return Property;
        }
    }
    FProperty* Found = FindPropertyUncached(Type, Name);
    LastLookups->emplace_back(Name, Found);
    return Found;
}

// The type's own properties come first and the redirects second, so a redirect from an old name
// cannot hide a property that has that name now. The result is null when neither knows the name.
FProperty* FFileReader::FindPropertyUncached(const UStruct* Type, std::string_view Name)
{
    const FName Key(Name);
    if (FProperty* Property = Type->FindPropertyByName(Key))
    {
        return Property;
    }
    const FName Renamed = FCoreRedirects::FindPropertyRedirect(Type, Key);
    return Renamed.IsNone() ? nullptr : Type->FindPropertyByName(Renamed);
}

// Turns a written class name into a class: redirects are applied first, then a "/Game/" path loads
// the package that holds the class, while another name is looked up among the known classes. Limit
// may be null for no restriction. Each null result comes with an error already recorded, so
// callers must not add a second one.
UClass* FFileReader::ResolveClass(const FString& Name, const UClass* Limit, const FKeyPath& Key,
                                  bool bForInstance)
{
    const FString Redirected = FCoreRedirects::GetRedirectedName(ECoreRedirectFlags::Type_Class, Name);
    UClass* Class = nullptr;
    if (Redirected.StartsWith("/Game/"))
    {
        FAssetRecord* Target = LoadPackage(PackagePathOf(Redirected), &Record);
        if (!Target)
        {
            Error(Key, "malformed class path '" + Redirected + "'");
            return nullptr;
        }
        if (Target->State == EAssetState::Failed)
        {
            Error(Key, "class '" + Redirected + "' failed to load");
            return nullptr;
        }
        // The other file is still being read and has not made its object yet. If class A names B
        // as "Parent" and B names A, reading B finds A in this state, and there is no class to
        // derive from. Once ReadContentClass has set Record.Asset, a reference back to the class
        // passes this test.
        if (Target->State == EAssetState::Loading && !Target->Asset.IsValid())
        {
            Error(Key, "class '" + Redirected + "' is part of a reference cycle through its own definition");
            return nullptr;
        }
        // A path with a '.' names one object inside the package and is searched for; a path
        // without one means the package's asset itself. The cast turns an asset that is not a
        // class into null, which is reported below as an unknown class.
        Class = Cast<UClass>(Redirected.View().find('.') != std::string_view::npos
                                 ? StaticFindObject(UClass::StaticClass(), nullptr, Redirected)
                                 : Target->Asset.Get());
    }
    else
    {
        Class = FindClassByName(Redirected);
    }
    // The message shows the name as the file spells it, not the redirected one, so that it can be
    // found in the file.
    if (!Class)
    {
        Error(Key, "unknown class '" + Name + "'");
        return nullptr;
    }
    if (Limit && !Class->IsChildOf(Limit))
    {
        Error(Key, "class '" + Class->GetName() + "' is not a " + Limit->GetName());
        return nullptr;
    }
    // Abstractness matters when an object is about to be made. A content class may have an
    // abstract parent, and a class field may refer to an abstract class; both call with
    // bForInstance false.
    if (bForInstance && Class->HasAnyClassFlags(CLASS_Abstract))
    {
        Error(Key, "class '" + Class->GetName() + "' is abstract");
        return nullptr;
    }
    return Class;
}

// Picks between the two kinds of file: "Class" as the class name defines a content class, any
// other name makes one object of that class and fills it. A null result means that no asset was
// made. An asset may be returned although some of its values failed, so the recorded errors have
// to be looked at too.
UObject* FFileReader::ReadAsset(const FJson& Root, const FString& AssetName)
{
    if (!Root.is_object())
    {
        Error("", "the file must hold one object, not " + JsonTypeName(Root));
        return nullptr;
    }
    const auto ClassIt = Root.find("Class");
    if (ClassIt == Root.end() || !ClassIt->is_string())
    {
        Error("Class", "every asset names its class as a string");
        return nullptr;
    }
    if (ToFString(*ClassIt) == "Class")
    {
        return ReadContentClass(Root, AssetName);
    }
    UClass* Class = ResolveClass(ToFString(*ClassIt), UObject::StaticClass(), "Class", true);
    if (!Class)
    {
        return nullptr;
    }
    // Classes are made by ReadContentClass, which gives them a parent, a constructor and defaults.
    // This stops the same type, or a type derived from it, from being made as a plain object
    // through another spelling of its name. Packages are refused as assets as well.
    if (Class->IsChildOf(UClass::StaticClass()) || Class->IsChildOf(UPackage::StaticClass()))
    {
        Error("Class", "an asset cannot be a " + Class->GetName());
        return nullptr;
    }
    UObject* Asset = NewObject<UObject>(Record.Package.Get(), Class, FName(AssetName),
                                        RF_Public | RF_Standalone | RF_WasLoaded);
    if (!Asset)
    {
        Error("", "cannot create the asset object");
        return nullptr;
    }
    // Must be set before the values are read. Reading them may load another file that refers back
    // to this one, and ResolveObjectPath then takes this object from the record although its state
    // is still Loading.
    Record.Asset = Asset;
    Record.Objects.Add(Asset);
    ApplyToObject(Asset, Root, "");
    return Asset;
}

// Runs both passes over one object. The passes are tied together by the addresses of the JSON
// nodes, under which pass 1 files its objects in Created, so Node must be the same tree for both
// and not a copy made in between.
void FFileReader::ApplyToObject(UObject* Object, const FJson& Node, const FKeyPath& KeyPrefix)
{
    // IsReservedKey is told whether the object it is asked about is the top one, so this has to
    // name the current object before either pass starts. AddComponents comes through here again
    // for each component.
    TopObject = Object;
    CreateInObject(Object, Node, KeyPrefix);
    // Pass 2 expects to find the inner objects that pass 1 made. After a failure in pass 1 some of
    // them are missing, so no values are read and the errors of pass 1 stand alone.
    if (!HasErrors())
    {
        ReadObject(Object, Node, KeyPrefix);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Before pass 1: the file's size limits, so that a hostile file is refused before it makes any object. (Its
// nesting was bounded before it was parsed.)

namespace
{
/** One step of the key of the value past a limit, collected on the way back out of the walk. */
struct FJsonPathStep
{
    // A view of the key held by the JSON tree, so the tree must outlive the step. It is used when
    // bNamed is set, and Index otherwise.
    std::string_view Name;
    bool bNamed = false;
    SIZE_T Index = 0;
};

// Goes through the tree depth first and stops at the first container past a limit. Each caller on
// the way out adds its own step, so an oversized value at index 1 of "A" leaves [1] and then "A"
// in FailedAt, which GetKey turns into "A[1]".
class FLimitsWalk
{
public:
    explicit FLimitsWalk(const FContentLimits& InLimits) : Limits(InLimits) {}

    /** False at the first limit passed, with its key and reason. */
    bool Walk(const FJson& Node)
    {
        if (Node.is_object())
        {
            // Counts the JSON objects of the whole file, the root and those that describe
            // structures or maps included. The count is raised before the test, so exactly
            // MaxObjects pass and the next one fails.
            if (++Objects > Limits.MaxObjects)
            {
                Reason = FString::Printf("more than %d objects in one file", Limits.MaxObjects);
                return false;
            }
            if (Node.size() > static_cast<SIZE_T>(Limits.MaxArrayLength))
            {
                // A map may be written as an object, so an object's keys are bounded like an array's
                // elements.
                Reason = FString::Printf("more than %d entries", Limits.MaxArrayLength);
                return false;
            }
            for (auto It = Node.begin(); It != Node.end(); ++It)
            {
                // A primitive has nothing inside it, and its place in the container has already
                // been counted by size() above, so the walk goes down into objects and arrays
                // alone.
                if (!It->is_primitive() && !Walk(*It))
                {
                    FailedAt.Add(FJsonPathStep{It.key(), true, 0});
                    return false;
                }
            }
        }
        else if (Node.is_array())
        {
            if (Node.size() > static_cast<SIZE_T>(Limits.MaxArrayLength))
            {
                Reason = FString::Printf("more than %d elements", Limits.MaxArrayLength);
                return false;
            }
            for (SIZE_T Index = 0; Index < Node.size(); ++Index)
            {
                if (!Node[Index].is_primitive() && !Walk(Node[Index]))
                {
                    // The name stays empty and bNamed false, which makes GetKey write this step as
                    // an index.
                    FailedAt.Add(FJsonPathStep{std::string_view(), false, Index});
                    return false;
                }
            }
        }
        return true;
    }

    /** The key of the value past the limit (the steps were collected innermost first). */
    FString GetKey() const
    {
        FString Key;
        // Runs backwards because the outermost step was added last. If the root itself passed a
        // limit no step was added, and the key is empty.
        for (int32 Step = FailedAt.Num() - 1; Step >= 0; --Step)
        {
            if (!FailedAt[Step].bNamed)
            {
                Key += FString::Printf("[%d]", static_cast<int32>(FailedAt[Step].Index));
                continue;
            }
            if (!Key.IsEmpty())
            {
                Key += ".";
            }
            Key += FString(FailedAt[Step].Name);
        }
        return Key;
    }
    const FString& GetReason() const { return Reason; }

private:
    const FContentLimits& Limits;
    TArray<FJsonPathStep> FailedAt;
    // Shared by the whole recursion, so one walker serves one file. The entry limit, in contrast,
    // is tested for each container by itself.
    int32 Objects = 0;
    FString Reason;
};
} // namespace

bool FFileReader::IsWithinLimits(const FJson& Root)
{
    // The parser counted what the walk would: the walk is needed only to name the key past a limit.
    const FContentLimits& Limits = FContentLoader::Get().GetLimits();
    // The counts belong to the document's own tree, so they count for nothing if Root is another
    // node; the address comparison makes sure of that. A file within both limits is accepted here
    // without being walked.
    if (Document && &Document->GetRoot() == &Root && Document->GetObjectCount() <= Limits.MaxObjects &&
        Document->GetLargestContainer() <= static_cast<SIZE_T>(Limits.MaxArrayLength))
    {
        return true;
    }
    FLimitsWalk Walk(FContentLoader::Get().GetLimits());
    if (Walk.Walk(Root))
    {
        return true;
    }
    Error(Walk.GetKey(), Walk.GetReason());
    return false;
}

// ---------------------------------------------------------------------------------------------------------
// Pass 1: make every inner object, so that pass 2 can resolve references to any of them.

void FFileReader::CreateInObject(UObject* Object, const FJson& Node, const FKeyPath& Key)
{
    // Pass 1 leaves unknown names and values of the wrong kind alone without an error. ReadObject
    // meets the same keys in pass 2 and reports them there, so each mistake is told once.
    for (auto It = Node.begin(); It != Node.end(); ++It)
    {
        // A number, string or null makes no object: pass 2 alone looks at it.
        if (It.value().is_primitive() || IsReservedKey(It.key(), Object == TopObject))
        {
            continue;
        }
        const FKeyPath FieldKey = JoinKey(Key, It.key());
        if (FProperty* Property = FindProperty(Object->GetClass(), It.key()))
        {
            // Passes the address of the live field, because CreateInValue has to see whether the
            // field already holds an object that can be edited in place.
            CreateInValue(Property, It.value(), Object, Property->ContainerPtrToValuePtr(Object), FieldKey);
        }
        else if (UObject* Subobject = Object->GetDefaultSubobjectByName(FName(It.key())))
        {
            // An array can still arrive here, as the test above drops primitives alone. It makes
            // nothing, and pass 2 reports it.
            if (It.value().is_object())
            {
                Created[&It.value()] = Subobject;
                CreateInObject(Subobject, It.value(), FieldKey);
            }
        }
    }
}

// Data is null when the structure is an element of an array, set or map, because those elements do
// not exist until pass 2 makes them. The null is handed on to the fields, so an object field in
// there gets a new object. Owner stays the enclosing object, since a structure cannot be an outer.
void FFileReader::CreateInStruct(const UStruct* Type, const FJson& Node, UObject* Owner, void* Data,
                                 const FKeyPath& Key)
{
    for (auto It = Node.begin(); It != Node.end(); ++It)
    {
        if (It.value().is_primitive())
        {
            continue;
        }
        if (FProperty* Property = FindProperty(Type, It.key()))
        {
            CreateInValue(Property, It.value(), Owner,
                          Data ? Property->ContainerPtrToValuePtr(Data) : nullptr, JoinKey(Key, It.key()));
        }
    }
}

// Looks for objects to make in one value and goes down through structures and containers to reach
// them. A value whose JSON kind does not fit the property is passed over, as the reader for that
// property complains about it in pass 2.
void FFileReader::CreateInValue(const FProperty* Property, const FJson& Value, UObject* Owner, void* ValuePtr,
                                const FKeyPath& Key)
{
    if ((!Value.is_object() && !Value.is_array()) || !MayHoldObjects(Property))
    {
        return; // a number, string or null makes no object, nor does a value of a type without object fields
    }
    if (const auto* Object = CastField<FObjectPropertyBase>(Property))
    {
        // A class field takes a path, and an array is no object, so there is nothing to make for
        // either.
        if (CastField<FClassProperty>(Property) || !Value.is_object())
        {
            return;
        }
        // An object without "Class" edits the object the field already owns (a default subobject).
        UObject* Current = ValuePtr ? Object->GetObjectPropertyValue(ValuePtr) : nullptr;
        // The present object is edited in place only if Owner is its direct outer. An object that
        // belongs elsewhere, such as a shared asset the field points to by default, must not be
        // changed by this file, so a new inner object replaces the reference.
        if (!Value.contains("Class") && Current && Current->GetOuter() == Owner)
        {
            Created[&Value] = Current;
            CreateInObject(Current, Value, Key);
            return;
        }
        // No entry is made on failure. CreateInnerObject has recorded the error by then, and that
        // keeps pass 2 from running.
        if (UObject* Inner = CreateInnerObject(Value, Object->GetPropertyClass(), Owner, Key))
        {
            Created[&Value] = Inner;
        }
    }
    else if (const auto* Struct = CastField<FStructProperty>(Property))
    {
        if (Value.is_object())
        {
            CreateInStruct(Struct->GetStruct(), Value, Owner, ValuePtr, Key);
        }
    }
    else if (const auto* Array = CastField<FArrayProperty>(Property))
    {
        if (Value.is_array())
        {
            for (SIZE_T Index = 0; Index < Value.size(); ++Index)
            {
                // No address is given for an element, since ReadArray empties and resizes the
                // array in pass 2 and an address taken now would not survive that.
                CreateInValue(Array->GetInner(), Value[Index], Owner, nullptr,
                              IndexKey(Key, static_cast<int32>(Index)));
            }
        }
    }
    else if (const auto* Set = CastField<FSetProperty>(Property))
    {
        if (Value.is_array())
        {
            for (SIZE_T Index = 0; Index < Value.size(); ++Index)
            {
                CreateInValue(Set->GetElementProperty(), Value[Index], Owner, nullptr,
                              IndexKey(Key, static_cast<int32>(Index)));
            }
        }
    }
    else if (const auto* Map = CastField<FMapProperty>(Property))
    {
        if (Value.is_array())
        {
            for (SIZE_T Index = 0; Index < Value.size(); ++Index)
            {
                const FJson& Pair = Value[Index];
                // Anything but a two-element pair is left for ReadMap to report. A good pair at
                // index 3 gives its key the path "[3][0]" and its value "[3][1]", the same paths
                // that ReadMap uses.
                if (Pair.is_array() && Pair.size() == 2)
                {
                    const FKeyPath PairKey = IndexKey(Key, static_cast<int32>(Index));
                    CreateInValue(Map->GetKeyProperty(), Pair[0], Owner, nullptr, IndexKey(PairKey, 0));
                    CreateInValue(Map->GetValueProperty(), Pair[1], Owner, nullptr, IndexKey(PairKey, 1));
                }
            }
        }
        else if (Value.is_object())
        {
            // In this form the keys are JSON strings and cannot describe an object, so the values
            // alone are looked at.
            for (auto It = Value.begin(); It != Value.end(); ++It)
            {
                CreateInValue(Map->GetValueProperty(), It.value(), Owner, nullptr, JoinKey(Key, It.key()));
            }
        }
    }
}

// Tells whether a value of this property could contain an inner object, so that CreateInValue can
// pass over a long list of plain numbers after one test instead of visiting its elements. The
// answer depends on the type alone and is kept per property.
bool FFileReader::MayHoldObjects(const FProperty* Property)
{
    const auto Known = ObjectBearing.find(Property);
    if (Known != ObjectBearing.end())
    {
        return Known->second;
    }
    ObjectBearing[Property] = false; // a structure that lists itself adds nothing through that list
    bool bMay = false;
    if (CastField<FObjectPropertyBase>(Property))
    {
        // A class field refers to an existing class by path, so it does not count as holding an
        // object to be made.
        bMay = !CastField<FClassProperty>(Property);
    }
    else if (const auto* Struct = CastField<FStructProperty>(Property))
    {
        bMay = Struct->GetStruct()->GetAllProperties().ContainsByPredicate([this](const FProperty* Field)
                                                                           { return MayHoldObjects(Field); });
    }
    else if (const auto* Array = CastField<FArrayProperty>(Property))
    {
        bMay = MayHoldObjects(Array->GetInner());
    }
    else if (const auto* Set = CastField<FSetProperty>(Property))
    {
        bMay = MayHoldObjects(Set->GetElementProperty());
    }
    else if (const auto* Map = CastField<FMapProperty>(Property))
    {
        bMay = MayHoldObjects(Map->GetKeyProperty()) || MayHoldObjects(Map->GetValueProperty());
    }
    // Looks the entry up again instead of keeping a reference from above, because the nested calls
    // may have added entries to the same table.
    ObjectBearing[Property] = bMay;
    return bMay;
}

// Makes one inner object and then, through CreateInObject, the objects inside it, which get this
// one as their outer. Without a "Class" the field's own class is used. Null means that an error
// has been recorded and that the caller has nothing to file in Created.
UObject* FFileReader::CreateInnerObject(const FJson& Node, const UClass* Limit, UObject* Outer,
                                        const FKeyPath& Key)
{
    UClass* Class = nullptr;
    const auto ClassIt = Node.find("Class");
    if (ClassIt == Node.end())
    {
        Class = const_cast<UClass*>(Limit);
        // ResolveClass does this test for a named class. The field's own class does not go through
        // it, so the test is repeated here with advice that fits the case.
        if (Class->HasAnyClassFlags(CLASS_Abstract))
        {
            Error(Key, "the field's class " + Class->GetName() +
                           " is abstract, so the object must name its \"Class\"");
            return nullptr;
        }
    }
    else if (!ClassIt->is_string())
    {
        Error(JoinKey(Key, "Class"), "expected a string");
        return nullptr;
    }
    else
    {
        Class = ResolveClass(ToFString(*ClassIt), Limit, JoinKey(Key, "Class"), true);
    }
    if (!Class)
    {
        return nullptr;
    }
    FName Name;
    if (const auto NameIt = Node.find("Name"); NameIt != Node.end())
    {
        if (!NameIt->is_string() || NameIt->GetString().empty())
        {
            Error(JoinKey(Key, "Name"), "expected a non-empty string");
            return nullptr;
        }
        Name = FName(ToFString(*NameIt));
        // Names need to be unique within one outer. The test comes before NewObject so that an
        // object that is already there is not touched.
        if (FObjectHash::Find(Outer, Name))
        {
            Error(JoinKey(Key, "Name"), "duplicate name '" + Name.ToString() + "'");
            return nullptr;
        }
    }
    UObject* Inner = NewObject<UObject>(Outer, Class, Name, RF_Public | RF_WasLoaded);
    if (!Inner)
    {
        Error(Key, "cannot create an object of class " + Class->GetName());
        return nullptr;
    }
    Record.Objects.Add(Inner);
    if (!Name.IsNone())
    {
        // The same name under two different outers is allowed, but "#Name" could then mean either.
        // With a "Light" in each of two objects both are made, and a reference to "#Light" is
        // refused in pass 2, while a file without such a reference loads.
        if (Named.Contains(Name))
        {
            AmbiguousNames.Add(Name);
        }
        Named.Add(Name, Inner);
    }
    // An object without a "Name" was not entered in Named and cannot be reached by "#Name", but
    // the named objects inside it can.
    CreateInObject(Inner, Node, Key);
    return Inner;
}

// ---------------------------------------------------------------------------------------------------------
// Pass 2: values.

void FFileReader::ReadObject(UObject* Object, const FJson& Node, const FKeyPath& Key)
{
    for (auto It = Node.begin(); It != Node.end(); ++It)
    {
        if (IsReservedKey(It.key(), Object == TopObject))
        {
            continue;
        }
        const FKeyPath FieldKey = JoinKey(Key, It.key());
        // A property wins over a subobject of the same name. CreateInObject tests in the same
        // order, and the two must agree, or a key would make objects for one target and set values
        // on another.
        if (FProperty* Property = FindProperty(Object->GetClass(), It.key()))
        {
            ReadValue(Property, Property->ContainerPtrToValuePtr(Object), It.value(), Object, FieldKey);
        }
        else if (UObject* Subobject = Object->GetDefaultSubobjectByName(FName(It.key())))
        {
            if (It.value().is_object())
            {
                ReadObject(Subobject, It.value(), FieldKey);
            }
            else
            {
                Error(FieldKey, "a subobject takes an object of values, not " + JsonTypeName(It.value()));
            }
        }
        else
        {
            Error(FieldKey,
                  "unknown property '" + FString(It.key()) + "' of " + Object->GetClass()->GetName());
        }
    }
}

// Structures have no reserved keys, so a field called "Class" or "Name" is read like any other.
// CreateInStruct treats them the same way. Fields that are not mentioned keep their values.
void FFileReader::ReadStructFields(const UStruct* Type, void* Data, const FJson& Node, UObject* Owner,
                                   const FKeyPath& Key)
{
    for (auto It = Node.begin(); It != Node.end(); ++It)
    {
        const FKeyPath FieldKey = JoinKey(Key, It.key());
        if (FProperty* Property = FindProperty(Type, It.key()))
        {
            ReadValue(Property, Property->ContainerPtrToValuePtr(Data), It.value(), Owner, FieldKey);
        }
        else
        {
            Error(FieldKey, "unknown field '" + FString(It.key()) + "' of " + Type->GetName());
        }
    }
}

void FFileReader::ReadNumber(const FNumericProperty* Property, void* Value, const FJson& Json,
                             const FKeyPath& Key)
{
    if (!Json.is_number())
    {
        Error(Key, "expected a number, not " + JsonTypeName(Json));
        return;
    }
    // The range declared on the property is tested before the limits of its type. A value outside
    // both is therefore reported once, with the narrower bounds.
    if (!IsWithinDeclaredRange(Property, Json, Key))
    {
        return;
    }
    if (Property->IsFloatingPoint())
    {
        ReadFloatingPoint(Property, Value, Json, Key);
    }
    else
    {
        ReadInteger(Property, Value, Json, Key);
    }
}

bool FFileReader::IsWithinDeclaredRange(const FNumericProperty* Property, const FJson& Json,
                                        const FKeyPath& Key)
{
    const FValueRange* Range = Property->GetValueRange();
    if (!Range)
    {
        return true;
    }
    bool bInside = false;
    // Unsigned values are compared as unsigned, so one above the int64 range is not bent into a
    // negative number. Max is cast after it is known not to be negative: for a range of -10 to -1
    // the value 5 fails at once, while for -10 to 10 it passes, since a Min of 0 or less cannot
    // exclude it.
    if (Json.is_number_unsigned())
    {
        bInside = Range->Max >= 0 && Json.get<uint64>() <= static_cast<uint64>(Range->Max) &&
                  (Range->Min <= 0 || Json.get<uint64>() >= static_cast<uint64>(Range->Min));
    }
    else if (Json.is_number_integer())
    {
        bInside = Json.get<int64>() >= Range->Min && Json.get<int64>() <= Range->Max;
    }
    else
    {
        bInside = Range->Contains(Json.get<double>());
    }
    if (!bInside)
    {
        Error(Key,
              Range->Max == INT64_MAX
                  ? FString::Printf("value %s is below %lld", Json.ToLibraryJson().dump().c_str(),
                                    static_cast<long long>(Range->Min))
                  : FString::Printf("value %s is outside %lld to %lld", Json.ToLibraryJson().dump().c_str(),
                                    static_cast<long long>(Range->Min), static_cast<long long>(Range->Max)));
    }
    return bInside;
}

void FFileReader::ReadFloatingPoint(const FNumericProperty* Property, void* Value, const FJson& Json,
                                    const FKeyPath& Key)
{
    const double Number = Json.get<double>();
    const bool bIsFloat = Property->GetNumericKind() == FNumericProperty::ENumericKind::Float;
    // The value is refused if it is not finite or if it would not fit a float field. 1e39 is
    // turned down for a float, whose largest value is about 3.4e38, and taken for a double.
    // TakePlainFloat repeats this test and must be changed along with it.
    if (!std::isfinite(Number) || (bIsFloat && std::fabs(Number) > std::numeric_limits<float>::max()))
    {
        Error(Key, "value out of range for " + Property->GetCPPType());
        return;
    }
    Property->SetFloatingPointPropertyValue(Value, Number);
}

// Unsigned numbers are handled first and as uint64, which keeps the upper half of that range
// intact for fields that can hold it. The field's own type decides whether the value fits, and a
// value that does not fit is reported and not cut down.
void FFileReader::ReadInteger(const FNumericProperty* Property, void* Value, const FJson& Json,
                              const FKeyPath& Key)
{
    if (Json.is_number_unsigned())
    {
        const uint64 Number = Json.get<uint64>();
        if (!Property->CanHoldUnsignedValue(Number))
        {
            Error(Key, FString::Printf("value %llu out of range for %s",
                                       static_cast<unsigned long long>(Number), *Property->GetCPPType()));
            return;
        }
        Property->SetUIntPropertyValue(Value, Number);
        return;
    }
    if (Json.is_number_integer())
    {
        const int64 Number = Json.get<int64>();
        if (!Property->CanHoldValue(Number))
        {
            Error(Key, FString::Printf("value %lld out of range for %s", static_cast<long long>(Number),
                                       *Property->GetCPPType()));
            return;
        }
        Property->SetIntPropertyValue(Value, Number);
        return;
    }
    // What is left is a floating point number, and none of those is stored in an integer field.
    // The test chooses the message: 1.5 gives "expected an integer", while 1e30, which is whole,
    // gives "value out of range".
    const double Number = Json.get<double>();
    Error(Key, std::isfinite(Number) && std::trunc(Number) == Number
                   ? "value out of range for " + Property->GetCPPType()
                   : "expected an integer for " + Property->GetCPPType());
}

// Finds an existing object by its full path, loading its package for "/Game/". Limit may be null
// for any class. As in ResolveClass, a null result has its error recorded already.
UObject* FFileReader::ResolveObjectPath(const FString& Path, const UClass* Limit, const FKeyPath& Key)
{
    // Short names are refused before the redirects are consulted, so a redirect from a name
    // without one of these prefixes has no effect here.
    if (!Path.StartsWith("/Game/") && !Path.StartsWith("/Script/"))
    {
        Error(Key, "'" + Path + "' is not an object path (\"/Game/...\", \"/Script/...\" or \"#Name\")");
        return nullptr;
    }
    const FString Redirected = FCoreRedirects::GetRedirectedName(ECoreRedirectFlags::Type_Object, Path);
    UObject* Found = nullptr;
    if (Redirected.StartsWith("/Game/"))
    {
        FAssetRecord* Target = LoadPackage(PackagePathOf(Redirected), &Record);
        if (!Target)
        {
            Error(Key, "malformed or forbidden path '" + Redirected + "'");
            return nullptr;
        }
        // A target in state Loading is accepted, unlike a failed one. Two assets may refer to each
        // other: the first has put its object in its record before reading values, so the second
        // finds it there, though its fields may not be filled yet.
        if (Target->State == EAssetState::Failed)
        {
            Error(Key, "'" + Redirected + "' failed to load");
            return nullptr;
        }
        // A path to an object inside the asset names it past a '.' or ':' (a plain scan: no case to fold).
        Found = Redirected.View().find_first_of(".:") != std::string_view::npos
                    ? StaticFindObject(nullptr, nullptr, Redirected)
                    : Target->Asset.Get();
    }
    else
    {
        Found = StaticFindObject(nullptr, nullptr, Redirected);
    }
    if (!Found)
    {
        Error(Key, "missing object '" + Redirected + "'");
        return nullptr;
    }
    if (Limit && !Found->IsA(Limit))
    {
        Error(Key,
              "'" + Redirected + "' is a " + Found->GetClass()->GetName() + ", not a " + Limit->GetName());
        return nullptr;
    }
    return Found;
}

// Takes null, an inner object, a "#Name" of this file or a path. In the failing cases the field
// keeps what it had. Class fields are dealt with first, because they accept a path or null and no
// inner objects.
void FFileReader::ReadObjectReference(const FObjectPropertyBase* Property, void* Value, const FJson& Json,
                                      UObject* Owner, const FKeyPath& Key)
{
    if (const auto* ClassProperty = CastField<FClassProperty>(Property))
    {
        if (Json.is_null())
        {
            Property->SetObjectPropertyValue(Value, nullptr);
        }
        else if (!Json.is_string())
        {
            Error(Key, "expected a class path, not " + JsonTypeName(Json));
        }
        else if (UClass* Class = ResolveClass(ToFString(Json), ClassProperty->GetMetaClass(), Key, false))
        {
            Property->SetObjectPropertyValue(Value, Class);
        }
        return;
    }
    if (Json.is_null())
    {
        Property->SetObjectPropertyValue(Value, nullptr);
        return;
    }
    if (Json.is_object())
    {
        // The address of this node is what pass 1 used as the key. The object is put in the field
        // first and then filled from the same node, which also covers an existing subobject that
        // is edited in place.
        const auto Found = Created.find(&Json);
        if (Found != Created.end())
        {
            Property->SetObjectPropertyValue(Value, Found->second);
            ReadObject(Found->second, Json, Key);
        }
        return;
    }
    if (!Json.is_string())
    {
        Error(Key, "expected an object path, an inner object or null, not " + JsonTypeName(Json));
        return;
    }
    const FString Path = ToFString(Json);
    // The text "None" and an empty string clear the field just as null does.
    if (Path == "None" || Path.IsEmpty())
    {
        Property->SetObjectPropertyValue(Value, nullptr);
        return;
    }
    UObject* Target = nullptr;
    if (Path.StartsWith("#"))
    {
        // Drops the '#', so "#Light" looks for "Light". Pass 1 has finished by now, so an object
        // may be named before the place in the file where it is written.
        const FName Name(Path.Mid(1));
        if (AmbiguousNames.Contains(Name))
        {
            Error(Key, "'" + Path + "' names more than one object of this file");
            return;
        }
        UObject* const* Inner = Named.Find(Name);
        if (!Inner)
        {
            Error(Key, "no object of this file is named '" + Path.Mid(1) + "'");
            return;
        }
        Target = *Inner;
        // Named holds objects of whatever class the file made, so the type has to be tested here.
        // For other paths ResolveObjectPath does it.
        if (!Target->IsA(Property->GetPropertyClass()))
        {
            Error(Key, "'" + Path + "' is a " + Target->GetClass()->GetName() + ", not a " +
                           Property->GetPropertyClass()->GetName());
            return;
        }
    }
    else
    {
        Target = ResolveObjectPath(Path, Property->GetPropertyClass(), Key);
        if (!Target)
        {
            return;
        }
    }
    (void)Owner;
    Property->SetObjectPropertyValue(Value, Target);
}

// Replaces the map's content with the pairs of the file, written as an array of pairs or as an
// object. A bad pair is reported and left out, and the remaining pairs are still read.
void FFileReader::ReadMap(const FMapProperty* Property, void* Value, const FJson& Json, UObject* Owner,
                          const FKeyPath& Key)
{
    const FMapOps& Ops = Property->GetMapOps();
    if (!Json.is_array() && !Json.is_object())
    {
        Error(Key, "expected an array of [key, value] pairs, not " + JsonTypeName(Json));
        return;
    }
    // Entries from the defaults are dropped and not merged. This comes after the test of the JSON
    // kind, so a value of the wrong kind leaves the map as it was.
    Ops.Empty(Value);
    auto AddPair =
        [&](const FJson& KeyJson, const FJson& ValueJson, const FKeyPath& PairKey, const FKeyPath& ValueKey)
    {
        // Key and value are read into scratch memory first, because a map files an entry by its
        // key and needs the finished key before it can add the pair.
        FScratchValue PairKeyValue(Property->GetKeyProperty());
        FScratchValue PairValue(Property->GetValueProperty());
        // Compares the error count instead of asking HasErrors, so that an earlier mistake
        // elsewhere in the file does not cause good pairs to be dropped.
        const int32 Before = Errors.Num();
        ReadValue(Property->GetKeyProperty(), PairKeyValue.Get(), KeyJson, Owner, PairKey);
        ReadValue(Property->GetValueProperty(), PairValue.Get(), ValueJson, Owner, ValueKey);
        if (Errors.Num() == Before)
        {
            Ops.Add(Value, PairKeyValue.Get(), PairValue.Get());
        }
    };
    if (Json.is_object())
    {
        for (auto It = Json.begin(); It != Json.end(); ++It)
        {
            const FKeyPath EntryKey = JoinKey(Key, It.key());
            // The key is wrapped as a JSON string and read by the rules of the key's type. That
            // suits strings, names and enumerators. A map with numeric keys has to use the pair
            // form, since ReadNumber refuses "5" as a string.
            AddPair(FJson(It.key()), It.value(), EntryKey, EntryKey);
        }
        return;
    }
    for (SIZE_T Index = 0; Index < Json.size(); ++Index)
    {
        const FJson& Pair = Json[Index];
        const FKeyPath PairKey = IndexKey(Key, static_cast<int32>(Index));
        if (!Pair.is_array() || Pair.size() != 2)
        {
            Error(PairKey, "expected a [key, value] pair");
            continue;
        }
        AddPair(Pair[0], Pair[1], IndexKey(PairKey, 0), IndexKey(PairKey, 1));
    }
}

// Passes the value to the reader for the property's type. Value must point to a constructed value
// of that type, be it a field, an array element or scratch memory. Owner is the object the value
// belongs to and is handed on through structures and containers.
void FFileReader::ReadValue(const FProperty* Property, void* Value, const FJson& Json, UObject* Owner,
                            const FKeyPath& Key)
{
    if (const auto* Bool = CastField<FBoolProperty>(Property))
    {
        ReadBool(Bool, Value, Json, Key);
    }
    else if (const auto* Numeric = CastField<FNumericProperty>(Property))
    {
        ReadNumber(Numeric, Value, Json, Key);
    }
    else if (const auto* Enum = CastField<FEnumProperty>(Property))
    {
        ReadEnum(Enum, Value, Json, Key);
    }
    else if (CastField<FNameProperty>(Property) || CastField<FStrProperty>(Property) ||
             CastField<FTextProperty>(Property))
    {
        ReadString(Property, Value, Json, Key);
    }
    else if (const auto* Struct = CastField<FStructProperty>(Property))
    {
        ReadStruct(Struct->GetStruct(), Value, Json, Owner, Key);
    }
    else if (const auto* Object = CastField<FObjectPropertyBase>(Property))
    {
        ReadObjectReference(Object, Value, Json, Owner, Key);
    }
    else if (CastField<FSoftObjectProperty>(Property))
    {
        ReadSoftPath(Value, Json, Key);
    }
    else if (const auto* Array = CastField<FArrayProperty>(Property))
    {
        ReadArray(Array, Value, Json, Owner, Key);
    }
    else if (const auto* Map = CastField<FMapProperty>(Property))
    {
        ReadMap(Map, Value, Json, Owner, Key);
    }
    else if (const auto* Set = CastField<FSetProperty>(Property))
    {
        ReadSet(Set, Value, Json, Owner, Key);
    }
    else
    {
        // Reported as an error, so that a file cannot appear to set a field that stays unchanged.
        Error(Key, "property '" + Property->GetName() + "' of type " + Property->GetCPPType() +
                       " cannot be set from content");
    }
}

// Numbers and strings are not converted: 1 or "true" is an error, and the field keeps its value.
void FFileReader::ReadBool(const FBoolProperty* Property, void* Value, const FJson& Json, const FKeyPath& Key)
{
    if (!Json.is_boolean())
    {
        Error(Key, "expected true or false, not " + JsonTypeName(Json));
        return;
    }
    Property->SetPropertyValue(Value, Json.get<bool>());
}

void FFileReader::ReadEnum(const FEnumProperty* Property, void* Value, const FJson& Json, const FKeyPath& Key)
{
    if (!Json.is_string())
    {
        Error(Key, "expected an enumerator name, not " + JsonTypeName(Json));
        return;
    }
    const int64 EnumValue = Property->GetEnum()->GetValueByNameString(ToFString(Json));
    if (EnumValue == INDEX_NONE)
    {
        Error(Key, "unknown enumerator '" + ToFString(Json) + "' of " + Property->GetEnum()->GetName());
        return;
    }
    Property->SetValue(Value, EnumValue);
}

// ReadValue sends name, string and text properties here and nothing else. The casts below depend
// on that, and the last branch takes the property to be a text without testing it.
void FFileReader::ReadString(const FProperty* Property, void* Value, const FJson& Json, const FKeyPath& Key)
{
    if (!Json.is_string())
    {
        Error(Key, "expected a string, not " + JsonTypeName(Json));
        return;
    }
    if (CastField<FNameProperty>(Property))
    {
        *static_cast<FName*>(Value) = FName(Json.GetString());
    }
    else if (CastField<FStrProperty>(Property))
    {
        FString Text = ToFString(Json);
        // The check applies to string fields that declare a content path. The field is written
        // after the check has passed, so a refused path leaves the old value in place.
        if (Property->GetContentPath() != EContentPath::None &&
            !CheckContentPath(Property->GetContentPath(), Text, Key))
        {
            return;
        }
        *static_cast<FString*>(Value) = std::move(Text);
    }
    else
    {
        *static_cast<FText*>(Value) = FText::FromString(ToFString(Json));
    }
}

bool FFileReader::CheckContentPath(EContentPath Kind, const FString& Path, const FKeyPath& Key)
{
    FString Reason;
    switch (Kind)
    {
    case EContentPath::Directory:
        // The disk path itself is not used. The conversion serves as the test, with an empty
        // result meaning failure and Reason saying why.
        if (FContentLoader::Get().ContentDirectoryToDisk(Path, &Reason).IsEmpty())
        {
            Error(Key, "'" + Path + "': " + Reason);
            return false;
        }
        return true;
    case EContentPath::None:
        return true;
    }
    return true;
}

// Stores the path and does not look up its target, so a path to an object that does not exist
// gives no error here. Null is stored as an empty path.
void FFileReader::ReadSoftPath(void* Value, const FJson& Json, const FKeyPath& Key)
{
    if (!Json.is_string() && !Json.is_null())
    {
        Error(Key, "expected an object path, not " + JsonTypeName(Json));
        return;
    }
    static_cast<FSoftObjectPath*>(Value)->SetPath(Json.is_null() ? FString() : ToFString(Json));
}

// Tries the short way for plain numbers first, then the written forms in turn: an object of
// fields, a text, a bare list and a list of numbers. A vector of X, Y and Z can thus be {"X": 1,
// "Y": 2, "Z": 3} or [1, 2, 3]. When the short way gives up it has reported nothing, so the full
// reading must follow to give the reason.
void FFileReader::ReadStruct(const UScriptStruct* Type, void* Value, const FJson& Json, UObject* Owner,
                             const FKeyPath& Key)
{
    const FStructShape& Shape = GetShape(Type);
    if (Shape.bPlainFloats && ReadPlainFloats(Shape, Value, Json))
    {
        return;
    }
    if (Json.is_object())
    {
        ReadStructFields(Type, Value, Json, Owner, Key);
    }
    else if (Json.is_string() && Type->HasTextForm())
    {
        if (!Type->ImportText(Value, ToFString(Json)))
        {
            Error(Key, "'" + ToFString(Json) + "' is not a valid " + Type->GetName());
        }
    }
    else if (Json.is_array() && Shape.bOnlyList)
    {
        // A structure that is only a list (a tag container) may be written as the bare list.
        FProperty* List = Shape.Fields[0];
        ReadValue(List, List->ContainerPtrToValuePtr(Value), Json, Owner, Key);
    }
    else if (Json.is_array() && Shape.bAllNumeric)
    {
        ReadNumberList(Shape.Fields, Type, Value, Json, Owner, Key);
    }
    else
    {
        Error(Key, "expected an object of " + Type->GetName() + " fields, not " + JsonTypeName(Json));
    }
}

// Works out once per type which written forms the structure allows. ReadArray holds the returned
// reference while nested values may add further shapes, so Shapes has to keep its entries in place
// as it grows.
const FFileReader::FStructShape& FFileReader::GetShape(const UScriptStruct* Type)
{
    if (Type == LastShapeType)
    {
        return *LastShape;
    }
    auto Known = Shapes.find(Type);
    if (Known == Shapes.end())
    {
        FStructShape Shape;
        Shape.Fields = Type->GetAllProperties();
        Shape.bOnlyList = Shape.Fields.Num() == 1 && CastField<FArrayProperty>(Shape.Fields[0]);
        // The test for at least one field is needed because a structure without fields has none
        // that is not numeric, and would otherwise count as a list of numbers.
        Shape.bAllNumeric = Shape.Fields.Num() > 0 &&
                            !Shape.Fields.ContainsByPredicate(
                                [](const FProperty* Field) { return !CastField<FNumericProperty>(Field); });
        Shape.bPlainFloats = Shape.bAllNumeric;
        for (int32 Index = 0; Index < Shape.Fields.Num() && Shape.bPlainFloats; ++Index)
        {
            const auto* Number = CastField<FNumericProperty>(Shape.Fields[Index]);
            // An integer field or a declared range rules out the short way, since ReadPlainFloats
            // checks neither. The loop then ends and leaves PlainFields incomplete, so that list
            // may be used only while bPlainFloats is set.
            Shape.bPlainFloats = Number->IsFloatingPoint() && !Number->GetValueRange();
            Shape.PlainFields.Add(FPlainFloatField{
                std::string_view(Number->GetFName().GetPlainNameChars()), Number->GetOffset(),
                Number->GetNumericKind() == FNumericProperty::ENumericKind::Float});
            // Names that differ only in case would make the exact match below disagree with FindProperty.
            for (int32 Before = 0; Before < Index && Shape.bPlainFloats; ++Before)
            {
                Shape.bPlainFloats = Shape.Fields[Before]->GetFName() != Number->GetFName();
            }
        }
        Shape.LetterFields.fill(INDEX_NONE);
        for (int32 Index = 0; Index < Shape.PlainFields.Num() && Shape.bPlainFloats; ++Index)
        {
            const std::string_view Name = Shape.PlainFields[Index].Name;
            // The table is indexed by the character code and holds int8 positions, so a field past
            // position 127 is left out. Its letter then finds nothing in ReadPlainFloats, and the
            // full reading takes over.
            if (Name.size() == 1 && static_cast<uint8>(Name[0]) < Shape.LetterFields.size() &&
                Index <= std::numeric_limits<int8>::max())
            {
                Shape.LetterFields[static_cast<uint8>(Name[0])] = static_cast<int8>(Index);
            }
        }
        Known = Shapes.emplace(Type, std::move(Shape)).first;
    }
    // Keeps the last answer, as consecutive values are often of one type and can then skip the
    // table.
    LastShapeType = Type;
    LastShape = &Known->second;
    return Known->second;
}

namespace
{
using FPlainField = FPlainFloatField;

/**
 * Sets the field as FNumericProperty::SetFloatingPointPropertyValue does when Json is a number it takes as
 * it stands; false, and nothing set, for any other value (the full reading says why not).
 */
[[gnu::always_inline]] inline bool TakePlainFloat(const FPlainField& Field, void* Data, const FJson& Json)
{
    if (!Json.is_number())
    {
        return false;
    }
    const double Number = Json.get<double>();
    // Has to accept exactly what ReadFloatingPoint accepts. If it took more, a value that should
    // be reported would be stored without a word.
    if (!std::isfinite(Number) || (Field.bFloat && std::fabs(Number) > std::numeric_limits<float>::max()))
    {
        return false;
    }
    uint8* Value = static_cast<uint8*>(Data) + Field.Offset;
    // The bytes are copied at the field's offset in its own width, so a float field is converted
    // first. Writing a double there would run over the field that follows.
    if (Field.bFloat)
    {
        const float Single = static_cast<float>(Number);
        std::memcpy(Value, &Single, sizeof(Single));
    }
    else
    {
        std::memcpy(Value, &Number, sizeof(Number));
    }
    return true;
}
} // namespace

// Returns true when the whole value has been read, and false without an error when it has not. It
// may be called only for a shape with bPlainFloats set. An empty object counts as read and changes
// nothing.
bool FFileReader::ReadPlainFloats(const FStructShape& Shape, void* Data, const FJson& Json)
{
    // Keys and animation tracks are mostly structures of plain numbers: this reads them as the full reading
    // would, and leaves anything else (an unknown field, a value out of range) to it. Values set before it
    // gives up are set again, to the same, by the full reading.
    const FPlainField* Fields = Shape.PlainFields.GetData();
    const int32 Num = Shape.PlainFields.Num();
    if (Json.is_array())
    {
        // The list form needs a number for each field. A list of another length goes back to
        // ReadStruct, which ends in the error of ReadNumberList.
        if (Json.size() != static_cast<SIZE_T>(Num))
        {
            return false;
        }
        for (int32 Index = 0; Index < Num; ++Index)
        {
            if (!TakePlainFloat(Fields[Index], Data, Json[static_cast<SIZE_T>(Index)]))
            {
                return false;
            }
        }
        return true;
    }
    if (!Json.is_object())
    {
        return false;
    }
    // Fields are mostly written in their order, and values of one type mostly start with the same field: the
    // search starts after the last field found, or where the last value's first field was.
    const FJsonMember* Members = Json.GetMembers();
    const SIZE_T Count = Json.size();
    // With fields Time, Value and Tangent and an object written in that order, each name is found
    // at the first probe: the search starts at 0, then 1, then 2. Another order costs more probes
    // and gives the same result.
    int32 Next = Shape.FirstFieldHint;
    for (SIZE_T Member = 0; Member < Count; ++Member)
    {
        const std::string_view Name = Members[Member].Key;
        int32 Found = INDEX_NONE;
        if (Name.size() == 1 && static_cast<uint8>(Name[0]) < Shape.LetterFields.size())
        {
            // Vectors and rotations name their fields with one letter, each of which has its field at hand.
            Found = Shape.LetterFields[static_cast<uint8>(Name[0])];
        }
        else
        {
            int32 Index = Next;
            for (int32 Probe = 0; Probe < Num; ++Probe, ++Index)
            {
                // Next is one past the end after the last field was found, so the index wraps to
                // 0. Num probes then cover each field once, wherever the search began.
                Index = Index < Num ? Index : 0;
                const std::string_view Field = Fields[Index].Name;
                // Length and first letter are compared before the whole name, which turns away
                // most wrong fields cheaply. The test for an empty name keeps Field[0] from being
                // read on an empty view.
                if (Field.size() == Name.size() && !Name.empty() && Field[0] == Name[0] && Field == Name)
                {
                    Found = Index;
                    break;
                }
            }
        }
        // The hint is stored in the shape, so it carries over to the next value of this type. A
        // poor hint costs probes and cannot change the result.
        if (Member == 0 && Found != INDEX_NONE)
        {
            Shape.FirstFieldHint = Found;
        }
        if (Found == INDEX_NONE || !TakePlainFloat(Fields[Found], Data, Members[Member].Value))
        {
            return false;
        }
        Next = Found + 1;
    }
    return true;
}

// Matches the numbers to the fields by position, in the order of Fields. The count has to be
// exact: a structure of three fields takes [1, 2, 3] and refuses [1, 2]. Since the elements go
// through ReadValue, integer fields and declared ranges are checked as usual.
void FFileReader::ReadNumberList(const TArray<FProperty*>& Fields, const UScriptStruct* Type, void* Value,
                                 const FJson& Json, UObject* Owner, const FKeyPath& Key)
{
    if (Json.size() != static_cast<SIZE_T>(Fields.Num()))
    {
        Error(Key, FString::Printf("expected %d numbers for %s", Fields.Num(), *Type->GetName()));
        return;
    }
    for (int32 Index = 0; Index < Fields.Num(); ++Index)
    {
        ReadValue(Fields[Index], Fields[Index]->ContainerPtrToValuePtr(Value),
                  Json[static_cast<SIZE_T>(Index)], Owner, IndexKey(Key, Index));
    }
}

void FFileReader::ReadArray(const FArrayProperty* Property, void* Value, const FJson& Json, UObject* Owner,
                            const FKeyPath& Key)
{
    if (!Json.is_array())
    {
        Error(Key, "expected an array, not " + JsonTypeName(Json));
        return;
    }
    const FArrayOps& Ops = Property->GetArrayOps();
    // Going down to 0 first drops the old elements. Resizing straight to the new length would keep
    // them, and a structure that leaves out a field would show the value of an earlier element.
    Ops.Resize(Value, 0);
    Ops.Resize(Value, static_cast<int32>(Json.size()));
    if (const auto* Struct = CastField<FStructProperty>(Property->GetInner()))
    {
        // As ReadValue does for each element, without asking each one its kind again, nor its shape while it
        // is of plain numbers (key lists).
        const UScriptStruct* Type = Struct->GetStruct();
        const FStructShape& Shape = GetShape(Type);
        for (SIZE_T Index = 0; Index < Json.size(); ++Index)
        {
            void* Element = Ops.GetElement(Value, static_cast<int32>(Index));
            // An element the short way cannot read goes to ReadStruct, which tries it once more
            // before the full reading. That repeats a little work for the bad element but no
            // error. The key is built for those elements alone.
            if (!Shape.bPlainFloats || !ReadPlainFloats(Shape, Element, Json[Index]))
            {
                ReadStruct(Type, Element, Json[Index], Owner, IndexKey(Key, static_cast<int32>(Index)));
            }
        }
        return;
    }
    for (SIZE_T Index = 0; Index < Json.size(); ++Index)
    {
        ReadValue(Property->GetInner(), Ops.GetElement(Value, static_cast<int32>(Index)), Json[Index], Owner,
                  IndexKey(Key, static_cast<int32>(Index)));
    }
}

// Works like ReadMap: old elements are dropped, and each new one is finished in scratch memory
// before it is added, because a set files an element by its value. A failed element is reported
// and left out.
void FFileReader::ReadSet(const FSetProperty* Property, void* Value, const FJson& Json, UObject* Owner,
                          const FKeyPath& Key)
{
    if (!Json.is_array())
    {
        Error(Key, "expected an array, not " + JsonTypeName(Json));
        return;
    }
    const FSetOps& Ops = Property->GetSetOps();
    Ops.Empty(Value);
    for (SIZE_T Index = 0; Index < Json.size(); ++Index)
    {
        FScratchValue Element(Property->GetElementProperty());
        const int32 Before = Errors.Num();
        ReadValue(Property->GetElementProperty(), Element.Get(), Json[Index], Owner,
                  IndexKey(Key, static_cast<int32>(Index)));
        if (Errors.Num() == Before)
        {
            Ops.Add(Value, Element.Get());
        }
    }
}

// ---------------------------------------------------------------------------------------------------------
// Content classes.

namespace
{
/** A content class's values, applied to every new object of it (its default object included). */
class FJsonClassDefaults final : public IClassDefaults
{
public:
    FJsonClassDefaults(std::shared_ptr<const FJsonDocument> InDocument, const FJson* InDefaults,
                       const FJson* InComponents, const FAssetRecord& Source)
        : Document(std::move(InDocument)), Defaults(InDefaults), Components(InComponents)
    {
        // Each component's values without the keys that place it, gathered once for every object made.
        if (Components)
        {
            // One list for each entry of Components, at the same index. AddComponents relies on
            // the two staying in step.
            ComponentValues.resize(Components->size());
            for (SIZE_T Index = 0; Index < Components->size(); ++Index)
            {
                const FJson& Entry = (*Components)[Index];
                for (auto It = Entry.begin(); It != Entry.end(); ++It)
                {
                    if (!IsPlacementKey(It.key(), It.value()))
                    {
                        ComponentValues[Index].push_back(FJsonMember{It.key(), It.value()});
                    }
                }
            }
        }
        // A record of its own: the loader's records may be forgotten while the class lives on.
        Record.PackagePath = Source.PackagePath;
        Record.File = Source.File;
        Record.Package = Source.Package;
        Record.State = EAssetState::Loaded;
    }

    // Called for objects made after the class has loaded, when no load is there to collect errors,
    // so they go to the log. A fresh reader is used for each object, which keeps named inner
    // objects of one from being seen by another.
    void Apply(UObject* Object) const override
    {
        TArray<FLoadError> ApplyErrors;
        FFileReader Reader(Record, ApplyErrors);
        ApplyWith(Reader, Object);
        // The record lives as long as the class, and the reader adds to it for each object.
        // Without the reset the lists would grow with the number of objects made.
        Record.Objects.Reset();
        Record.DependsOn.Reset();
        for (const FLoadError& Error : ApplyErrors)
        {
            UE_LOG(LogTemp, Error, "%s", *Error.ToString());
        }
    }

    /** Applies with a given reader, so that the class's own load can collect the errors. */
    void ApplyWith(FFileReader& Reader, UObject* Object) const
    {
        if (Defaults)
        {
            Reader.ApplyToObject(Object, *Defaults, "Defaults");
        }
        if (Components)
        {
            AddComponents(Reader, Object);
        }
    }

private:
    // Makes the components in the order of the file with Object as their outer. A bad entry is
    // reported and skipped, and the ones after it are still made.
    void AddComponents(FFileReader& Reader, UObject* Object) const
    {
        for (SIZE_T Index = 0; Index < Components->size(); ++Index)
        {
            const FJson& Entry = (*Components)[Index];
            const FKeyPath List("Components");
            const FKeyPath Key = IndexKey(List, static_cast<int32>(Index));
            const auto ClassIt = Entry.find("Class");
            if (!Entry.is_object() || ClassIt == Entry.end() || !ClassIt->is_string())
            {
                Reader.Error(Key, "a component names its \"Class\"");
                continue;
            }
            // Limits the entries to component classes if that base class is registered. Otherwise
            // UObject stands in, and any class that can be made into an object is accepted.
            UClass* ComponentBase = FindClassByName("/Script/Engine.ActorComponent");
            UClass* Class = Reader.ResolveClass(ToFString(*ClassIt),
                                                ComponentBase ? ComponentBase : UObject::StaticClass(),
                                                JoinKey(Key, "Class"), true);
            if (!Class)
            {
                continue;
            }
            FName Name;
            if (const auto NameIt = Entry.find("Name"); NameIt != Entry.end() && NameIt->is_string())
            {
                Name = FName(ToFString(*NameIt));
            }
            UObject* Component = NewObject<UObject>(Object, Class, Name, RF_Public);
            if (!Component)
            {
                Reader.Error(Key, "cannot create the component (is its name taken?)");
                continue;
            }
            FName ParentName;
            FName SocketName;
            // A "Parent" that is not a string is no error here. It stays among the component's
            // values and is read as a property of that name.
            if (const auto ParentIt = Entry.find("Parent"); ParentIt != Entry.end() && ParentIt->is_string())
            {
                ParentName = FName(ToFString(*ParentIt));
            }
            if (const auto SocketIt = Entry.find("Socket"); SocketIt != Entry.end() && SocketIt->is_string())
            {
                SocketName = FName(ToFString(*SocketIt));
            }
            const std::vector<FJsonMember>& Members = ComponentValues[Index];
            // Values has to live until ApplyToObject returns, because both passes identify inner
            // objects by the addresses of its nodes.
            const FJson Values = FJson::MakeObject(Members.data(), Members.size());
            Reader.ApplyToObject(Component, Values, Key);
            FString Reason;
            // Without a hook the component is made but not attached. The hook runs before the
            // later entries are made, so a component further down the list does not exist yet when
            // this one is attached.
            if (FContentHooks::AttachComponent &&
                !FContentHooks::AttachComponent(Object, Component, ParentName, SocketName, Reason))
            {
                Reader.Error(JoinKey(Key, "Parent"), Reason);
            }
        }
    }

    /** "Class" and "Name" make the component, a string "Parent" or "Socket" places it. */
    static bool IsPlacementKey(std::string_view Key, const FJson& Value)
    {
        return Key == "Class" || Key == "Name" || ((Key == "Parent" || Key == "Socket") && Value.is_string());
    }

    /** Keeps the values below alive: they are parts of the class file's document. */
    std::shared_ptr<const FJsonDocument> Document;
    const FJson* Defaults = nullptr;
    const FJson* Components = nullptr;
    std::vector<std::vector<FJsonMember>> ComponentValues;
    mutable FAssetRecord Record;
};
} // namespace

// Builds a class from a file with a parent, default values and components. Null is returned for
// problems found before the class exists; later ones are recorded while the class is still
// returned.
UObject* FFileReader::ReadContentClass(const FJson& Root, const FString& AssetName)
{
    for (auto It = Root.begin(); It != Root.end(); ++It)
    {
        if (It.key() != "Class" && It.key() != "Parent" && It.key() != "Defaults" && It.key() != "Components")
        {
            // The loop goes on after an unknown key, so several of them, and a bad parent too, can
            // be reported in one load. The HasErrors test below then stops before a class is made.
            Error(FString(It.key()),
                  "unknown key of a class (\"Parent\", \"Defaults\" and \"Components\" are known)");
        }
    }
    const auto ParentIt = Root.find("Parent");
    if (ParentIt == Root.end() || !ParentIt->is_string())
    {
        Error("Parent", "a class names its parent class as a string");
        return nullptr;
    }
    // An abstract parent is allowed, because no object of the parent itself is made here.
    UClass* Parent = ResolveClass(ToFString(*ParentIt), UObject::StaticClass(), "Parent", false);
    if (!Parent || HasErrors())
    {
        return nullptr;
    }
    const FJson* Defaults = nullptr;
    const FJson* Components = nullptr;
    if (const auto DefaultsIt = Root.find("Defaults"); DefaultsIt != Root.end())
    {
        if (!DefaultsIt->is_object())
        {
            Error("Defaults", "expected an object of property values");
            return nullptr;
        }
        // Points into the file's JSON tree and copies nothing. The applier below holds Document as
        // well, so the tree stays alive as long as the class needs it.
        Defaults = &*DefaultsIt;
    }
    if (const auto ComponentsIt = Root.find("Components"); ComponentsIt != Root.end())
    {
        if (!ComponentsIt->is_array())
        {
            Error("Components", "expected an array of components");
            return nullptr;
        }
        Components = &*ComponentsIt;
    }

    // An asset called "Door" makes a class called "Door_C". Other files can reach it by the
    // package path alone, through Record.Asset, or by a path that ends in ".Door_C".
    const FString ClassName = AssetName + "_C";
    UClass* Class =
        NewObject<UClass>(Record.Package.Get(), FName(ClassName), RF_Public | RF_Standalone | RF_WasLoaded);
    if (!Class)
    {
        Error("", "cannot create the class " + ClassName);
        return nullptr;
    }
    // Parent, constructor and config name must be in place before GetDefaultObject is called
    // below, since the default object is built from them.
    Class->SetSuperStruct(Parent);
    Class->SetClassConstructor(Parent->GetClassConstructor());
    Class->SetConfigName(Parent->GetConfigName());
    Class->SetPrefixedName(ClassName);
    Class->AddClassFlags(CLASS_CompiledFromContent);
    // Set before the defaults are applied, so that a default value may refer to this class.
    // ResolveClass would otherwise report a cycle while the file is still loading.
    Record.Asset = Class;
    Record.Objects.Add(Class);

    // The default object is built and checked now, with this file's errors; later objects get the same
    // values.
    auto Applier = std::make_shared<FJsonClassDefaults>(Document, Defaults, Components, Record);
    Applier->ApplyWith(*this, Class->GetDefaultObject());
    // Registered after the default object has been made and filled, so that object gets its values
    // from the line above, with errors going to this file's list and not to the log.
    Class->AddContentDefaults(TSharedPtr<IClassDefaults>(Applier));
    // The newest definition of a content class answers lookups by its short name.
    FReflectionRegistry::Get().RegisterClassName(Class, true);
    return Class;
}
} // namespace AssetsPrivate
