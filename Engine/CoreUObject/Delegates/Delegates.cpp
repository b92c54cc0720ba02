// Delegate helpers.
#include "CoreUObject/Delegates/Delegate.h"
#include "CoreUObject/Delegates/ScriptDelegates.h"

#include "Core/Logging/LogMacros.h"

#include <cstring>

// Gives out binding ids and connects script delegates to functions by name. FindCompatibleFunction
// looks a function up and compares its parameters once, when it is bound; Invoke later calls it
// without repeating that work, and checks only that the object still exists. Binding failures on a
// valid object are logged and return null.
DEFINE_LOG_CATEGORY_STATIC(LogDelegates, Log, All)

FDelegateHandle FDelegateHandle::Generate()
{
    // Starts at 1 because 0 marks an invalid handle.
    static uint64 NextId = 1;
    return FDelegateHandle(NextId++);
}

const TCHAR* KvrShortFunctionName(const TCHAR* QualifiedName)
{
    // With no colon, as in "&OnHit", the whole text is taken and the loop below skips the '&'. The
    // result points into the argument and lives only as long as it.
    const TCHAR* Last = std::strrchr(QualifiedName, ':');
    const TCHAR* Name = Last ? Last + 1 : QualifiedName;
    while (*Name == '&' || *Name == ' ')
    {
        ++Name;
    }
    return Name;
}

void FScriptDelegateBinding::Invoke(void* Parms) const
{
    UObject* Target = Object.Get();
    if (!Target)
    {
        return;
    }
    // Bindings made in code carry an Invoker; those made by name go through ProcessEvent.
    if (Invoker)
    {
        Invoker(Target, Parms);
    }
    else if (Function)
    {
        Target->ProcessEvent(Function, Parms);
    }
}

UFunction* ScriptDelegateDetail::FindCompatibleFunction(UObject* Object, FName Name,
                                                        const TArray<const void*>& SignatureTags,
                                                        bool bExactParms, bool bReturns,
                                                        const void* ReturnTag)
{
    if (!IsValid(Object))
    {
        return nullptr;
    }
    UFunction* Function = Object->FindFunction(Name);
    if (!Function)
    {
        UE_LOG(LogDelegates, Error, "Cannot bind %s: %s has no such function", *Name.ToString(),
               *Object->GetName());
        return nullptr;
    }
    const auto* FunctionTags = static_cast<const TArray<const void*>*>(Function->GetSignatureTag());
    FProperty* Return = Function->GetReturnProperty();
    // For a delegate of two parameters, a one-parameter function passes here unless bExactParms is
    // set. Missing tags or too many of them fail first, which keeps the loop's indexing in range.
    bool bCompatible = FunctionTags && FunctionTags->Num() <= SignatureTags.Num() &&
                       (!bExactParms || FunctionTags->Num() == SignatureTags.Num()) &&
                       ((Return != nullptr) == bReturns);
    for (int32 Index = 0; bCompatible && Index < FunctionTags->Num(); ++Index)
    {
        bCompatible = (*FunctionTags)[Index] == SignatureTags[Index];
    }
    (void)ReturnTag;
    if (!bCompatible)
    {
        UE_LOG(LogDelegates, Error, "Cannot bind %s of %s: its parameters do not match the delegate",
               *Name.ToString(), *Object->GetName());
        return nullptr;
    }
    return Function;
}
