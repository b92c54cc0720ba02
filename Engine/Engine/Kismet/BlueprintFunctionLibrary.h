// UBlueprintFunctionLibrary: the base of classes that only hold static functions.
#pragma once

#include "CoreUObject/CoreUObject.h"

class UBlueprintFunctionLibrary : public UObject
{
    UCLASS_BODY(UBlueprintFunctionLibrary, UObject)
};
