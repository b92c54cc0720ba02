// The collision preset table.
#include "Engine/Collision/CollisionProfile.h"

// Holds a fixed table of collision presets and looks them up by name. The table is built on the
// first lookup from the name constants below, and a match is handed out as a copy, so callers can
// alter their preset without touching the table.
IMPLEMENT_CLASS(UCollisionProfile, "/Script/Engine") {}

const FName UCollisionProfile::NoCollision_ProfileName("NoCollision");
const FName UCollisionProfile::BlockAll_ProfileName("BlockAll");
const FName UCollisionProfile::BlockAllDynamic_ProfileName("BlockAllDynamic");
const FName UCollisionProfile::OverlapAllDynamic_ProfileName("OverlapAllDynamic");
const FName UCollisionProfile::Pawn_ProfileName("Pawn");
// No row of the table carries this name, so looking it up returns false.
const FName UCollisionProfile::CustomCollisionProfileName("Custom");

namespace
{
FCollisionResponseTemplate MakeTemplate(const FName Name, const ECollisionEnabled::Type Enabled,
                                        const ECollisionChannel ObjectType,
                                        const ECollisionResponse AllChannels)
{
    FCollisionResponseTemplate Template;
    Template.Name = Name;
    Template.CollisionEnabled = Enabled;
    Template.ObjectType = ObjectType;
    // Gives every channel the same response; exceptions for single channels have to be set
    // afterwards or this would overwrite them.
    Template.ResponseToChannels.SetAllChannels(AllChannels);
    return Template;
}

TArray<FCollisionResponseTemplate> BuildTemplates()
{
    TArray<FCollisionResponseTemplate> Templates;
    // Pawns never block each other: fighters are kept apart by their movement, not by collision.
    FCollisionResponseTemplate Pawn = MakeTemplate(UCollisionProfile::Pawn_ProfileName,
                                                   ECollisionEnabled::QueryAndPhysics, ECC_Pawn, ECR_Block);
    // Overrides the blanket ECR_Block for one channel: a pawn still blocks ECC_WorldStatic but
    // ignores ECC_Pawn.
    Pawn.ResponseToChannels.SetResponse(ECC_Pawn, ECR_Ignore);
    Pawn.bTurnsOnOverlapEvents = true;
    Templates.Add(Pawn);
    Templates.Add(MakeTemplate(UCollisionProfile::NoCollision_ProfileName, ECollisionEnabled::NoCollision,
                               ECC_WorldStatic, ECR_Ignore));
    Templates.Add(MakeTemplate(UCollisionProfile::BlockAll_ProfileName, ECollisionEnabled::QueryAndPhysics,
                               ECC_WorldStatic, ECR_Block));
    Templates.Add(MakeTemplate(UCollisionProfile::BlockAllDynamic_ProfileName,
                               ECollisionEnabled::QueryAndPhysics, ECC_WorldDynamic, ECR_Block));
    Templates.Add(MakeTemplate(UCollisionProfile::OverlapAllDynamic_ProfileName, ECollisionEnabled::QueryOnly,
                               ECC_WorldDynamic, ECR_Overlap));
    return Templates;
}
} // namespace

const UCollisionProfile* UCollisionProfile::Get()
{
    return GetDefault<UCollisionProfile>();
}

bool UCollisionProfile::FindProfileTemplate(const FName ProfileName, FCollisionResponseTemplate& OutTemplate)
{
    // A function-local static is built once, on first use, even with several threads calling.
    // Building it needs the name constants above to be initialized already.
    static const TArray<FCollisionResponseTemplate> Templates = BuildTemplates();
    for (const FCollisionResponseTemplate& Template : Templates)
    {
        if (Template.Name == ProfileName)
        {
            OutTemplate = Template;
            return true;
        }
    }
    // OutTemplate is left untouched when nothing matches.
    return false;
}
