// Copying values from templates, with references into the template remapped onto the copy.
#include "CoreUObject/UObject/ObjectTemplate.h"

#include "CoreUObject/UObject/ObjectHash.h"
#include "CoreUObject/UObject/ObjectInitializer.h"

namespace
{
// Finds the object references within one value by recursing on the kind of its property.
// Structures go back through ForEachObjectReference, so an array of structures that hold arrays is
// followed to its full depth. Value must be the address of the value itself, not of the object
// that contains it.
void VisitValue(const FProperty* Property, void* Value,
                const TFunction<void(const FObjectPropertyBase*, void*)>& Visit)
{
    if (const auto* Object = CastField<FObjectPropertyBase>(Property))
    {
        // Class references match the outer test but are left out: they name a type, not an object
        // to be remapped.
        if (!CastField<FClassProperty>(Property))
        {
            Visit(Object, Value);
        }
    }
    else if (const auto* Struct = CastField<FStructProperty>(Property))
    {
        ForEachObjectReference(Struct->GetStruct(), Value, Visit);
    }
    else if (const auto* Array = CastField<FArrayProperty>(Property))
    {
        const FArrayOps& Ops = Array->GetArrayOps();
        for (int32 Index = 0; Index < Ops.Num(Value); ++Index)
        {
            // The inner property is given the element's own address, so no offset is added here.
            VisitValue(Array->GetInner(), Ops.GetElement(Value, Index), Visit);
        }
    }
    else if (const auto* Map = CastField<FMapProperty>(Property))
    {
        // Keys are immutable in place; only values are visited.
        const FMapOps& Ops = Map->GetMapOps();
        for (int32 Index = 0; Index < Ops.Num(Value); ++Index)
        {
            VisitValue(Map->GetValueProperty(), Ops.GetValue(Value, Index), Visit);
        }
    }
}

// Walks the chain of outers, starting at Object's outer. An object is therefore not inside itself,
// and null is inside nothing.
bool IsInside(const UObject* Object, const UObject* Container)
{
    for (const UObject* Outer = Object ? Object->GetOuter() : nullptr; Outer; Outer = Outer->GetOuter())
    {
        if (Outer == Container)
        {
            return true;
        }
    }
    return false;
}

/** The object in Target's subtree at the same place as Source in Template's, made when missing. */
UObject* MapIntoTarget(const UObject* Source, const UObject* Template, UObject* Target)
{
    // End of the recursion. Source must be Template or lie inside it, as IsInside has established
    // for the caller; otherwise the walk would run past the outermost object. For Template.A.B the
    // calls climb B, A, Template, then come back down through Target and Target.A to Target.A.B.
    if (Source == Template)
    {
        return Target;
    }
    UObject* MappedOuter = MapIntoTarget(Source->GetOuter(), Template, Target);
    if (!MappedOuter)
    {
        return nullptr;
    }
    if (UObject* Existing = FObjectHash::Find(MappedOuter, Source->GetFName()))
    {
        return Existing;
    }
    // Duplicating an outer also copies what it refers to inside itself, so a deeper object may
    // already exist when its own level is looked up.
    return DuplicateObject(Source, MappedOuter, Source->GetFName());
}
} // namespace

// Covers inherited properties by climbing the super structs, the most derived type first. Data
// stays the same for each level, because property offsets count from the start of the whole
// object.
void ForEachObjectReference(const UStruct* Struct, void* Data,
                            const TFunction<void(const FObjectPropertyBase*, void*)>& Visit)
{
    for (const UStruct* Type = Struct; Type; Type = Type->GetSuperStruct())
    {
        for (const FProperty* Property : Type->GetOwnProperties())
        {
            VisitValue(Property, Property->ContainerPtrToValuePtr(Data), Visit);
        }
    }
}

void CopyPropertiesFromTemplate(const UObject* Template, UObject* Target)
{
    // Offsets of Template's class are applied to both objects below, which is only valid when
    // Target has that class among its own.
    if (!Template || !Target || Template == Target || !Target->IsA(Template->GetClass()))
    {
        return;
    }
    for (const UObject* Inner : Template->GetInnerObjects())
    {
        // Other inner objects are not copied in this loop; they reach Target only if a copied
        // value refers to them.
        if (Inner->HasAnyFlags(RF_DefaultSubObject))
        {
            if (UObject* Match = Target->GetDefaultSubobjectByName(Inner->GetFName()))
            {
                CopyPropertiesFromTemplate(Inner, Match);
            }
        }
    }
    const TArray<FProperty*> Properties = Template->GetClass()->GetAllProperties();
    for (const FProperty* Property : Properties)
    {
        if (CastField<FDelegateProperty>(Property))
        {
            // Target keeps its own delegate bindings.
            continue;
        }
        // After this loop Target's references still point into Template; the pass below redirects
        // them, so it has to come second.
        Property->CopyCompleteValue(Property->ContainerPtrToValuePtr(Target),
                                    Property->ContainerPtrToValuePtr(Template));
    }
    ForEachObjectReference(Target->GetClass(), Target,
                           [Template, Target](const FObjectPropertyBase* Property, void* Value)
                           {
                               UObject* Referenced = Property->GetObjectPropertyValue(Value);
                               if (IsInside(Referenced, Template))
                               {
                                   Property->SetObjectPropertyValue(
                                       Value, MapIntoTarget(Referenced, Template, Target));
                               }
                           });
}

UObject* DuplicateObject(const UObject* Source, UObject* Outer, FName Name)
{
    if (!Source)
    {
        return nullptr;
    }
    // The copy is an ordinary new object, so it must not inherit marks that tell of the source's
    // role as a default or archetype, its loading or its pending removal.
    const EObjectFlags Flags = Source->GetFlags() & ~(RF_ClassDefaultObject | RF_ArchetypeObject |
                                                      RF_PendingKill | RF_DefaultSubObject | RF_WasLoaded);
    UObject* Copy = StaticConstructObject(Source->GetClass(), Outer, Name, Flags);
    CopyPropertiesFromTemplate(Source, Copy);
    return Copy;
}
