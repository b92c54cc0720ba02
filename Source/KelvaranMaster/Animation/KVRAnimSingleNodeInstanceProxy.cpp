// FKVRAnimSingleNodeInstanceProxy: its registration, so that the engine can make and copy it.
#include "KelvaranMaster/Animation/KVRAnimSingleNodeInstanceProxy.h"

IMPLEMENT_DERIVED_STRUCT(FKVRAnimSingleNodeInstanceProxy, FAnimSingleNodeInstanceProxy,
                         "/Script/KelvaranMaster")
{
}
