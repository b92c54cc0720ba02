// Registration of the frame-data test types.
#include "FrameDataTestTypes.h"

IMPLEMENT_CLASS(UFDTestSequence, "/Script/FrameDataTests")
{
    REFLECT_PROPERTY(Frames);
}
