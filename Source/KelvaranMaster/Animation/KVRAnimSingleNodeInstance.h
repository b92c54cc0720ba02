// UKVRAnimSingleNodeInstance: the fighter's single-node animation instance, with the game's own proxy.
#pragma once

#include "Animation/AnimSingleNodeInstance.h"

class UKVRAnimSingleNodeInstance : public UAnimSingleNodeInstance
{
    UCLASS_BODY(UKVRAnimSingleNodeInstance, UAnimSingleNodeInstance)

    /** A new FKVRAnimSingleNodeInstanceProxy for this instance. */
    FAnimInstanceProxy* CreateAnimInstanceProxy() override;
};
