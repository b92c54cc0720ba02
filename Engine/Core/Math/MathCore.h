// Every math header of Core at once: FMath, vectors, rotators, quaternions, matrices, transforms, colours,
// boxes.
#pragma once

#include "Core/Math/Axis.h"
#include "Core/Math/Box.h"
#include "Core/Math/BoxSphereBounds.h"
#include "Core/Math/Color.h"
#include "Core/Math/MathFwd.h"
#include "Core/Math/MathUtility.h"
#include "Core/Math/Matrix.h"
#include "Core/Math/Quat.h"
#include "Core/Math/Rotator.h"
#include "Core/Math/Transform.h"
#include "Core/Math/Vector.h"
#include "Core/Math/Vector2D.h"
