// Lookup of objects by outer and name.
#pragma once

#include "Core/Containers/NameTypes.h"

class UObject;

namespace FObjectHash
{
void Add(UObject* Object);
void Remove(UObject* Object);
/** The object named Name directly inside Outer (null outer: top-level objects such as packages). */
UObject* Find(const UObject* Outer, FName Name);
} // namespace FObjectHash
