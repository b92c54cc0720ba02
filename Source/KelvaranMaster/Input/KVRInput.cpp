// Registration of the input records.
#include "KelvaranMaster/Input/KVRInput.h"

// Registers both input records field by field; Time is left out, so reflection does not see an
// entry's stamp.
IMPLEMENT_STRUCT(FKVRInput, "/Script/KelvaranMaster")
{
    REFLECT_PROPERTY(Direction);
    REFLECT_PROPERTY(Attack);
}

IMPLEMENT_STRUCT(FKVRInputMove, "/Script/KelvaranMaster")
{
    REFLECT_PROPERTY(PatternType);
    REFLECT_PROPERTY(DirPattern);
    REFLECT_PROPERTY(Direction);
    REFLECT_PROPERTY(Attack);
}

// Native only: an attempt is the processor's working state, not something content reads.
IMPLEMENT_STRUCT(FMotionProgress, "/Script/KelvaranMaster") {}
