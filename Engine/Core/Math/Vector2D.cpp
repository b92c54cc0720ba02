// FVector2D's text form.
#include "Core/Math/Vector2D.h"

#include <cstdio>

// Prints both components with three decimals, so (1.5, -2) becomes "X=1.500 Y=-2.000".
std::string FVector2D::ToString() const
{
    char Buffer[112];
    std::snprintf(Buffer, sizeof(Buffer), "X=%3.3f Y=%3.3f", X, Y);
    return Buffer;
}
