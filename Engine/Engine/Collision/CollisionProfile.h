// UCollisionProfile: the named collision presets a primitive can take with SetCollisionProfileName.
#pragma once

#include "Engine/Collision/CollisionTypes.h"

/** One named preset: enabled state, object type and responses. */
struct FCollisionResponseTemplate
{
    FName Name;
    ECollisionEnabled::Type CollisionEnabled = ECollisionEnabled::NoCollision;
    ECollisionChannel ObjectType = ECC_WorldStatic;
    FCollisionResponseContainer ResponseToChannels;
    /** Whether the preset switches overlap events on (the others leave the primitive's setting alone). */
    bool bTurnsOnOverlapEvents = false;
};

/** The preset table, built once: "Pawn", "NoCollision", "BlockAll", "BlockAllDynamic", "OverlapAllDynamic".
 */
class UCollisionProfile : public UObject
{
    UCLASS_BODY(UCollisionProfile, UObject)

    static const FName NoCollision_ProfileName;
    static const FName BlockAll_ProfileName;
    static const FName BlockAllDynamic_ProfileName;
    static const FName OverlapAllDynamic_ProfileName;
    static const FName Pawn_ProfileName;
    /** What a primitive's profile name becomes once its settings are changed one by one. */
    static const FName CustomCollisionProfileName;

    /** The table (the class default object). */
    static const UCollisionProfile* Get();

    /** Copies the preset named Name (case-insensitive) into OutTemplate; false when there is none. */
    bool GetProfileTemplate(FName ProfileName, FCollisionResponseTemplate& OutTemplate) const
    {
        return FindProfileTemplate(ProfileName, OutTemplate);
    }
    /** The same lookup without the table object (usable while class defaults are being built). */
    static bool FindProfileTemplate(FName ProfileName, FCollisionResponseTemplate& OutTemplate);
};
