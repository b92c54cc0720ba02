// The checksum of a world's simulation state, frame by frame, for proving that two runs play the same match.
//
// Every live actor of the world is walked in spawn order, and with it every object it owns (its components,
// its input buffers, anything whose outer chain leads to it), in creation order. Of each object the walk
// takes its class and every reflected property of its class and parents: a field that is reflected is
// covered without being named here. A few classes keep simulation state outside reflection (timers, hit-lag,
// the brain of the CPU); their state is added by name below the reflected one (see StateChecksum.cpp, and
// RegisterNativeState for classes above the game module).
//
// Values are hashed exactly: numbers by their bit patterns (so -0 and +0 differ, NaN payloads count), names
// and strings by their spelling, references to other objects by the path of the object they point to (never
// by address), so that two processes, and two builds of the same program, give the same checksum for the
// same state. A raw pointer is followed only to an object that is still alive ("gone" otherwise), so a stale
// one is never read. Transient fields count like the others: here they are state made at run time rather
// than loaded from content, which is exactly what can drift. Delegates are left out: they hold code
// bindings, not simulation values.
#pragma once

#include "Core/CoreTypes.h"

#include <string>
#include <type_traits>
#include <vector>

class UClass;
class UObject;
class UWorld;

/** One value of the walk: where it is, the hash of its value, and the value as text for a reader. */
struct FStateField
{
    /** "Kael_C_0.MovementComponent.XSpeed", "World.FrameNumber", "KVRProjectile_0.Hitbox.HuBList.Num". */
    std::string Path;
    uint64 Hash = 0;
    std::string Value;
};

/** A frame's checksum, with the field list when it was asked for. */
struct FStateChecksum
{
    uint64 Checksum = 0;
    std::vector<FStateField> Fields;
};

/** Changes one value of the state on its way into a checksum (see SetStatePerturbation). */
struct FStatePerturbation
{
    /** The field's path, as in FStateField::Path; empty perturbs nothing. */
    std::string Path;
    /** The frame, as ComputeStateChecksum's caller counts it, at which the value is changed. */
    int64 Frame = 0;
};

/** Takes the values an object keeps outside reflection into the checksum, one call per value, by name. */
class FStateReader
{
public:
    virtual ~FStateReader() = default;
    virtual void Value(const char* Name, bool& Value) = 0;
    virtual void Value(const char* Name, uint8& Value) = 0;
    virtual void Value(const char* Name, int32& Value) = 0;
    virtual void Value(const char* Name, float& Value) = 0;
    template <typename E>
    requires(std::is_enum_v<E> && sizeof(E) == 1) void Value(const char* Name, E& Value)
    {
        this->Value(Name, reinterpret_cast<uint8&>(Value));
    }
};

/** Reads an object's unreflected state (the object is of the class it was registered for, or below). */
using FNativeStateReader = void (*)(FStateReader& Reader, UObject& Object);

/**
 * Adds the unreflected state of a class that this library cannot see (content classes above the game
 * module), read for every object of the class or below it. A second registration for a class replaces the
 * first.
 */
void RegisterNativeState(const UClass* Class, FNativeStateReader Reader);

/** The checksum of the world's state as it stands at Frame (as the caller counts frames; only the test hook
 *  reads it); with bWithFields, also the list of its values. */
FStateChecksum ComputeStateChecksum(const UWorld& World, int64 Frame, bool bWithFields = false);

/**
 * For testing the comparison of checksums: from now on the named field's hashed value is changed on the given
 * frame, as if the simulation had drifted there. Only the test hook of a test build calls this.
 */
void SetStatePerturbation(const FStatePerturbation& Perturbation);

/** "0123456789abcdef": sixteen lower-case hex digits. */
std::string FormatChecksum(uint64 Checksum);
