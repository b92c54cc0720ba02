// UKVRAnimSingleNodeInstance: the creation of its proxy.
#include "KelvaranMaster/Animation/KVRAnimSingleNodeInstance.h"

#include "KelvaranMaster/Animation/KVRAnimSingleNodeInstanceProxy.h"

// Gives each instance a proxy that can mirror and blend poses, the type
// UKVRSkeletalMeshComponent::GetCustomProxy expects to get back.
IMPLEMENT_CLASS(UKVRAnimSingleNodeInstance, "/Script/KelvaranMaster") {}

FAnimInstanceProxy* UKVRAnimSingleNodeInstance::CreateAnimInstanceProxy()
{
    return new FKVRAnimSingleNodeInstanceProxy(this);
}
