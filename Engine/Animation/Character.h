// ACharacter: a pawn with a capsule root and a skeletal mesh on it (no character movement).
#pragma once

// Pawn.h holds its controller by TObjectPtr, which needs the complete type.
#include "Engine/GameFramework/Controller.h"
#include "Engine/GameFramework/Pawn.h"

class UCapsuleComponent;
class USkeletalMeshComponent;

class ACharacter : public APawn
{
    UCLASS_BODY(ACharacter, APawn)

    explicit ACharacter(const FObjectInitializer& ObjectInitializer);

    /** The names of the default subobjects. */
    static const FName CapsuleComponentName;
    static const FName MeshComponentName;

    UCapsuleComponent* GetCapsuleComponent() const { return CapsuleComponent; }
    /** The mesh; null when a subclass asked for it not to be made. */
    USkeletalMeshComponent* GetMesh() const { return Mesh; }

private:
    UCapsuleComponent* CapsuleComponent = nullptr;
    USkeletalMeshComponent* Mesh = nullptr;
};
