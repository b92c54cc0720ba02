// Reflection of the animation asset base.
#include "Animation/AnimationAsset.h"

IMPLEMENT_CLASS(UAnimationAsset, "/Script/Engine") { Builder.SetClassFlags(CLASS_Abstract); }
