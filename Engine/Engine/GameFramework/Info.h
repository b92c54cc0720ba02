// AInfo: the base of actors that hold state rather than appear in the world (settings, game mode).
#pragma once

#include "Engine/GameFramework/Actor.h"

class AInfo : public AActor
{
    UCLASS_BODY(AInfo, AActor)
};
