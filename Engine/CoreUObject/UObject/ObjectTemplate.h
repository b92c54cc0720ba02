// Copying an object's reflected values from a template (an archetype or default object) onto another object.
#pragma once

#include "Core/Templates/SharedPointer.h"
#include "CoreUObject/UObject/Class.h"

/**
 * Calls Visit(Property, ValuePtr) for every object reference held in the value of Struct at Data (fields of
 * structures, elements of arrays and sets, keys and values of maps included).
 */
void ForEachObjectReference(const UStruct* Struct, void* Data,
                            const TFunction<void(const FObjectPropertyBase*, void*)>& Visit);

/**
 * Copies every reflected value of Template onto Target, which must be of Template's class or a subclass.
 * Default subobjects are copied onto Target's subobjects of the same name; references to objects inside
 * Template are pointed at Target's object of the same name, and objects inside Template that Target lacks
 * are duplicated into it.
 */
void CopyPropertiesFromTemplate(const UObject* Template, UObject* Target);

/** A new object of Source's class in Outer with Source's values (inner objects duplicated as above). */
UObject* DuplicateObject(const UObject* Source, UObject* Outer, FName Name = NAME_None);
