// The words the game speaks about inputs and moves: directions, attack buttons, motions, move categories.
#pragma once

#include "CoreUObject/CoreUObject.h"

/**
 * Attack buttons. Values 0 to 15 are the subsets of the four buttons as a bit set (Light 1, Medium 2,
 * Heavy 4, Special 8); 16 to 21 are named inputs outside the bit set.
 */
enum class EKVRInputAttack : uint8
{
    KVRIA_None,
    KVRIA_Light,
    KVRIA_Medium,
    KVRIA_LightMedium,
    KVRIA_Heavy,
    KVRIA_LightHeavy,
    KVRIA_MediumHeavy,
    KVRIA_LightMediumHeavy,
    KVRIA_Special,
    KVRIA_LightSpecial,
    KVRIA_MediumSpecial,
    KVRIA_LightMediumSpecial,
    KVRIA_HeavySpecial,
    KVRIA_LightHeavySpecial,
    KVRIA_MediumHeavySpecial,
    KVRIA_LightMediumHeavySpecial,
    /** A class of attack inputs in move definitions. */
    KVRIA_A,
    /** A second class of attack inputs in move definitions. */
    KVRIA_AA,
    /** The transform button: recorded and sent as a transform press, never combined with the bit set. */
    KVRIA_Transform,
    /** Kinds of attack in hit data; no default key. */
    KVRIA_EX,
    KVRIA_Super,
    KVRIA_Ultra,
};
DECLARE_UENUM(EKVRInputAttack)

/** The highest value of the button bit set. */
inline constexpr uint8 KVRInputAttackButtonMask = 15;

/** Buttons pressed together: the union of two button sets (meaningful for values 0 to 15). */
inline EKVRInputAttack CombineAttacks(EKVRInputAttack A, EKVRInputAttack B)
{
    return static_cast<EKVRInputAttack>((static_cast<uint8>(A) | static_cast<uint8>(B)) &
                                        KVRInputAttackButtonMask);
}

/** Whether a button set contains a button (meaningful for values 0 to 15). */
inline bool HasAttackButton(EKVRInputAttack Set, EKVRInputAttack Button)
{
    return (static_cast<uint8>(Set) & static_cast<uint8>(Button) & KVRInputAttackButtonMask) != 0;
}

/** A direction on the screen, whatever the facing: None, then counter-clockwise from Right. */
enum class EKVRInputDir : uint8
{
    KVRID_None,
    KVRID_Right,
    KVRID_UpRight,
    KVRID_Up,
    KVRID_UpLeft,
    KVRID_Left,
    KVRID_DownLeft,
    KVRID_Down,
    KVRID_DownRight,
};
DECLARE_UENUM(EKVRInputDir)

/** A direction relative to the fighter's facing, on the same ring as EKVRInputDir. */
enum class EKVRMoveDir : uint8
{
    KVRMD_None,
    KVRMD_Forward,
    KVRMD_UpForward,
    KVRMD_Up,
    KVRMD_UpBack,
    KVRMD_Back,
    KVRMD_DownBack,
    KVRMD_Down,
    KVRMD_DownForward,
};
DECLARE_UENUM(EKVRMoveDir)

/** Mirrors a ring direction horizontally (Right and Left trade places, Up and Down stay). */
inline uint8 MirrorRingDirection(uint8 Direction)
{
    if (Direction < 1 || Direction > 8)
    {
        return 0;
    }
    // On the ring of eight, the horizontal mirror of n is 6 - n, wrapped into 1..8.
    const int32 Mirrored = 6 - static_cast<int32>(Direction);
    return static_cast<uint8>(Mirrored < 1 ? Mirrored + 8 : Mirrored);
}

/** The screen direction of a facing-relative direction. */
inline EKVRInputDir MoveDirToInputDir(EKVRMoveDir Direction, bool bFacingRight)
{
    const uint8 Value = static_cast<uint8>(Direction);
    if (Value < 1 || Value > 8)
    {
        return EKVRInputDir::KVRID_None;
    }
    return static_cast<EKVRInputDir>(bFacingRight ? Value : MirrorRingDirection(Value));
}

/** The facing-relative direction of a screen direction. */
inline EKVRMoveDir InputDirToMoveDir(EKVRInputDir Direction, bool bFacingRight)
{
    const uint8 Value = static_cast<uint8>(Direction);
    if (Value < 1 || Value > 8)
    {
        return EKVRMoveDir::KVRMD_None;
    }
    return static_cast<EKVRMoveDir>(bFacingRight ? Value : MirrorRingDirection(Value));
}

/** The motion of a special move's input. */
enum class EKVRDirPattern : uint8
{
    KVRDP_None,
    KVRDP_QuarterCircle,
    KVRDP_DragonPunch,
    KVRDP_HalfCircle,
    KVRDP_FullCircle,
    KVRDP_Charge,
    KVRDP_RagingDemon,
};
DECLARE_UENUM(EKVRDirPattern)

/** Whether a motion is entered once or twice. */
enum class EKVRPatternType : uint8
{
    KVRPT_None,
    KVRPT_Single,
    KVRPT_Double,
};
DECLARE_UENUM(EKVRPatternType)

/** The category of a move. */
enum class EKVRMoveType : uint8
{
    KVRMT_Normal,
    KVRMT_Special,
    KVRMT_EX,
    KVRMT_Super,
    KVRMT_Ultra,
    KVRMT_Flight,
    KVRMT_Throw,
};
DECLARE_UENUM(EKVRMoveType)

/** Neighbour arithmetic on the direction ring, for the motion processors. */
enum class EKVRInputNeighbor : uint8
{
    KVRIN_Clockwise,
    KVRIN_AntiClockwise,
    KVRIN_Opposite,
    KVRIN_Mirror,
};
DECLARE_UENUM(EKVRInputNeighbor)
