// Everything a reflected type's code needs: the object model, reflection, delegates and modules.
#pragma once

#include "Core/CoreMinimal.h"
#include "CoreUObject/Delegates/Delegate.h"
#include "CoreUObject/Delegates/ScriptDelegates.h"
#include "CoreUObject/Modules/ModuleManager.h"
#include "CoreUObject/Templates/SubclassOf.h"
#include "CoreUObject/UObject/Class.h"
#include "CoreUObject/UObject/CoreRedirects.h"
#include "CoreUObject/UObject/NoExportTypes.h"
#include "CoreUObject/UObject/Object.h"
#include "CoreUObject/UObject/ObjectInitializer.h"
#include "CoreUObject/UObject/ObjectIterator.h"
#include "CoreUObject/UObject/ObjectTemplate.h"
#include "CoreUObject/UObject/PropertyMaker.h"
#include "CoreUObject/UObject/Reflection.h"
#include "CoreUObject/UObject/SoftObjectPath.h"
#include "CoreUObject/UObject/WeakObjectPtr.h"
