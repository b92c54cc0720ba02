// UFDAnimInstance: the animation instance class of the frame-data plug-in, with nothing of its own.
#pragma once

#include "Animation/AnimSingleNodeInstance.h"

class UFDAnimInstance : public UAnimSingleNodeInstance
{
    UCLASS_BODY(UFDAnimInstance, UAnimSingleNodeInstance)

    ~UFDAnimInstance() override;
};
