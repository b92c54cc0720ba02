// Reflection of the input and move enumerations.
#include "MoveNetworkRuntime/KVRInputTypes.h"

// Gives the reflection system the enumerators of the header's enums, each list repeating its enum
// in declaration order. The lists are written by hand, so an enumerator added, renamed or removed
// in the header has to be changed here too. No enumerator has an explicit value, so its place in
// the list equals its number: KVRIA_MediumHeavy stands at index 6, which is Medium 2 | Heavy 4.
// CombineAttacks and MirrorRingDirection compute with these numbers, so reordering a header enum
// would break them.
IMPLEMENT_UENUM(EKVRInputAttack, "/Script/MoveNetworkRuntime", KVRIA_None, KVRIA_Light, KVRIA_Medium,
                KVRIA_LightMedium, KVRIA_Heavy, KVRIA_LightHeavy, KVRIA_MediumHeavy, KVRIA_LightMediumHeavy,
                KVRIA_Special, KVRIA_LightSpecial, KVRIA_MediumSpecial, KVRIA_LightMediumSpecial,
                KVRIA_HeavySpecial, KVRIA_LightHeavySpecial, KVRIA_MediumHeavySpecial,
                KVRIA_LightMediumHeavySpecial, KVRIA_A, KVRIA_AA, KVRIA_Transform, KVRIA_EX, KVRIA_Super,
                KVRIA_Ultra)

IMPLEMENT_UENUM(EKVRInputDir, "/Script/MoveNetworkRuntime", KVRID_None, KVRID_Right, KVRID_UpRight, KVRID_Up,
                KVRID_UpLeft, KVRID_Left, KVRID_DownLeft, KVRID_Down, KVRID_DownRight)

IMPLEMENT_UENUM(EKVRMoveDir, "/Script/MoveNetworkRuntime", KVRMD_None, KVRMD_Forward, KVRMD_UpForward,
                KVRMD_Up, KVRMD_UpBack, KVRMD_Back, KVRMD_DownBack, KVRMD_Down, KVRMD_DownForward)

IMPLEMENT_UENUM(EKVRDirPattern, "/Script/MoveNetworkRuntime", KVRDP_None, KVRDP_QuarterCircle,
                KVRDP_DragonPunch, KVRDP_HalfCircle, KVRDP_FullCircle, KVRDP_Charge, KVRDP_RagingDemon)

IMPLEMENT_UENUM(EKVRPatternType, "/Script/MoveNetworkRuntime", KVRPT_None, KVRPT_Single, KVRPT_Double)

IMPLEMENT_UENUM(EKVRMoveType, "/Script/MoveNetworkRuntime", KVRMT_Normal, KVRMT_Special, KVRMT_EX,
                KVRMT_Super, KVRMT_Ultra, KVRMT_Flight, KVRMT_Throw)

IMPLEMENT_UENUM(EKVRInputNeighbor, "/Script/MoveNetworkRuntime", KVRIN_Clockwise, KVRIN_AntiClockwise,
                KVRIN_Opposite, KVRIN_Mirror)
