// Flags of objects, classes, properties and functions.
#pragma once

#include "Core/CoreTypes.h"

#include <type_traits>

// Names the bits that describe objects, classes, properties and functions, one enumeration for
// each, so that many yes/no facts travel in a single integer. Values are joined with | and tested
// with &. The enumerations are unscoped, so their enumerators share the surrounding scope and rely
// on the RF_, CLASS_, CPF_ and FUNC_ prefixes to stay apart.
enum EObjectFlags : uint32
{
    RF_NoFlags = 0,
    RF_Public = 1u << 0,
    RF_Standalone = 1u << 1,
    RF_Transactional = 1u << 2,
    RF_ClassDefaultObject = 1u << 3,
    RF_ArchetypeObject = 1u << 4,
    RF_Transient = 1u << 5,
    RF_DefaultSubObject = 1u << 6,
    RF_WasLoaded = 1u << 7,
    RF_MarkAsNative = 1u << 8,
    RF_PendingKill = 1u << 9,
    RF_BeginDestroyed = 1u << 10,
};
// Without these operators, | or ~ on an unscoped enumeration gives a plain integer, which does not
// convert back to the enumeration. DuplicateObject depends on them when it masks flags with ~.
ENUM_CLASS_FLAGS(EObjectFlags)

enum EClassFlags : uint32
{
    CLASS_None = 0,
    CLASS_Abstract = 1u << 0,
    CLASS_Config = 1u << 1,
    CLASS_Native = 1u << 2,
    CLASS_Transient = 1u << 3,
    CLASS_Deprecated = 1u << 4,
    CLASS_Intrinsic = 1u << 5,
    CLASS_CompiledFromContent = 1u << 6,
};
ENUM_CLASS_FLAGS(EClassFlags)

enum EPropertyFlags : uint64
{
    CPF_None = 0,
    CPF_Edit = 1ull << 0,
    CPF_ConstParm = 1ull << 1,
    CPF_BlueprintVisible = 1ull << 2,
    CPF_ExportObject = 1ull << 3,
    CPF_BlueprintReadOnly = 1ull << 4,
    CPF_Net = 1ull << 5,
    CPF_EditFixedSize = 1ull << 6,
    CPF_Parm = 1ull << 7,
    CPF_OutParm = 1ull << 8,
    CPF_ZeroConstructor = 1ull << 9,
    CPF_ReturnParm = 1ull << 10,
    CPF_DisableEditOnTemplate = 1ull << 11,
    CPF_Transient = 1ull << 13,
    CPF_Config = 1ull << 14,
    CPF_DisableEditOnInstance = 1ull << 16,
    CPF_EditConst = 1ull << 17,
    CPF_GlobalConfig = 1ull << 18,
    CPF_InstancedReference = 1ull << 19,
    CPF_DuplicateTransient = 1ull << 21,
    CPF_SaveGame = 1ull << 24,
    CPF_NoClear = 1ull << 25,
    CPF_ReferenceParm = 1ull << 27,
    CPF_BlueprintAssignable = 1ull << 28,
    CPF_Deprecated = 1ull << 29,
    CPF_IsPlainOldData = 1ull << 30,
    // From here on the bits lie above 31, which is why this enumeration is uint64 and its
    // constants are shifted from 1ull; shifting a 32-bit 1 by 36 would be undefined.
    CPF_BlueprintCallable = 1ull << 36,
    CPF_NativeAccessSpecifierPublic = 1ull << 48,
    CPF_NativeAccessSpecifierProtected = 1ull << 49,
    CPF_NativeAccessSpecifierPrivate = 1ull << 50,

    // Shorthands for the usual combinations.
    CPF_EditAnywhere = CPF_Edit,
    CPF_BlueprintReadWrite = CPF_Edit | CPF_BlueprintVisible,
    // Two bits, 0 and 17, so the value is 0x20001. A test for the whole combination must compare
    // the masked result with the combination, since a plain non-zero test also accepts CPF_Edit
    // alone.
    CPF_VisibleAnywhere = CPF_Edit | CPF_EditConst,
};
ENUM_CLASS_FLAGS(EPropertyFlags)

enum EFunctionFlags : uint32
{
    FUNC_None = 0,
    FUNC_Final = 1u << 0,
    FUNC_BlueprintAuthorityOnly = 1u << 2,
    FUNC_BlueprintCosmetic = 1u << 3,
    FUNC_Native = 1u << 10,
    FUNC_Event = 1u << 11,
    FUNC_Static = 1u << 13,
    FUNC_MulticastDelegate = 1u << 16,
    FUNC_Public = 1u << 17,
    FUNC_Private = 1u << 18,
    FUNC_Protected = 1u << 19,
    FUNC_Delegate = 1u << 20,
    FUNC_HasOutParms = 1u << 22,
    FUNC_BlueprintCallable = 1u << 26,
    FUNC_BlueprintEvent = 1u << 27,
    FUNC_BlueprintPure = 1u << 28,
    FUNC_Const = 1u << 30,

    // Bits 27, 10 and 11 together: 0x8000000 + 0x400 + 0x800 = 0x8000C00.
    FUNC_NativeEvent = FUNC_BlueprintEvent | FUNC_Native | FUNC_Event,
};
ENUM_CLASS_FLAGS(EFunctionFlags)
