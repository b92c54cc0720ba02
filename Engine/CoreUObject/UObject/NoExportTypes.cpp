// Registers the core library's value types in /Script/CoreUObject.
#include "CoreUObject/UObject/NoExportTypes.h"

// Lists, type by type, the members of the core math and colour structures that reflection is told
// about, under /Script/CoreUObject. Each block has its DECLARE_BASE_STRUCTURE line in the header,
// so adding a type means editing both files.
IMPLEMENT_BASE_STRUCTURE(FVector, "/Script/CoreUObject")
{
    REFLECT_PROPERTY(X);
    REFLECT_PROPERTY(Y);
    REFLECT_PROPERTY(Z);
}

IMPLEMENT_BASE_STRUCTURE(FVector2D, "/Script/CoreUObject")
{
    REFLECT_PROPERTY(X);
    REFLECT_PROPERTY(Y);
}

IMPLEMENT_BASE_STRUCTURE(FRotator, "/Script/CoreUObject")
{
    REFLECT_PROPERTY(Pitch);
    REFLECT_PROPERTY(Yaw);
    REFLECT_PROPERTY(Roll);
}

IMPLEMENT_BASE_STRUCTURE(FQuat, "/Script/CoreUObject")
{
    REFLECT_PROPERTY(X);
    REFLECT_PROPERTY(Y);
    REFLECT_PROPERTY(Z);
    REFLECT_PROPERTY(W);
}

IMPLEMENT_BASE_STRUCTURE(FTransform, "/Script/CoreUObject")
{
    REFLECT_PROPERTY(Rotation);
    REFLECT_PROPERTY(Translation);
    REFLECT_PROPERTY(Scale3D);
}

IMPLEMENT_BASE_STRUCTURE(FColor, "/Script/CoreUObject")
{
    REFLECT_PROPERTY(R);
    REFLECT_PROPERTY(G);
    REFLECT_PROPERTY(B);
    REFLECT_PROPERTY(A);
}

IMPLEMENT_BASE_STRUCTURE(FLinearColor, "/Script/CoreUObject")
{
    REFLECT_PROPERTY(R);
    REFLECT_PROPERTY(G);
    REFLECT_PROPERTY(B);
    REFLECT_PROPERTY(A);
}

// The validity flag is listed with the corners, so code that goes through the reflected members
// sees whether Min and Max mean anything, not just their values.
IMPLEMENT_BASE_STRUCTURE(FBox, "/Script/CoreUObject")
{
    REFLECT_PROPERTY(Min);
    REFLECT_PROPERTY(Max);
    REFLECT_PROPERTY(bIsValid);
}

IMPLEMENT_BASE_STRUCTURE(FBoxSphereBounds, "/Script/CoreUObject")
{
    REFLECT_PROPERTY(Origin);
    REFLECT_PROPERTY(BoxExtent);
    REFLECT_PROPERTY(SphereRadius);
}
