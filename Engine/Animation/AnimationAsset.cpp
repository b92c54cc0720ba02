// Reflection of the animation asset base.
#include "Animation/AnimationAsset.h"

#include "Animation/Skeleton.h"

IMPLEMENT_CLASS(UAnimationAsset, "/Script/Engine")
{
    Builder.SetClassFlags(CLASS_Abstract);
    REFLECT_PROPERTY(Skeleton);
}
