// Reflection of the frame-data animation instance.
#include "FrameDataRuntime/FDAnimInstance.h"

IMPLEMENT_CLASS(UFDAnimInstance, "/Script/FrameDataRuntime")
{
    Builder.SetClassFlags(CLASS_Transient);
}

UFDAnimInstance::~UFDAnimInstance() = default;
