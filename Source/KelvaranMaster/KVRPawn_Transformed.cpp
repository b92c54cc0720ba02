// AKVRPawn_Transformed: registration and construction.
#include "KelvaranMaster/KVRPawn_Transformed.h"

#include "Animation/AnimationAsset.h"
#include "Engine/Audio/Audio.h"
#include "Engine/Effects/Effects.h"

// Registers the transformed fighter's class and its editable settings with reflection; the
// constructor only forwards to the base fighter. TransformDrainTimer is left out, so content sees
// the interval but not the running time.
IMPLEMENT_CLASS(AKVRPawn_Transformed, "/Script/KelvaranMaster")
{
    REFLECT_PROPERTY(Normal, CPF_Edit | CPF_EditConst | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
    REFLECT_PROPERTY(TransformDrainInterval);
    REFLECT_PROPERTY(TransformDrainAmount);
    REFLECT_PROPERTY(DetransformParticle);
    REFLECT_PROPERTY(DetransformSound);
    REFLECT_PROPERTY(Detransform);
    // Abstract keeps this class from being spawned directly; a match needs a concrete subclass.
    Builder.SetClassFlags(CLASS_Abstract);
    Builder.SetConfig("Game");
}

AKVRPawn_Transformed::AKVRPawn_Transformed(const FObjectInitializer& ObjectInitializer)
    : Super(ObjectInitializer)
{
}
