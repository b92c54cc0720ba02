#!/usr/bin/env python3
"""Writes the demo fighters' shared skeleton, mesh, mirror table, animations and flight blend spaces, and the
animation slot maps of the demo fighter classes.

Everything under Content/Fighters/Common except its README comes from this script, and so do the slot entries
of the fighter classes (their other defaults are kept as they stand) and the transformed forms' move networks
(made from their normal forms', see TRANSFORMED_FORMS); run it from anywhere and commit the JSON it writes:

    python3 Scripts/content/make_demo_animations.py

The slot names are read from the fighter's slot list (Source/KelvaranMaster/KVRPawnAnimationSlots.h), so a
slot added there must get a clip here (or be named in NOT_MADE) before the script runs. With --check it writes
into a temporary directory instead and fails when the committed content differs from what it writes.

Frame of the mesh (see Content/Fighters/Common/README.md): +Y is the way the fighter faces, +Z is up, +X is
the fighter's left. Every reference rotation is the identity, so a bone's local axes are those of the mesh.
A bone value (flex, side, twist) in degrees is the rotation Rz(twist) * Ry(side) * Rx(flex) in its parent's
frame: flex swings a bone that hangs down (-Z) forward (+Y) and leans one that points up backward, side
swings a hanging bone toward -X, twist turns +Y toward -X.
"""

import argparse
import filecmp
import json
import math
import os
import re
import shutil
import sys
import tempfile
import textwrap

FRAMES_PER_SECOND = 30
COMMON_DIR = "Fighters/Common"
GAME_COMMON = "/Game/" + COMMON_DIR
SKELETON_PATH = GAME_COMMON + "/Skeleton"
DECIMALS = 5
REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SLOT_LIST = os.path.join(REPO, "Source", "KelvaranMaster", "KVRPawnAnimationSlots.h")
# Slots the demo fighters leave empty.
# TransitionSequence is written at run time: a fighter returning from its transformed form continues the
# form's animation through it.
NOT_MADE = ("TransitionSequence",)
# The blend space slot; every other made slot is a sequence of the same name.
BLEND_SPACE_SLOT = "FlightBlendSpace"
# The fighter classes (relative to Content, without .json) whose slot maps point at each fighter's animations.
# The transformed forms have animations of their own (TRANSFORMED_FORMS).
FIGHTER_CLASSES = {
    "Kael": ("Fighters/Kael/Kael",),
    # VeskoBurst: Vesko whose transformation is a burst, for content that picks it instead of the twin.
    "Vesko": ("Fighters/Vesko/Vesko", "Fighters/Vesko/VeskoBurst"),
}


def slot_names():
    """The fighter's animation slots, in the order of its slot list."""
    with open(SLOT_LIST, encoding="utf-8") as File:
        Names = re.findall(r"^\s*Slot\((\w+)\)\s*\\?$", File.read(), re.M)
    if not Names:
        raise SystemExit("%s: no Slot(Name) lines in KVR_PAWN_ANIMATION_SLOTS" % SLOT_LIST)
    return Names

# ---------------------------------------------------------------------------------------------------------
# Skeleton: (name, parent, translation in the parent's frame, cm). Right bones mirror the left ones in X.
# ---------------------------------------------------------------------------------------------------------

PELVIS_HEIGHT = 95.0
THIGH_LENGTH = 44.0
CALF_LENGTH = 40.0
HIP_OFFSET = (10.0, 0.0, -5.0)
ANKLE_HEIGHT = PELVIS_HEIGHT + HIP_OFFSET[2] - THIGH_LENGTH - CALF_LENGTH


def side_bones(side, sign):
    return [
        ("clavicle_" + side, "spine_02", (4.0 * sign, 0.0, 18.0)),
        ("upperarm_" + side, "clavicle_" + side, (14.0 * sign, 0.0, 0.0)),
        ("lowerarm_" + side, "upperarm_" + side, (3.0 * sign, 0.0, -28.0)),
        ("hand_" + side, "lowerarm_" + side, (1.0 * sign, 0.0, -26.0)),
    ]


def leg_bones(side, sign):
    return [
        ("thigh_" + side, "pelvis", (HIP_OFFSET[0] * sign, HIP_OFFSET[1], HIP_OFFSET[2])),
        ("calf_" + side, "thigh_" + side, (0.0, 0.0, -THIGH_LENGTH)),
        ("foot_" + side, "calf_" + side, (0.0, 0.0, -CALF_LENGTH)),
    ]


BONES = (
    [
        ("root", "", (0.0, 0.0, 0.0)),
        ("pelvis", "root", (0.0, 0.0, PELVIS_HEIGHT)),
        ("spine_01", "pelvis", (0.0, 0.0, 10.0)),
        ("spine_02", "spine_01", (0.0, 0.0, 18.0)),
        ("neck", "spine_02", (0.0, 0.0, 22.0)),
        ("head", "neck", (0.0, 0.0, 10.0)),
    ]
    + side_bones("l", 1.0)
    + side_bones("r", -1.0)
    + leg_bones("l", 1.0)
    + leg_bones("r", -1.0)
)
BONE_NAMES = [Bone[0] for Bone in BONES]
REF_TRANSLATION = {Bone[0]: Bone[2] for Bone in BONES}
SINGLE_BONES = [Name for Name in BONE_NAMES if not Name.endswith(("_l", "_r"))]
BONE_PAIRS = [(Name, Name[:-2] + "_r") for Name in BONE_NAMES if Name.endswith("_l")]

# Sockets: (name, bone, location relative to the bone). Left and right ones mirror each other in X.
SOCKETS = [
    ("HeadSocket", "head", (0.0, 3.0, 12.0)),
    ("TorsoSocket", "spine_02", (0.0, 0.0, 6.0)),
    ("Hand_LSocket", "hand_l", (1.0, 0.0, -8.0)),
    ("Hand_RSocket", "hand_r", (-1.0, 0.0, -8.0)),
    ("Foot_LSocket", "foot_l", (0.0, 9.0, -6.0)),
    ("Foot_RSocket", "foot_r", (0.0, 9.0, -6.0)),
]

# ---------------------------------------------------------------------------------------------------------
# Quaternions (X, Y, Z, W), Hamilton product: A * B applies B first.
# ---------------------------------------------------------------------------------------------------------

IDENTITY = (0.0, 0.0, 0.0, 1.0)


def qmul(A, B):
    ax, ay, az, aw = A
    bx, by, bz, bw = B
    return (
        aw * bx + ax * bw + ay * bz - az * by,
        aw * by - ax * bz + ay * bw + az * bx,
        aw * bz + ax * by - ay * bx + az * bw,
        aw * bw - ax * bx - ay * by - az * bz,
    )


def qconj(Q):
    return (-Q[0], -Q[1], -Q[2], Q[3])


def qaxis(Axis, Degrees):
    Half = math.radians(Degrees) * 0.5
    S = math.sin(Half)
    return (Axis[0] * S, Axis[1] * S, Axis[2] * S, math.cos(Half))


def qeuler(Flex, Side, Twist):
    return qmul(qaxis((0, 0, 1), Twist), qmul(qaxis((0, 1, 0), Side), qaxis((1, 0, 0), Flex)))


def qnormalize(Q):
    Length = math.sqrt(sum(C * C for C in Q))
    return tuple(C / Length for C in Q)


def qnlerp(A, B, T):
    if sum(a * b for a, b in zip(A, B)) < 0.0:
        B = tuple(-C for C in B)
    return qnormalize(tuple(a + (b - a) * T for a, b in zip(A, B)))


def qrotate(Q, V):
    P = qmul(qmul(Q, (V[0], V[1], V[2], 0.0)), qconj(Q))
    return (P[0], P[1], P[2])


def vadd(A, B):
    return tuple(a + b for a, b in zip(A, B))


def vsub(A, B):
    return tuple(a - b for a, b in zip(A, B))


def vlerp(A, B, T):
    return tuple(a + (b - a) * T for a, b in zip(A, B))


# ---------------------------------------------------------------------------------------------------------
# Poses: bone values as (flex, side, twist) or resolved quaternions, the pelvis and root translations, and
# optional foot targets (ankle positions in the root's frame) solved by two-bone IK.
# ---------------------------------------------------------------------------------------------------------


class Pose:
    def __init__(self):
        self.Euler = {}
        self.Quats = {}
        self.Pelvis = (0.0, 0.0, PELVIS_HEIGHT)
        self.Root = (0.0, 0.0, 0.0)
        self.Feet = {}

    def copy(self):
        Copy = Pose()
        Copy.Euler = dict(self.Euler)
        Copy.Quats = dict(self.Quats)
        Copy.Pelvis = self.Pelvis
        Copy.Root = self.Root
        Copy.Feet = dict(self.Feet)
        return Copy

    def set(self, Bone, Flex=0.0, Side=0.0, Twist=0.0):
        self.Euler[Bone] = (Flex, Side, Twist)
        self.Quats.pop(Bone, None)
        return self

    def add(self, Bone, Flex=0.0, Side=0.0, Twist=0.0):
        F, S, T = self.euler(Bone)
        return self.set(Bone, F + Flex, S + Side, T + Twist)

    def euler(self, Bone):
        return self.Euler.get(Bone, (0.0, 0.0, 0.0))

    def foot(self, Side, Target, Yaw=0.0):
        """Plants the ankle of leg Side ("l" or "r") at Target (root frame), the foot flat, turned by Yaw."""
        self.Feet[Side] = (Target, Yaw)
        for Bone in ("thigh_", "calf_", "foot_"):
            self.Euler.pop(Bone + Side, None)
            self.Quats.pop(Bone + Side, None)
        return self

    def free_leg(self, Side, Hip=0.0, Knee=0.0, Ankle=0.0, Spread=0.0):
        """Sets leg Side by angles: Hip swings the thigh forward, Knee bends back, Spread swings outward."""
        self.Feet.pop(Side, None)
        Sign = 1.0 if Side == "l" else -1.0
        self.set("thigh_" + Side, Hip, -Spread * Sign)
        self.set("calf_" + Side, -Knee)
        self.set("foot_" + Side, Ankle)
        return self

    def arm(self, Side, Raise=0.0, Elbow=0.0, Out=0.0, In=0.0, Wrist=0.0):
        """Sets arm Side: Raise swings it forward and up, Out swings it away from the body, In turns it across
        the chest, Elbow bends the forearm forward."""
        Sign = 1.0 if Side == "l" else -1.0
        self.set("upperarm_" + Side, Raise, -Out * Sign, In * Sign)
        self.set("lowerarm_" + Side, Elbow)
        self.set("hand_" + Side, Wrist)
        return self

    def quat(self, Bone):
        if Bone in self.Quats:
            return self.Quats[Bone]
        return qeuler(*self.euler(Bone))


def solve_leg(P, Side):
    """Thigh, calf and foot rotations that put the ankle of leg Side on its target with the foot flat."""
    Target, Yaw = P.Feet[Side]
    PelvisQ = P.quat("pelvis")
    Hip = vadd(P.Pelvis, qrotate(PelvisQ, REF_TRANSLATION["thigh_" + Side]))
    D = qrotate(qconj(PelvisQ), vsub(Target, Hip))
    Reach = min(math.sqrt(sum(C * C for C in D)), THIGH_LENGTH + CALF_LENGTH - 0.01)
    CosKnee = (Reach * Reach - THIGH_LENGTH**2 - CALF_LENGTH**2) / (2.0 * THIGH_LENGTH * CALF_LENGTH)
    Knee = math.acos(max(-1.0, min(1.0, CosKnee)))
    Lag = math.atan2(-CALF_LENGTH * math.sin(Knee), THIGH_LENGTH + CALF_LENGTH * math.cos(Knee))
    Swing = math.asin(max(-1.0, min(1.0, D[1] / Reach)))
    Spread = math.atan2(-D[0], -D[2])
    ThighQ = qeuler(math.degrees(Swing - Lag), math.degrees(Spread), 0.0)
    CalfQ = qaxis((1, 0, 0), -math.degrees(Knee))
    Above = qmul(PelvisQ, qmul(ThighQ, CalfQ))
    FootQ = qmul(qconj(Above), qaxis((0, 0, 1), Yaw))
    return {"thigh_" + Side: ThighQ, "calf_" + Side: CalfQ, "foot_" + Side: FootQ}


def resolved(P):
    """P with its foot targets turned into leg rotations."""
    Out = P.copy()
    for Side in list(P.Feet):
        Out.Quats.update(solve_leg(P, Side))
        del Out.Feet[Side]
    return Out


def blend(A, B, T):
    """The pose T of the way from A to B: angles, translations and foot targets move linearly; a leg
    planted in only one of them blends its rotations."""
    for Side in ("l", "r"):
        if (Side in A.Feet) != (Side in B.Feet):
            A, B = resolved(A), resolved(B)
            break
    Out = Pose()
    Out.Pelvis = vlerp(A.Pelvis, B.Pelvis, T)
    Out.Root = vlerp(A.Root, B.Root, T)
    for Side in A.Feet:
        (TargetA, YawA), (TargetB, YawB) = A.Feet[Side], B.Feet[Side]
        Out.Feet[Side] = (vlerp(TargetA, TargetB, T), YawA + (YawB - YawA) * T)
    for Bone in BONE_NAMES:
        if Bone in A.Quats or Bone in B.Quats:
            Out.Quats[Bone] = qnlerp(A.quat(Bone), B.quat(Bone), T)
        elif Bone in A.Euler or Bone in B.Euler:
            Out.Euler[Bone] = tuple(a + (b - a) * T for a, b in zip(A.euler(Bone), B.euler(Bone)))
    return Out


# ---------------------------------------------------------------------------------------------------------
# Timing: easing curves and keyed clips.
# ---------------------------------------------------------------------------------------------------------


def ease_in_out(T):
    return T * T * (3.0 - 2.0 * T)


def ease_out(T):
    return 1.0 - (1.0 - T) ** 3


def ease_in(T):
    return T * T


def linear(T):
    return T


def keyed(Keys):
    """A clip from [(time 0..1, pose, easing into this key), ...]; the first key's easing is unused."""

    def Sample(U):
        for Index in range(1, len(Keys)):
            T0, P0, _ = Keys[Index - 1]
            T1, P1, Ease = Keys[Index]
            if U <= T1 or Index == len(Keys) - 1:
                Local = 0.0 if T1 <= T0 else max(0.0, min(1.0, (U - T0) / (T1 - T0)))
                return blend(P0, P1, Ease(Local))
        return Keys[0][1]

    return Sample


def with_root(Clip, Start, End, Ease=ease_in_out):
    """Clip whose root travels from Start to End (root motion)."""

    def Sample(U):
        P = Clip(U)
        P.Root = vlerp(Start, End, Ease(U))
        return P

    return Sample


def with_turn(Clip, Bone, Axis, FromDegrees, ToDegrees, Ease=ease_in_out, Start=0.0, End=1.0):
    """Clip with Bone turned about Axis (0 flex, 1 side, 2 twist) from one angle to another between Start
    and End, added to what the clip gives it; whole turns stay whole turns."""

    def Sample(U):
        P = Clip(U)
        Local = max(0.0, min(1.0, (U - Start) / (End - Start)))
        Values = list(P.euler(Bone))
        Values[Axis] += FromDegrees + (ToDegrees - FromDegrees) * Ease(Local)
        P.set(Bone, *Values)
        return P

    return Sample


def with_tumble(Clip, Degrees, FromDegrees=0.0, Hold=(0.25, 0.7)):
    """Clip turning head over heels by Degrees about the mesh's X axis (negative is forward) about the
    middle of the curled-up body rather than the hips, fully so while Hold lasts."""
    Pivot = (0.0, 12.0, 20.0)
    Turned = with_turn(Clip, "pelvis", 0, FromDegrees, FromDegrees + Degrees, ease_in_out, 0.05, 0.9)

    def Sample(U):
        Before = Clip(U).quat("pelvis")
        P = Turned(U)
        Weight = min(1.0, U / Hold[0], (1.0 - U) / (1.0 - Hold[1]))
        Shift = vsub(qrotate(Before, Pivot), qrotate(P.quat("pelvis"), Pivot))
        P.Pelvis = vadd(P.Pelvis, tuple(C * ease_in_out(Weight) for C in Shift))
        return P

    return Sample


# ---------------------------------------------------------------------------------------------------------
# Fighter styles: Kael stands tall and moves quickly, Vesko sits lower and wider and moves heavier.
# ---------------------------------------------------------------------------------------------------------


class Style:
    def __init__(self, Name, Drop, Width, Front, Back, Lean, Guard, Tempo, Dash):
        self.Name = Name
        self.Drop = Drop  # how far the stance lowers the pelvis, cm
        self.Width = Width  # ankle distance from the mid plane, cm
        self.Front = Front  # lead (left) ankle ahead of the root, cm
        self.Back = Back  # rear (right) ankle behind the root, cm
        self.Lean = Lean  # forward lean of the back in the stance, degrees
        self.Guard = Guard  # how high the fists are held, degrees of upper-arm raise
        self.Tempo = Tempo  # multiplies the length of every non-reaction clip
        self.Dash = Dash  # ground dash distance forward, cm


KAEL = Style("Kael", Drop=5.0, Width=11.0, Front=13.0, Back=-15.0, Lean=4.0, Guard=45.0, Tempo=1.0,
             Dash=200.0)
VESKO = Style("Vesko", Drop=15.0, Width=16.0, Front=17.0, Back=-20.0, Lean=11.0, Guard=35.0, Tempo=1.2,
              Dash=160.0)


# ---------------------------------------------------------------------------------------------------------
# The pose vocabulary.
# ---------------------------------------------------------------------------------------------------------


def spine(P, Lean, Twist=0.0, Look=0.0, Side=0.0):
    """Bends the back forward by Lean over both spine bones and turns the chest by Twist; the head turns
    back to face the front and levels itself against the lean, plus Look (positive looks up). Set the
    pelvis first: its turn is taken out of the head's too."""
    Turned = Twist + P.euler("pelvis")[2]
    P.set("spine_01", -Lean * 0.5, Side * 0.5, Twist * 0.4)
    P.set("spine_02", -Lean * 0.5, Side * 0.5, Twist * 0.6)
    P.set("neck", Lean * 0.4 + Look * 0.5, 0.0, -Turned * 0.5)
    P.set("head", Lean * 0.4 + Look * 0.5, 0.0, -Turned * 0.5)
    return P


def guard(P, S, High=0.0):
    P.arm("l", Raise=S.Guard + High, Elbow=105.0, In=25.0, Wrist=10.0)
    P.arm("r", Raise=S.Guard - 15.0 + High, Elbow=120.0, In=30.0, Wrist=10.0)
    return P


def planted(P, S, Drop, Width=0.0, Front=0.0, Back=0.0):
    """Both feet planted in the stance (widened and spread by the extras), the pelvis Drop lower."""
    P.Pelvis = (0.0, -2.0, PELVIS_HEIGHT - Drop)
    P.foot("l", (S.Width + Width, S.Front + Front, ANKLE_HEIGHT), -10.0)
    P.foot("r", (-S.Width - Width, S.Back + Back, ANKLE_HEIGHT), 35.0)
    return P


def stance(S):
    P = planted(Pose(), S, S.Drop)
    P.set("pelvis", 0.0, 0.0, 20.0)
    spine(P, S.Lean, Twist=10.0)
    return guard(P, S)


def breathe(S):
    P = stance(S)
    P.Pelvis = vadd(P.Pelvis, (0.0, 0.0, -1.5))
    P.add("spine_02", Flex=1.5)
    P.set("clavicle_l", 0.0, -3.0)
    P.set("clavicle_r", 0.0, 3.0)
    P.add("upperarm_l", Flex=4.0)
    P.add("upperarm_r", Flex=4.0)
    return P


def crouch(S):
    P = planted(Pose(), S, 38.0 + S.Drop * 0.5, Width=4.0, Front=4.0)
    P.set("pelvis", -6.0, 0.0, 20.0)
    spine(P, S.Lean + 18.0, Twist=10.0)
    return guard(P, S, High=10.0)


def crouch_breathe(S):
    P = crouch(S)
    P.Pelvis = vadd(P.Pelvis, (0.0, 0.0, -1.5))
    P.add("spine_02", Flex=2.0)
    P.add("upperarm_l", Flex=4.0)
    return P


def tuck(S, Lean=0.0):
    """Knees drawn up in the air."""
    P = Pose()
    P.set("pelvis", -Lean, 0.0, 10.0)
    spine(P, 15.0 + Lean * 0.3)
    P.free_leg("l", Hip=85.0, Knee=120.0, Ankle=30.0, Spread=5.0)
    P.free_leg("r", Hip=70.0, Knee=125.0, Ankle=30.0, Spread=5.0)
    P.arm("l", Raise=50.0, Elbow=80.0, Out=20.0, In=10.0)
    P.arm("r", Raise=40.0, Elbow=90.0, Out=20.0, In=10.0)
    return P


def takeoff(S, Lean=0.0):
    """Stretched out just after leaving the ground."""
    P = Pose()
    P.set("pelvis", -Lean, 0.0, 10.0)
    spine(P, -5.0 + Lean * 0.3, Look=5.0)
    P.free_leg("l", Hip=20.0, Knee=25.0, Ankle=-30.0)
    P.free_leg("r", Hip=-5.0, Knee=35.0, Ankle=-35.0)
    P.arm("l", Raise=130.0, Elbow=30.0, Out=15.0)
    P.arm("r", Raise=110.0, Elbow=40.0, Out=15.0)
    return P


def fall(S, Drift=0.0, Arms=0.0):
    """Coming down: legs reaching for the floor, arms out for balance; Drift leans it forward (+) or back."""
    P = Pose()
    P.set("pelvis", -Drift, 0.0, 10.0)
    spine(P, 8.0 + Drift * 0.5)
    P.free_leg("l", Hip=35.0 + Drift * 0.5, Knee=45.0, Ankle=-5.0, Spread=5.0)
    P.free_leg("r", Hip=10.0 + Drift * 0.5, Knee=60.0, Ankle=-10.0, Spread=5.0)
    P.arm("l", Raise=30.0 + Arms, Elbow=40.0, Out=45.0 + Arms * 0.3)
    P.arm("r", Raise=20.0 + Arms, Elbow=45.0, Out=40.0 + Arms * 0.3)
    return P


def fall_flutter(S, Drift=0.0, Arms=0.0):
    P = fall(S, Drift, Arms)
    P.add("upperarm_l", Side=-8.0)
    P.add("upperarm_r", Side=8.0)
    P.add("thigh_l", Flex=-8.0)
    P.add("thigh_r", Flex=8.0)
    return P


def squat(S, Drop):
    """Knees absorbing a landing, feet planted."""
    P = planted(Pose(), S, Drop, Width=3.0)
    P.set("pelvis", -10.0, 0.0, 15.0)
    spine(P, S.Lean + 20.0, Twist=8.0)
    P.arm("l", Raise=40.0, Elbow=60.0, Out=25.0)
    P.arm("r", Raise=25.0, Elbow=70.0, Out=25.0)
    return P


def lunge(S, Lean):
    """A long step: the body low and leaning into it."""
    P = Pose()
    P.Pelvis = (0.0, 0.0, PELVIS_HEIGHT - 14.0 - S.Drop)
    P.set("pelvis", -Lean * 0.4, 0.0, 10.0)
    P.foot("l", (S.Width, 34.0, ANKLE_HEIGHT + 4.0), -5.0)
    P.foot("r", (-S.Width, -36.0, ANKLE_HEIGHT + 10.0), 20.0)
    spine(P, S.Lean + Lean, Twist=5.0)
    P.arm("l", Raise=S.Guard + 5.0, Elbow=100.0, In=20.0)
    P.arm("r", Raise=-20.0, Elbow=70.0, Out=10.0)
    return P


def hop_back(S):
    P = Pose()
    P.Pelvis = (0.0, 4.0, PELVIS_HEIGHT - S.Drop + 6.0)
    P.set("pelvis", 10.0, 0.0, 20.0)
    spine(P, S.Lean - 12.0, Twist=10.0)
    P.free_leg("l", Hip=45.0, Knee=60.0, Ankle=-10.0)
    P.free_leg("r", Hip=20.0, Knee=70.0, Ankle=-20.0)
    return guard(P, S, High=5.0)


def air_dash(S, Pitch, Lean):
    """Shooting through the air: body along the dash, legs trailing; Pitch tilts it up (+) or down."""
    P = Pose()
    P.set("pelvis", -Lean - Pitch * 0.5, 0.0, 10.0)
    spine(P, 10.0)
    P.free_leg("l", Hip=15.0 - Lean * 0.3, Knee=50.0, Ankle=-30.0)
    P.free_leg("r", Hip=-10.0 - Lean * 0.3, Knee=70.0, Ankle=-30.0)
    P.arm("l", Raise=S.Guard + 20.0, Elbow=95.0, In=20.0)
    P.arm("r", Raise=-30.0, Elbow=40.0, Out=20.0)
    return P


def hit_high(S, Amount):
    """Struck in the face: the head and shoulders snap back."""
    P = stance(S)
    P.Pelvis = vadd(P.Pelvis, (0.0, -6.0 * Amount, -2.0 * Amount))
    P.add("pelvis", Flex=6.0 * Amount)
    spine(P, S.Lean - 22.0 * Amount, Twist=10.0, Look=30.0 * Amount)
    P.arm("l", Raise=10.0 - 25.0 * Amount, Elbow=40.0, Out=35.0 * Amount)
    P.arm("r", Raise=5.0 - 25.0 * Amount, Elbow=45.0, Out=40.0 * Amount)
    return P


def hit_mid(S, Amount):
    """Struck in the body: doubled over, pushed back."""
    P = stance(S)
    P.Pelvis = vadd(P.Pelvis, (0.0, -8.0 * Amount, -5.0 * Amount))
    P.add("pelvis", Flex=-10.0 * Amount)
    spine(P, S.Lean + 35.0 * Amount, Twist=5.0, Look=-10.0 * Amount)
    P.arm("l", Raise=25.0, Elbow=90.0, In=35.0)
    P.arm("r", Raise=20.0, Elbow=100.0, In=40.0)
    return P


def hit_low(S, Amount):
    """Struck on the legs: the lead knee buckles."""
    P = stance(S)
    P.Pelvis = vadd(P.Pelvis, (0.0, -5.0 * Amount, -12.0 * Amount))
    P.foot("l", (S.Width + 2.0, S.Front - 6.0 * Amount, ANKLE_HEIGHT + 6.0 * Amount), -25.0)
    spine(P, S.Lean + 12.0 * Amount, Twist=10.0, Look=-5.0)
    P.arm("l", Raise=10.0, Elbow=50.0, Out=45.0 * Amount)
    P.arm("r", Raise=0.0, Elbow=60.0, Out=40.0 * Amount)
    return P


def block(S, Crouched=False):
    """Forearms up in front of the face."""
    P = crouch(S) if Crouched else stance(S)
    P.Pelvis = vadd(P.Pelvis, (0.0, -3.0, -4.0))
    P.arm("l", Raise=75.0, Elbow=115.0, In=40.0, Wrist=5.0)
    P.arm("r", Raise=70.0, Elbow=120.0, In=45.0, Wrist=5.0)
    P.add("spine_01", Flex=-4.0)
    return P


def push_block(S, Crouched=False):
    """Both palms thrust forward."""
    P = crouch(S) if Crouched else stance(S)
    P.Pelvis = vadd(P.Pelvis, (0.0, 4.0, 0.0))
    P.arm("l", Raise=85.0, Elbow=15.0, In=15.0, Wrist=-40.0)
    P.arm("r", Raise=85.0, Elbow=15.0, In=20.0, Wrist=-40.0)
    P.add("spine_02", Flex=-6.0)
    return P


def crouch_hit_high(S, Amount):
    P = crouch(S)
    P.Pelvis = vadd(P.Pelvis, (0.0, -5.0 * Amount, 0.0))
    spine(P, S.Lean + 18.0 - 30.0 * Amount, Twist=10.0 + 10.0 * Amount, Look=25.0 * Amount)
    P.arm("l", Raise=30.0, Elbow=60.0, Out=30.0 * Amount)
    P.arm("r", Raise=20.0, Elbow=70.0, Out=30.0 * Amount)
    return P


def crouch_hit_low(S, Amount):
    P = crouch(S)
    P.Pelvis = vadd(P.Pelvis, (0.0, -7.0 * Amount, -6.0 * Amount))
    P.add("pelvis", Flex=-8.0 * Amount)
    spine(P, S.Lean + 18.0 + 20.0 * Amount, Twist=5.0, Look=-15.0 * Amount)
    P.arm("l", Raise=15.0, Elbow=80.0, In=30.0)
    P.arm("r", Raise=10.0, Elbow=90.0, In=30.0)
    return P


def lying_up(S, Breath=0.0):
    """On the back, head behind, feet toward the front, one knee up."""
    P = Pose()
    P.Pelvis = (0.0, -4.0, 13.0 + Breath * 0.5)
    P.set("pelvis", 90.0, 0.0, 0.0)
    P.set("spine_01", -4.0)
    P.set("spine_02", -2.0 - Breath)
    P.set("neck", -8.0)
    P.set("head", -4.0, 0.0, 25.0)
    P.free_leg("l", Hip=25.0, Knee=60.0, Ankle=-20.0, Spread=8.0)
    P.free_leg("r", Hip=5.0, Knee=15.0, Ankle=-30.0, Spread=6.0)
    P.arm("l", Raise=-5.0, Elbow=20.0, Out=35.0)
    P.arm("r", Raise=10.0, Elbow=35.0, Out=50.0)
    return P


def lying_down(S, Breath=0.0):
    """On the front, head toward the front, face turned aside."""
    P = Pose()
    P.Pelvis = (0.0, 4.0, 13.0 + Breath * 0.5)
    P.set("pelvis", -90.0, 0.0, 0.0)
    P.set("spine_01", 4.0)
    P.set("spine_02", 2.0 + Breath)
    P.set("neck", 15.0, 0.0, -35.0)
    P.set("head", 10.0, 0.0, -30.0)
    P.free_leg("l", Hip=-3.0, Knee=10.0, Ankle=40.0, Spread=8.0)
    P.free_leg("r", Hip=-5.0, Knee=35.0, Ankle=30.0, Spread=10.0)
    P.arm("l", Raise=-170.0, Elbow=-30.0, Out=25.0)
    P.arm("r", Raise=-20.0, Elbow=-20.0, Out=45.0)
    return P


def sit_up(S):
    """Sitting up, one knee drawn in, pushing off the floor behind with a hand: the way up from the back."""
    P = Pose()
    P.Pelvis = (0.0, -6.0, 18.0)
    P.set("pelvis", 30.0, 0.0, 10.0)
    spine(P, 15.0, Twist=10.0)
    P.free_leg("l", Hip=105.0, Knee=130.0, Ankle=35.0, Spread=10.0)
    P.free_leg("r", Hip=60.0, Knee=10.0, Ankle=-10.0, Spread=8.0)
    P.arm("l", Raise=50.0, Elbow=70.0, Out=20.0)
    P.arm("r", Raise=-40.0, Elbow=10.0, Out=35.0)
    return P


def kneel(S):
    """On one knee, pushing up: the way up from the front."""
    P = Pose()
    P.Pelvis = (0.0, -8.0, 48.0)
    P.set("pelvis", -15.0, 0.0, 15.0)
    spine(P, S.Lean + 25.0, Twist=10.0)
    P.foot("l", (S.Width, 20.0, ANKLE_HEIGHT), -10.0)
    P.free_leg("r", Hip=-20.0, Knee=100.0, Ankle=-30.0)
    P.arm("l", Raise=30.0, Elbow=60.0, In=20.0)
    P.arm("r", Raise=10.0, Elbow=40.0, Out=20.0)
    return P


def sit_tuck(S):
    """Sitting with both knees drawn in, about to rock forward onto the feet."""
    P = Pose()
    P.Pelvis = (0.0, -6.0, 18.0)
    P.set("pelvis", 30.0, 0.0, 0.0)
    spine(P, 35.0)
    P.free_leg("l", Hip=95.0, Knee=140.0, Ankle=45.0, Spread=8.0)
    P.free_leg("r", Hip=90.0, Knee=140.0, Ankle=45.0, Spread=8.0)
    P.arm("l", Raise=60.0, Elbow=60.0, Out=15.0)
    P.arm("r", Raise=55.0, Elbow=60.0, Out=15.0)
    return P


def hands_and_knees(S):
    """On all fours, pushing up from the front."""
    P = Pose()
    P.Pelvis = (0.0, -10.0, 47.0)
    P.set("pelvis", -75.0, 0.0, 0.0)
    spine(P, 10.0, Look=20.0)
    P.free_leg("l", Hip=75.0, Knee=95.0, Ankle=-10.0, Spread=4.0)
    P.free_leg("r", Hip=75.0, Knee=95.0, Ankle=-10.0, Spread=4.0)
    P.arm("l", Raise=85.0, Elbow=0.0, Out=5.0)
    P.arm("r", Raise=85.0, Elbow=0.0, Out=5.0)
    return P


def kneel_fall(S, Forward):
    """Down on both knees, the upper body tipping forward by Forward."""
    P = Pose()
    P.Pelvis = (0.0, -5.0, 50.0)
    P.set("pelvis", -Forward, 0.0, 5.0)
    spine(P, 20.0, Look=-20.0)
    P.free_leg("l", Hip=Forward, Knee=90.0, Ankle=-90.0, Spread=4.0)
    P.free_leg("r", Hip=Forward, Knee=90.0, Ankle=-90.0, Spread=4.0)
    P.arm("l", Raise=40.0 + Forward, Elbow=20.0, Out=10.0)
    P.arm("r", Raise=35.0 + Forward, Elbow=25.0, Out=10.0)
    return P


def ball(S, Height):
    """Curled up tight for a roll or a flip, the pelvis at Height."""
    P = Pose()
    P.Pelvis = (0.0, 0.0, Height)
    P.set("pelvis", 0.0, 0.0, 0.0)
    spine(P, 45.0, Look=-20.0)
    P.free_leg("l", Hip=110.0, Knee=140.0, Ankle=30.0, Spread=6.0)
    P.free_leg("r", Hip=105.0, Knee=140.0, Ankle=30.0, Spread=6.0)
    P.arm("l", Raise=70.0, Elbow=110.0, In=20.0)
    P.arm("r", Raise=70.0, Elbow=110.0, In=20.0)
    return P


def launched_up(S):
    """Knocked upward: arched back, limbs trailing below."""
    P = Pose()
    P.set("pelvis", 25.0, 0.0, 10.0)
    spine(P, -25.0, Look=20.0)
    P.free_leg("l", Hip=-15.0, Knee=40.0, Ankle=-30.0, Spread=10.0)
    P.free_leg("r", Hip=5.0, Knee=60.0, Ankle=-30.0, Spread=10.0)
    P.arm("l", Raise=-40.0, Elbow=30.0, Out=50.0)
    P.arm("r", Raise=-30.0, Elbow=40.0, Out=55.0)
    return P


def knocked_back(S, Tilt):
    """Thrown backward through the air, body tilted back by Tilt, arms and legs thrown forward."""
    P = Pose()
    P.set("pelvis", Tilt, 0.0, 10.0)
    spine(P, 20.0, Look=-10.0)
    P.free_leg("l", Hip=55.0, Knee=50.0, Ankle=-10.0, Spread=8.0)
    P.free_leg("r", Hip=35.0, Knee=70.0, Ankle=-10.0, Spread=8.0)
    P.arm("l", Raise=80.0, Elbow=30.0, Out=30.0)
    P.arm("r", Raise=60.0, Elbow=40.0, Out=35.0)
    return P


def spiked(S, FaceUp):
    """Driven down to the floor lying flat in the air, face up or face down."""
    P = Pose()
    P.set("pelvis", 80.0 if FaceUp else -80.0, 0.0, 0.0)
    Arch = 1.0 if FaceUp else -1.0
    spine(P, -10.0 * Arch, Look=-10.0 * Arch)
    P.free_leg("l", Hip=10.0 * Arch, Knee=30.0, Ankle=-10.0, Spread=10.0)
    P.free_leg("r", Hip=-5.0 * Arch, Knee=50.0, Ankle=-10.0, Spread=10.0)
    P.arm("l", Raise=150.0, Elbow=30.0, Out=30.0)
    P.arm("r", Raise=130.0, Elbow=40.0, Out=35.0)
    return P


def spread_eagle(S, Tilt=0.0):
    """Arms flung out, legs apart (spinning, hitting a wall, launched)."""
    P = Pose()
    P.set("pelvis", Tilt, 0.0, 0.0)
    spine(P, -8.0, Look=15.0)
    P.free_leg("l", Hip=10.0, Knee=25.0, Ankle=-20.0, Spread=20.0)
    P.free_leg("r", Hip=-5.0, Knee=30.0, Ankle=-20.0, Spread=20.0)
    P.arm("l", Raise=10.0, Elbow=20.0, Out=85.0)
    P.arm("r", Raise=10.0, Elbow=25.0, Out=80.0)
    return P


def arms_up(S):
    """Victory: the rear fist thrust overhead, the other on the hip."""
    P = planted(Pose(), S, 0.0, Width=-3.0, Front=-4.0)
    P.set("pelvis", 0.0, 0.0, 15.0)
    spine(P, -3.0, Twist=10.0, Look=15.0)
    P.arm("r", Raise=175.0, Elbow=15.0, Out=10.0)
    P.arm("l", Raise=-25.0, Elbow=95.0, Out=40.0, In=-20.0)
    return P


def fist_pump(S):
    P = arms_up(S)
    P.arm("r", Raise=150.0, Elbow=70.0, Out=15.0)
    P.add("spine_02", Flex=-4.0)
    return P


def slump(S):
    """Hands on knees, head hanging (a time-over loss)."""
    P = planted(Pose(), S, 22.0, Width=4.0, Front=-4.0)
    P.set("pelvis", -25.0, 0.0, 15.0)
    spine(P, 40.0, Twist=5.0, Look=-35.0)
    P.arm("l", Raise=35.0, Elbow=15.0, Out=10.0)
    P.arm("r", Raise=30.0, Elbow=20.0, Out=10.0)
    return P


def buckle(S):
    """Knees giving way, arms limp."""
    P = planted(Pose(), S, 45.0, Width=4.0)
    P.set("pelvis", -10.0, 0.0, 10.0)
    spine(P, 35.0, Look=-30.0)
    P.arm("l", Raise=5.0, Elbow=15.0, Out=10.0)
    P.arm("r", Raise=0.0, Elbow=15.0, Out=10.0)
    return P


def on_side(S, Topple=80.0):
    """Toppling sideways off the knees onto the left side by Topple degrees (the head goes toward +X),
    facing the front of the unturned mesh."""
    P = kneel_fall(S, 0.0)
    Angle = math.radians(Topple)
    Rest = min(1.0, Topple / 80.0)
    P.Pelvis = (49.0 * math.sin(Angle) - 7.0 * Rest, -5.0, 1.0 + 49.0 * math.cos(Angle) + 12.0 * Rest)
    P.set("pelvis", 0.0, Topple, 5.0)
    spine(P, 20.0, Side=-10.0 * Rest, Look=-20.0)
    P.arm("l", Raise=90.0 * Rest, Elbow=40.0, Out=10.0 * (1.0 - Rest))
    P.arm("r", Raise=30.0, Elbow=30.0, Out=10.0)
    return P


def power_up(S, Air, Flex=0.0):
    """Charging: fists clenched low at the sides, chest out, head up."""
    if Air:
        P = Pose()
        P.set("pelvis", 5.0, 0.0, 0.0)
        P.free_leg("l", Hip=30.0, Knee=60.0, Ankle=-20.0, Spread=10.0)
        P.free_leg("r", Hip=15.0, Knee=70.0, Ankle=-20.0, Spread=10.0)
    else:
        P = planted(Pose(), S, 18.0 + Flex * 0.5, Width=10.0, Front=-6.0, Back=8.0)
        P.set("pelvis", 0.0, 0.0, 0.0)
    spine(P, -6.0 - Flex, Look=10.0 + Flex)
    P.arm("l", Raise=-15.0, Elbow=60.0 + Flex * 2.0, Out=30.0 + Flex)
    P.arm("r", Raise=-15.0, Elbow=60.0 + Flex * 2.0, Out=30.0 + Flex)
    P.set("clavicle_l", 0.0, -4.0 - Flex)
    P.set("clavicle_r", 0.0, 4.0 + Flex)
    return P


def gather(S):
    """Gathering power before transforming: low, arms crossed over the chest."""
    P = planted(Pose(), S, 35.0, Width=8.0)
    P.set("pelvis", -10.0, 0.0, 0.0)
    spine(P, 35.0, Look=-25.0)
    P.arm("l", Raise=60.0, Elbow=120.0, In=60.0)
    P.arm("r", Raise=55.0, Elbow=125.0, In=65.0)
    return P


def burst(S):
    """Power bursting out: arched back, arms thrown wide, head back."""
    P = planted(Pose(), S, 5.0, Width=8.0)
    P.set("pelvis", 5.0, 0.0, 0.0)
    spine(P, -20.0, Look=35.0)
    P.arm("l", Raise=60.0, Elbow=10.0, Out=80.0)
    P.arm("r", Raise=60.0, Elbow=10.0, Out=80.0)
    P.set("clavicle_l", 0.0, -8.0)
    P.set("clavicle_r", 0.0, 8.0)
    return P


def held(S, Kick):
    """Held up by the throat: hands clawing at the grip, legs dangling and kicking."""
    P = Pose()
    P.Pelvis = (0.0, 0.0, PELVIS_HEIGHT + 12.0)
    P.set("pelvis", 5.0, 0.0, 0.0)
    spine(P, -5.0, Look=25.0)
    P.free_leg("l", Hip=10.0 + Kick * 20.0, Knee=30.0 + Kick * 20.0, Ankle=-40.0, Spread=5.0)
    P.free_leg("r", Hip=10.0 - Kick * 20.0, Knee=30.0 - Kick * 15.0, Ankle=-40.0, Spread=5.0)
    P.arm("l", Raise=70.0, Elbow=130.0, In=35.0)
    P.arm("r", Raise=75.0, Elbow=125.0, In=40.0)
    return P


def flight(S, Forward, Up):
    """Flying: Forward and Up (-1 to 1) tilt the body into the direction of travel."""
    P = Pose()
    Tilt = -40.0 * Forward
    P.Pelvis = (0.0, 0.0, PELVIS_HEIGHT + 10.0)
    P.set("pelvis", Tilt - 10.0 * Up * Forward, 0.0, 5.0)
    spine(P, 10.0 - 12.0 * Up + 6.0 * abs(Forward), Look=15.0 * Up + 20.0 * max(Forward, 0.0))
    Trail = 25.0 * abs(Forward)
    Point = -35.0 - 10.0 * abs(Up)
    P.free_leg("l", Hip=25.0 - Trail - 15.0 * Up, Knee=35.0 + 15.0 * Up, Ankle=Point, Spread=4.0)
    P.free_leg("r", Hip=5.0 - Trail - 10.0 * Up, Knee=55.0 + 25.0 * Up, Ankle=Point, Spread=4.0)
    if Up > 0.0:
        P.arm("l", Raise=40.0 + 110.0 * Up, Elbow=35.0 - 20.0 * Up, Out=20.0)
        P.arm("r", Raise=30.0 + 100.0 * Up, Elbow=45.0 - 25.0 * Up, Out=20.0)
    else:
        P.arm("l", Raise=40.0 - 30.0 * Forward + 20.0 * Up, Elbow=70.0, Out=30.0 - 25.0 * Up)
        P.arm("r", Raise=30.0 - 30.0 * Forward + 20.0 * Up, Elbow=80.0, Out=30.0 - 25.0 * Up)
    return P


def flight_drift(S, Forward, Up):
    P = flight(S, Forward, Up)
    P.Pelvis = vadd(P.Pelvis, (0.0, 0.0, -4.0))
    P.add("thigh_l", Flex=6.0)
    P.add("thigh_r", Flex=-6.0)
    P.add("upperarm_l", Side=-6.0)
    P.add("upperarm_r", Side=6.0)
    return P


# ---------------------------------------------------------------------------------------------------------
# Clips: (frames at 30 per second, loops, root motion, sampler). Lengths of the fighter's own moves scale with
# its tempo; reactions keep theirs (hit reception stretches them to the hit-stun anyway).
# ---------------------------------------------------------------------------------------------------------


def frames(S, Count):
    """Count frames of Kael's tempo at S's."""
    return max(3, int(round(Count * S.Tempo)))


def cycle(A, B):
    """A loop from A to B and back."""
    return keyed([(0.0, A, None), (0.5, B, ease_in_out), (1.0, A, ease_in_out)])


def transition(A, B, Ease=ease_in_out):
    return keyed([(0.0, A, None), (1.0, B, Ease)])


def reaction(Rest, Hit, Peak=0.15, Hold=0.45):
    """Snaps from Rest into Hit by Peak, holds it with a little give until Hold, eases back to Rest."""
    Give = blend(Hit, Rest, 0.2)
    return keyed([(0.0, Rest, None), (Peak, Hit, ease_out), (Hold, Give, linear), (1.0, Rest, ease_in_out)])


def step_cycle(S, Backward):
    """A shuffling step cycle that keeps the stance: each foot slides back while planted and steps forward
    in the air (walking backward plays it in reverse)."""
    Stride = 16.0

    def FootAt(Side, Phase):
        Base = (S.Width, S.Front, ANKLE_HEIGHT) if Side == "l" else (-S.Width, S.Back, ANKLE_HEIGHT)
        Phase %= 1.0
        if Phase < 0.6:
            Y = Base[1] + Stride - 2.0 * Stride * (Phase / 0.6)
            return (Base[0], Y, Base[2])
        Swing = (Phase - 0.6) / 0.4
        Y = Base[1] - Stride + 2.0 * Stride * ease_in_out(Swing)
        return (Base[0], Y, Base[2] + 12.0 * math.sin(math.pi * Swing))

    def Sample(U):
        Phase = 1.0 - U if Backward else U
        P = stance(S)
        P.foot("l", FootAt("l", Phase), -10.0)
        P.foot("r", FootAt("r", Phase + 0.5), 35.0)
        Bob = 2.5 * math.cos(4.0 * math.pi * Phase)
        P.Pelvis = vadd(P.Pelvis, (0.0, 0.0, -2.0 + Bob))
        Sway = 4.0 * math.sin(2.0 * math.pi * Phase)
        P.add("pelvis", Twist=Sway)
        P.add("spine_02", Twist=-Sway, Flex=(4.0 if Backward else -3.0))
        P.add("upperarm_l", Flex=3.0 * math.sin(2.0 * math.pi * Phase))
        P.add("upperarm_r", Flex=-3.0 * math.sin(2.0 * math.pi * Phase))
        return P

    return Sample


def turn(Clip, Ease=ease_in_out):
    """Clip with the whole body coming round from the old facing (yaw 180, the chest turning past the
    mesh's -X side) to the new one."""
    return with_turn(Clip, "root", 2, 180.0, 0.0, Ease)


def flip(Start, Ball, End, Degrees):
    """Start, curled up into Ball while turning a somersault of Degrees about the mesh's X axis (negative
    is forward), then End."""
    Clip = keyed([(0.0, Start, None), (0.25, Ball, ease_out), (0.7, Ball, linear), (1.0, End, ease_in_out)])
    return with_tumble(Clip, Degrees)


def once(Count, Clip, Travel=None):
    """A clip played once; Travel is its root motion in the mesh's frame (cm), if it moves the fighter."""
    return (Count, False, Travel, Clip)


def looped(Count, Clip):
    return (Count, True, None, Clip)


def jump_clips(S):
    Count = frames(S, 12)
    Tuck = tuck(S)
    return {
        "SingleJump": once(Count, keyed([
            (0.0, takeoff(S), None),
            (0.6, Tuck, ease_in_out),
            (1.0, fall(S), ease_in_out)])),
        "SingleJumpF": once(Count, keyed([
            (0.0, takeoff(S, 15.0), None),
            (0.6, tuck(S, 20.0), ease_in_out),
            (1.0, fall(S, 15.0), ease_in_out)])),
        "SingleJumpB": once(Count, keyed([
            (0.0, takeoff(S, -15.0), None),
            (0.6, tuck(S, -20.0), ease_in_out),
            (1.0, fall(S, -15.0), ease_in_out)])),
        "DoubleJump": once(Count, keyed([
            (0.0, fall(S), None),
            (0.3, takeoff(S), ease_out),
            (0.7, Tuck, ease_in_out),
            (1.0, fall(S, 0.0, 20.0), ease_in_out)])),
        "DoubleJumpF": once(Count, flip(fall(S, 10.0), ball(S, PELVIS_HEIGHT), fall(S, 10.0, 20.0), -360.0)),
        "DoubleJumpB": once(Count, flip(fall(S, -10.0), ball(S, PELVIS_HEIGHT), fall(S, -10.0, 20.0), 360.0)),
        "SupJump": once(frames(S, 15), keyed([
            (0.0, squat(S, 30.0), None),
            (0.25, takeoff(S), ease_out),
            (0.7, takeoff(S), linear),
            (1.0, fall(S, 0.0, 40.0), ease_in_out)])),
    }


def fall_clips(S):
    Falls = {
        "Fall": (0.0, 0.0),
        "FallF": (15.0, 0.0),
        "FallB": (-15.0, 0.0),
        "DoubleJumpFall": (0.0, 20.0),
        "DoubleJumpFallF": (15.0, 20.0),
        "DoubleJumpFallB": (-15.0, 20.0),
        "SupJumpFall": (0.0, 40.0),
    }
    return {
        Name: looped(frames(S, 18), cycle(fall(S, Drift, Arms), fall_flutter(S, Drift, Arms)))
        for Name, (Drift, Arms) in Falls.items()
    }


def ground_clips(S):
    Stand, Low = stance(S), crouch(S)
    Land = keyed([
        (0.0, squat(S, 22.0), None),
        (0.35, squat(S, 30.0), ease_out),
        (1.0, Stand, ease_in_out)])
    Dash = frames(S, 12)
    return {
        "Idle": looped(frames(S, 30), cycle(Stand, breathe(S))),
        "IdleToCrouch": once(frames(S, 6), transition(Stand, Low, ease_out)),
        "CrouchToIdle": once(frames(S, 6), transition(Low, Stand)),
        "CrouchLoop": looped(frames(S, 30), cycle(Low, crouch_breathe(S))),
        "WalkFW": looped(frames(S, 18), step_cycle(S, False)),
        "WalkBW": looped(frames(S, 18), step_cycle(S, True)),
        "Land": once(frames(S, 6), Land),
        "LandTurn": once(frames(S, 9), turn(Land)),
        "StandTurn": once(frames(S, 6), turn(transition(Stand, Stand))),
        "CrouchTurn": once(frames(S, 6), turn(transition(Low, Low))),
        "DashFW": once(Dash, keyed([
            (0.0, Stand, None),
            (0.25, lunge(S, 25.0), ease_out),
            (0.7, lunge(S, 20.0), linear),
            (1.0, Stand, ease_in_out)]), (0.0, S.Dash, 0.0)),
        "DashBW": once(Dash, keyed([
            (0.0, Stand, None),
            (0.3, hop_back(S), ease_out),
            (0.75, hop_back(S), linear),
            (1.0, Stand, ease_in_out)]), (0.0, -S.Dash * 0.7, 0.0)),
    }


def air_dash_clips(S):
    Reach = S.Dash * 0.75
    Diagonal = Reach * 0.7071
    # Travel, then how the body pitches up into the dash and leans forward into it.
    Directions = {
        "AirDashFW": ((0.0, Reach, 0.0), 0.0, 35.0),
        "AirDashBW": ((0.0, -Reach, 0.0), 0.0, -20.0),
        "AirDashUp": ((0.0, 0.0, Reach * 0.8), 60.0, 0.0),
        "AirDashDown": ((0.0, 0.0, -Reach * 0.8), -60.0, 0.0),
        "AirDashUpFW": ((0.0, Diagonal, Diagonal), 35.0, 25.0),
        "AirDashDownFW": ((0.0, Diagonal, -Diagonal), -35.0, 25.0),
        "AirDashUpBW": ((0.0, -Diagonal, Diagonal), 35.0, -15.0),
        "AirDashDownBW": ((0.0, -Diagonal, -Diagonal), -35.0, -15.0),
    }
    Clips = {}
    for Name, (Travel, Pitch, Lean) in Directions.items():
        Rest, Dash = fall(S), air_dash(S, Pitch, Lean)
        Clips[Name] = once(frames(S, 9), keyed([
            (0.0, Rest, None),
            (0.2, Dash, ease_out),
            (0.75, Dash, linear),
            (1.0, Rest, ease_in_out)]), Travel)
    return Clips


def show_clips(S):
    Stand = stance(S)
    Win = keyed([
        (0.0, Stand, None),
        (0.2, arms_up(S), ease_out),
        (0.45, fist_pump(S), ease_in_out),
        (0.7, arms_up(S), ease_in_out),
        (1.0, arms_up(S), linear)])
    Lose = keyed([
        (0.0, Stand, None),
        (0.4, slump(S), ease_in_out),
        (1.0, slump(S), linear)])
    Death = keyed([
        (0.0, Stand, None),
        (0.25, buckle(S), ease_in),
        (0.45, kneel_fall(S, 0.0), ease_in_out),
        (0.6, on_side(S, 40.0), ease_in),
        (0.75, on_side(S), ease_in),
        (1.0, on_side(S), linear)])
    Transform = keyed([
        (0.0, Stand, None),
        (0.35, gather(S), ease_in_out),
        (0.55, gather(S), linear),
        (0.7, burst(S), ease_out),
        (1.0, Stand, ease_in_out)])
    return {
        "Victory": once(frames(S, 45), Win),
        "TimeOverDefeat": once(frames(S, 36), Lose),
        "InstantDeath": once(frames(S, 30), Death),
        "Charge_Ground": looped(18, cycle(power_up(S, False), power_up(S, False, 4.0))),
        "Charge_Air": looped(18, cycle(power_up(S, True), power_up(S, True, 4.0))),
        "Transformation": once(frames(S, 36), Transform),
    }


HIT_STRENGTHS = (("Light", 9, 0.5), ("Medium", 12, 0.8), ("Heavy", 18, 1.2))


def standing_reaction_clips(S):
    Stand = stance(S)
    Clips = {}
    for Height, Hit in (("Low", hit_low), ("Mid", hit_mid), ("High", hit_high)):
        for Strength, Count, Amount in HIT_STRENGTHS:
            Clips["St_" + Height + Strength] = once(Count, reaction(Stand, Hit(S, Amount)))
    Clips["St_Block"] = once(9, reaction(Stand, block(S), 0.2, 0.7))
    Clips["St_PushBlock"] = once(9, reaction(Stand, push_block(S), 0.3, 0.6))
    return Clips


def crouching_reaction_clips(S):
    Low = crouch(S)
    Clips = {}
    for Height, Hit in (("High", crouch_hit_high), ("Low", crouch_hit_low)):
        for Strength, Count, Amount in HIT_STRENGTHS:
            Clips["Cr_" + Height + Strength] = once(Count, reaction(Low, Hit(S, Amount)))
    Clips["Cr_Block"] = once(9, reaction(Low, block(S, True), 0.2, 0.7))
    Clips["Cr_PushBlock"] = once(9, reaction(Low, push_block(S, True), 0.3, 0.6))
    return Clips


def bounce(Lying, Height, Tilt, Knees):
    """A body bouncing off the floor: up to Height above its lying pose, rocking by Tilt, knees swinging by
    Knees, back down."""
    Air = Lying.copy()
    Air.Pelvis = vadd(Air.Pelvis, (0.0, 0.0, Height))
    Air.add("pelvis", Flex=Tilt)
    Air.add("thigh_l", Flex=Knees)
    Air.add("thigh_r", Flex=Knees * 1.4)
    Air.add("upperarm_l", Side=-25.0)
    Air.add("upperarm_r", Side=25.0)
    return keyed([(0.0, Lying, None), (0.45, Air, ease_out), (0.9, Lying, ease_in), (1.0, Lying, linear)])


def roll(S, Lying, Degrees):
    """From lying, curled up and rolled over by Degrees about the mesh's X axis (negative is forward) up to
    the stance; the turn starts from the lying pose's tilt, so Degrees must bring that tilt to upright."""
    Start = Lying.copy()
    Flat, Side, Twist = Start.euler("pelvis")
    Start.set("pelvis", 0.0, Side, Twist)
    Curl = ball(S, 24.0)
    Clip = keyed([
        (0.0, Start, None),
        (0.2, Curl, ease_out),
        (0.75, Curl, linear),
        (1.0, stance(S), ease_in_out)])
    return with_tumble(Clip, Degrees, Flat, (0.2, 0.75))


def floor_clips(S):
    Up, Down = lying_up(S), lying_down(S)
    Stand = stance(S)
    Clips = {}
    for Reach, Count, Height in (("Short", 12, 15.0), ("Medium", 18, 40.0), ("Far", 24, 80.0)):
        Clips["FloorBounceUp" + Reach] = once(Count, bounce(Up, Height, -Height * 0.25, 25.0))
        Clips["FloorBounceDown" + Reach] = once(Count, bounce(Down, Height, Height * 0.25, -25.0))
    Clips["LyingUp"] = looped(frames(S, 30), cycle(Up, lying_up(S, 2.0)))
    Clips["LyingDown"] = looped(frames(S, 30), cycle(Down, lying_down(S, 2.0)))
    Clips["LyingUpStand"] = once(frames(S, 18), keyed([
        (0.0, Up, None),
        (0.3, sit_up(S), ease_in_out),
        (0.5, sit_tuck(S), ease_in_out),
        (0.75, squat(S, 45.0), ease_in_out),
        (1.0, Stand, ease_in_out)]))
    Clips["LyingDownStand"] = once(frames(S, 18), keyed([
        (0.0, Down, None),
        (0.35, hands_and_knees(S), ease_in_out),
        (0.7, kneel(S), ease_in_out),
        (1.0, Stand, ease_in_out)]))
    Travel = 120.0
    # A roll the way the body already lies turns three quarters; against it, a sit-up and a full turn more.
    Clips["LyingUpRollB"] = once(frames(S, 15), roll(S, Up, 270.0), (0.0, -Travel, 0.0))
    Clips["LyingDownRollF"] = once(frames(S, 15), roll(S, Down, -270.0), (0.0, Travel, 0.0))
    Clips["LyingUpRollF"] = once(frames(S, 18), roll(S, Up, -450.0), (0.0, Travel, 0.0))
    Clips["LyingDownRollB"] = once(frames(S, 18), roll(S, Down, 450.0), (0.0, -Travel, 0.0))
    return Clips


def launch_clips(S):
    Clips = {}
    Clips["Air_Hit"] = once(12, keyed([
        (0.0, fall(S), None),
        (0.2, knocked_back(S, 45.0), ease_out),
        (1.0, knocked_back(S, 30.0), ease_in_out)]))
    for Name, Rise in (("LaunchUpFar", 0.6), ("LaunchUpShort", 0.5)):
        Clips[Name] = once(24 if Name == "LaunchUpFar" else 15, keyed([
            (0.0, launched_up(S), None),
            (Rise, launched_up(S), linear),
            (1.0, knocked_back(S, 20.0), ease_in_out)]))
    Clips["LaunchDownFaceDown"] = once(15, keyed([
        (0.0, hit_mid(S, 1.2), None),
        (0.35, spiked(S, False), ease_out),
        (1.0, spiked(S, False), linear)]))
    Clips["LaunchDownFaceUp"] = once(15, keyed([
        (0.0, hit_high(S, 1.2), None),
        (0.35, spiked(S, True), ease_out),
        (1.0, spiked(S, True), linear)]))
    Clips["LaunchBackShort"] = once(12, keyed([
        (0.0, hit_high(S, 1.0), None),
        (0.3, knocked_back(S, 35.0), ease_out),
        (1.0, knocked_back(S, 25.0), ease_in_out)]))
    Thrown = keyed([
        (0.0, hit_high(S, 1.2), None),
        (0.25, knocked_back(S, 0.0), ease_out),
        (1.0, knocked_back(S, 0.0), linear)])
    Clips["LaunchBackFar"] = once(21, with_turn(Thrown, "pelvis", 0, 0.0, 75.0))
    Spin = transition(spread_eagle(S, 20.0), spread_eagle(S, 20.0))
    Clips["Spiral"] = once(24, with_turn(Spin, "pelvis", 2, 0.0, 720.0, linear))
    Clips["HitWall"] = once(12, keyed([
        (0.0, knocked_back(S, 30.0), None),
        (0.15, spread_eagle(S, 10.0), ease_out),
        (0.6, spread_eagle(S, 10.0), linear),
        (1.0, spiked(S, False), ease_in_out)]))
    return Clips


def recovery_clips(S):
    Curl, Landed = ball(S, 40.0), squat(S, 30.0)
    return {
        "Air_Block": once(9, reaction(fall(S), air_block(S), 0.2, 0.7)),
        "Air_PushBlock": once(9, reaction(fall(S), air_push_block(S), 0.3, 0.6)),
        "AirComboBreak": once(12, flip(knocked_back(S, 20.0), ball(S, PELVIS_HEIGHT), fall(S), 360.0)),
        "QuickRecoverB": once(12, flip(Landed, Curl, stance(S), 360.0), (0.0, -50.0, 0.0)),
        "QuickRecoverF": once(12, flip(Landed, Curl, stance(S), -360.0), (0.0, 50.0, 0.0)),
        "Crumble": once(frames(S, 36), keyed([
            (0.0, stance(S), None),
            (0.15, hit_mid(S, 1.0), ease_out),
            (0.4, buckle(S), ease_in_out),
            (0.6, kneel_fall(S, 30.0), ease_in_out),
            (0.85, lying_down(S), ease_in),
            (1.0, lying_down(S), linear)])),
        "Grabbed": looped(24, cycle(held(S, 1.0), held(S, -1.0))),
    }


def air_block(S):
    P = fall(S)
    P.arm("l", Raise=75.0, Elbow=115.0, In=40.0, Wrist=5.0)
    P.arm("r", Raise=70.0, Elbow=120.0, In=45.0, Wrist=5.0)
    P.add("thigh_l", Flex=20.0)
    return P


def air_push_block(S):
    P = fall(S)
    P.arm("l", Raise=85.0, Elbow=15.0, In=15.0, Wrist=-40.0)
    P.arm("r", Raise=85.0, Elbow=15.0, In=20.0, Wrist=-40.0)
    return P


FLIGHT_SAMPLES = {
    "Hover": (0, 0),
    "FlyFW": (1, 0),
    "FlyBW": (-1, 0),
    "FlyUp": (0, 1),
    "FlyDown": (0, -1),
    "FlyUpFW": (1, 1),
    "FlyDownFW": (1, -1),
    "FlyUpBW": (-1, 1),
    "FlyDownBW": (-1, -1),
}
# The flight blend input is the fighter's speed in units, within +-FlightMovementSpeed (5 by default).
FLIGHT_AXIS_SPEED = 5.0


def flight_clips(S):
    return {
        "Flight/" + Name: looped(30, cycle(flight(S, F, U), flight_drift(S, F, U)))
        for Name, (F, U) in FLIGHT_SAMPLES.items()
    }


def transformation_clips(S):
    """The first transformation of a match: power gathered twice over, then a wider, longer burst."""
    Stand = stance(S)
    Cinematic = keyed([
        (0.0, Stand, None),
        (0.2, gather(S), ease_in_out),
        (0.3, power_up(S, False, 4.0), ease_in_out),
        (0.45, gather(S), ease_in_out),
        (0.6, gather(S), linear),
        (0.75, burst(S), ease_out),
        (0.88, burst(S), linear),
        (1.0, Stand, ease_in_out)])
    return {"Transformation_Cinematic": once(frames(S, 48), Cinematic)}


def all_clips(S):
    Clips = {}
    for Group in (ground_clips, jump_clips, fall_clips, air_dash_clips, show_clips, standing_reaction_clips,
                  crouching_reaction_clips, floor_clips, launch_clips, recovery_clips, flight_clips,
                  transformation_clips):
        Clips.update(Group(S))
    return Clips


# ---------------------------------------------------------------------------------------------------------
# Moves: one animation per move node of a fighter's move network, with the notifies that open its cancels.
# The network is the list of moves; MOVE_SHAPES says how each one looks and how long its phases last.
# ---------------------------------------------------------------------------------------------------------


def strike_arm(P, Side, Raise, Twist, Reach=1.0):
    """Punches with arm Side at the height Raise (90 is straight ahead), the chest turned by Twist."""
    spine(P, P.euler("spine_02")[0] * -2.0, Twist=Twist)
    P.arm(Side, Raise=Raise, Elbow=30.0 * (1.0 - Reach), In=15.0)
    return P


def jab(S):
    return strike_arm(stance(S), "l", 90.0, -5.0)


def straight(S):
    P = stance(S)
    P.set("pelvis", 0.0, 0.0, -10.0)
    strike_arm(P, "r", 90.0, -25.0)
    P.arm("l", Raise=S.Guard, Elbow=110.0, In=30.0)
    return P


def high_kick(S, Height=0.0):
    """The rear leg snapped up to the front; Height raises it (degrees)."""
    P = stance(S)
    P.set("pelvis", 5.0, 0.0, -30.0)
    spine(P, -8.0, Twist=15.0)
    P.free_leg("r", Hip=95.0 + Height, Knee=10.0, Ankle=-30.0)
    return P


def palm(S):
    """Both palms thrust up and forward."""
    P = planted(Pose(), S, S.Drop + 6.0, Front=6.0)
    P.set("pelvis", 0.0, 0.0, 0.0)
    spine(P, -5.0, Look=15.0)
    P.arm("l", Raise=125.0, Elbow=15.0, In=10.0, Wrist=-40.0)
    P.arm("r", Raise=115.0, Elbow=20.0, In=15.0, Wrist=-40.0)
    return P


def low_punch(S, Side):
    P = crouch(S)
    spine(P, S.Lean + 14.0, Twist=-5.0 if Side == "l" else -25.0)
    P.arm(Side, Raise=70.0, Elbow=5.0, In=10.0)
    return P


def sweep(S):
    P = crouch(S)
    P.Pelvis = vadd(P.Pelvis, (0.0, 0.0, -8.0))
    P.set("pelvis", -10.0, 0.0, -40.0)
    spine(P, S.Lean + 25.0, Twist=20.0)
    P.free_leg("r", Hip=75.0, Knee=5.0, Ankle=-10.0, Spread=25.0)
    return P


def rising_kick(S):
    P = takeoff(S)
    P.free_leg("r", Hip=150.0, Knee=5.0, Ankle=-30.0)
    return P


def overhead_windup(S):
    P = stance(S)
    spine(P, -10.0, Look=10.0)
    P.arm("l", Raise=170.0, Elbow=40.0, Out=10.0)
    P.arm("r", Raise=165.0, Elbow=45.0, Out=10.0)
    return P


def overhead(S):
    P = planted(Pose(), S, S.Drop + 10.0, Front=10.0)
    P.set("pelvis", -10.0, 0.0, 10.0)
    spine(P, S.Lean + 25.0)
    P.arm("l", Raise=70.0, Elbow=5.0, In=20.0)
    P.arm("r", Raise=65.0, Elbow=5.0, In=25.0)
    return P


def slide(S):
    P = Pose()
    P.Pelvis = (0.0, -10.0, PELVIS_HEIGHT - 55.0)
    P.set("pelvis", 35.0, 0.0, 10.0)
    spine(P, 5.0, Look=-20.0)
    P.free_leg("l", Hip=80.0, Knee=5.0, Ankle=-20.0)
    P.free_leg("r", Hip=20.0, Knee=110.0, Ankle=-10.0)
    P.arm("l", Raise=-30.0, Elbow=20.0, Out=30.0)
    P.arm("r", Raise=-40.0, Elbow=20.0, Out=35.0)
    return P


def air_punch(S, Side):
    P = fall(S)
    spine(P, 8.0, Twist=-5.0 if Side == "l" else -25.0)
    P.arm(Side, Raise=80.0, Elbow=5.0, In=10.0)
    return P


def air_kick(S, Hip=90.0, Pitch=0.0):
    P = fall(S)
    P.set("pelvis", Pitch, 0.0, -15.0)
    P.free_leg("l", Hip=Hip, Knee=5.0, Ankle=-30.0)
    P.free_leg("r", Hip=10.0, Knee=110.0, Ankle=-20.0)
    return P


def air_palm(S):
    P = fall(S)
    P.arm("l", Raise=95.0, Elbow=10.0, In=15.0, Wrist=-40.0)
    P.arm("r", Raise=90.0, Elbow=10.0, In=20.0, Wrist=-40.0)
    return P


def thrust(S, Air=False, Out=0.0):
    """Both arms driven forward to release something; Out throws them wider apart."""
    P = fall(S) if Air else planted(Pose(), S, S.Drop + 8.0, Front=8.0)
    P.set("pelvis", 0.0, 0.0, 5.0)
    spine(P, S.Lean + 5.0, Twist=-10.0)
    P.arm("l", Raise=90.0, Elbow=5.0, In=25.0 - Out, Out=Out, Wrist=-45.0)
    P.arm("r", Raise=85.0, Elbow=5.0, In=30.0 - Out, Out=Out, Wrist=-45.0)
    return P


def windup(S, Air=False):
    """Drawn back before a strike or a throw: the chest turned away, both fists pulled to the hip."""
    P = fall(S) if Air else planted(Pose(), S, S.Drop + 6.0, Front=-4.0)
    P.set("pelvis", 0.0, 0.0, 35.0)
    spine(P, S.Lean, Twist=25.0)
    P.arm("l", Raise=10.0, Elbow=110.0, Out=10.0)
    P.arm("r", Raise=-10.0, Elbow=120.0, Out=15.0)
    return P


def uppercut(S):
    P = takeoff(S)
    P.set("pelvis", -5.0, 0.0, -20.0)
    spine(P, -10.0, Twist=10.0, Look=25.0)
    P.arm("r", Raise=170.0, Elbow=10.0, In=10.0)
    P.arm("l", Raise=40.0, Elbow=100.0, In=20.0)
    return P


def rush(S):
    P = lunge(S, 30.0)
    P.arm("l", Raise=90.0, Elbow=5.0, In=10.0)
    return P


def reach(S, Air=False):
    """Both hands reaching forward to take hold."""
    P = fall(S) if Air else planted(Pose(), S, S.Drop + 4.0, Front=6.0)
    spine(P, S.Lean + 10.0)
    P.arm("l", Raise=85.0, Elbow=25.0, In=30.0)
    P.arm("r", Raise=80.0, Elbow=30.0, In=35.0)
    return P


def toss(S, Forward, Air=False):
    """The held opponent hurled over the shoulder, forward (Forward true) or behind."""
    P = fall(S) if Air else planted(Pose(), S, S.Drop + 12.0, Width=4.0)
    Twist = -60.0 if Forward else 70.0
    P.set("pelvis", 0.0, 0.0, Twist * 0.4)
    spine(P, S.Lean + 20.0, Twist=Twist * 0.6)
    P.arm("l", Raise=130.0, Elbow=30.0, Out=30.0)
    P.arm("r", Raise=120.0, Elbow=35.0, Out=30.0)
    return P


def wide(S, Air=False):
    """Arms swept wide: a barrier or a spin."""
    P = fall(S) if Air else planted(Pose(), S, S.Drop + 10.0, Width=6.0)
    spine(P, S.Lean)
    P.arm("l", Raise=80.0, Elbow=10.0, Out=85.0)
    P.arm("r", Raise=80.0, Elbow=10.0, Out=85.0)
    return P


def dive(S):
    return air_kick(S, Hip=45.0, Pitch=-35.0)


def crouch_to_rise(S):
    """Knees bent to spring upward."""
    return squat(S, 25.0)


def flurry(Strikes):
    """A chain of strike poses played in turn, each snapping out of the one before."""
    Keys = [(0.0, Strikes[0], None)]
    for Index, Strike in enumerate(Strikes[1:], 1):
        Keys.append((Index / (len(Strikes) - 1), Strike, ease_out))
    return keyed(Keys)


# Phase lengths (start-up, active, recovery) at 30 keys per second and Kael's tempo.
MOVE_TIMINGS = {
    "light": (2, 2, 5),
    "medium": (3, 3, 7),
    "heavy": (4, 3, 10),
    "launcher": (5, 3, 11),
    "special": (5, 4, 12),
    "ex": (4, 5, 12),
    "throw": (4, 3, 14),
    "flight": (6, 4, 6),
    "super": (10, 12, 14),
    "ultra": (15, 24, 21),
}

# Per move shape: the posture it starts and ends in, its timing, the pose or poses it strikes with (a list
# plays as a flurry through the active frames), an optional wind-up and an optional movement window
# (Speed, bAir, bAllowGravity) over the active frames.
MOVE_SHAPES = {
    "jab": ("stand", "light", jab, None, None),
    "straight": ("stand", "medium", straight, None, None),
    "high_kick": ("stand", "heavy", high_kick, None, None),
    "palm": ("stand", "launcher", palm, None, None),
    "low_jab": ("crouch", "light", lambda S: low_punch(S, "l"), None, None),
    "low_strong": ("crouch", "medium", lambda S: low_punch(S, "r"), None, None),
    "sweep": ("crouch", "heavy", sweep, None, None),
    "rising_kick": ("crouch", "launcher", rising_kick, None, None),
    "ground_slam": ("crouch", "launcher", rising_kick, None, None),
    "overhead": ("stand", "heavy", overhead, overhead_windup, None),
    "slide": ("stand", "heavy", slide, None, ((6.0, 0.0), False, True)),
    "follow_kick": ("stand", "heavy", lambda S: high_kick(S, 30.0), None, None),
    "finisher": ("stand", "launcher", palm, windup, None),
    "air_jab": ("air", "light", lambda S: air_punch(S, "l"), None, None),
    "air_strong": ("air", "medium", lambda S: air_punch(S, "r"), None, None),
    "air_kick": ("air", "heavy", air_kick, None, None),
    "air_palm": ("air", "launcher", air_palm, None, None),
    "dive": ("air", "heavy", dive, None, ((4.0, -8.0), True, False)),
    "shot": ("stand", "special", thrust, windup, None),
    "shot_ex": ("stand", "ex", thrust, windup, None),
    "uppercut": ("stand", "special", uppercut, crouch_to_rise, ((1.0, 8.0), True, True)),
    "uppercut_ex": ("stand", "ex", uppercut, crouch_to_rise, ((1.5, 9.5), True, True)),
    "wheel": ("stand", "special", [high_kick, wide, high_kick], windup, ((3.0, 0.0), False, True)),
    "rush": ("stand", "special", rush, windup, ((9.0, 0.0), False, True)),
    "step": ("stand", "special", hop_back, None, ((-7.0, 0.0), False, True)),
    "air_shot": ("air", "special", lambda S: thrust(S, True), lambda S: windup(S, True), None),
    "take_wing": ("stand", "flight", lambda S: flight(S, 0.0, 1.0), crouch_to_rise, None),
    "take_wing_air": ("air", "flight", lambda S: flight(S, 0.0, 1.0), None, None),
    "grab_forward": ("stand", "throw", lambda S: toss(S, True), reach, None),
    "grab_back": ("stand", "throw", lambda S: toss(S, False), reach, None),
    "air_grab": ("air", "throw", lambda S: toss(S, True, True), lambda S: reach(S, True), None),
    "spin_grab": ("stand", "throw", [wide, lambda S: toss(S, True), wide], reach, None),
    "ring_toss": ("stand", "special", lambda S: thrust(S, Out=40.0), windup, None),
    "ring_toss_ex": ("stand", "ex", lambda S: thrust(S, Out=40.0), windup, None),
    "spiral": ("stand", "special", [uppercut, wide, uppercut], crouch_to_rise, ((0.5, 8.5), True, True)),
    "barrier": ("stand", "special", wide, gather, None),
    "barrage": ("stand", "super", [jab, straight, jab, straight, high_kick], gather, None),
    "meteor": ("air", "super", [lambda S: windup(S, True), air_palm, dive], lambda S: tuck(S),
               ((3.0, -10.0), True, False)),
    "ring_storm": ("stand", "super", [lambda S: thrust(S, Out=40.0), wide, lambda S: thrust(S, Out=40.0),
                                      wide], gather, None),
    "halo_crash": ("stand", "super", [uppercut, wide, uppercut], gather, ((1.0, 9.0), True, True)),
    "ascension": ("stand", "ultra", [rush, uppercut, wide, burst], gather, None),
    "event_horizon": ("stand", "ultra", [wide, burst, wide, burst], gather, None),
}

# Every move node of each fighter's move network, by node name.
MOVE_ANIMATIONS = {
    "Kael": {
        "StandLight": "jab", "StandMedium": "straight", "StandHeavy": "high_kick", "FlamePalm": "palm",
        "CrouchLight": "low_jab", "CrouchMedium": "low_strong", "CrouchHeavy": "sweep",
        "RisingFlameKick": "rising_kick", "Overhead": "overhead", "Slide": "slide",
        "FierceFollowUp": "follow_kick", "FierceFinisher": "finisher", "AirLight": "air_jab",
        "AirMedium": "air_strong", "AirHeavy": "air_kick", "AirFlamePalm": "air_palm", "DiveKick": "dive",
        "EmberShot": "shot", "EmberShotEX": "shot_ex", "RisingPhoenix": "uppercut",
        "RisingPhoenixEX": "uppercut_ex", "CinderWheel": "wheel", "ScorchRush": "rush", "FlameStep": "step",
        "SkyEmber": "air_shot", "TakeWing": "take_wing", "TakeWingAir": "take_wing_air",
        "SearingGrab": "grab_forward", "SearingToss": "grab_back", "SkyGrab": "air_grab",
        "PhoenixBarrage": "barrage", "MeteorFall": "meteor", "InfernoAscension": "ascension",
    },
    "Vesko": {
        "StandLight": "jab", "CrouchLight": "low_jab", "StandMedium": "straight", "CrouchMedium": "low_strong",
        "StandHeavy": "high_kick", "CrouchHeavy": "sweep", "RingUppercut": "palm",
        "RingGroundSlam": "ground_slam", "BackHeavy": "overhead", "AirLight": "air_jab",
        "AirMedium": "air_strong", "AirHeavy": "air_kick", "AirRingSlam": "air_palm", "RingToss": "ring_toss",
        "RingTossEX": "ring_toss_ex", "SpiralAscent": "spiral", "RingBarrier": "barrier",
        "OrbitCrusher": "spin_grab", "FallingRing": "air_shot", "RingLock": "grab_forward",
        "RingSling": "grab_back", "RingStorm": "ring_storm", "HaloCrash": "halo_crash",
        "EventHorizon": "event_horizon",
    },
}

NOTIFY_CLASSES = {
    "Movement": "/Script/KelvaranMaster.KVRAnimNotify_Movement",
    "SpecialCancel": "/Script/KelvaranMaster.KVRAnimNotify_SpecialCancel",
    "CanAct": "/Script/KelvaranMaster.KVRAnimNotify_CanAct",
    "BlockSuper": "/Script/KelvaranMaster.KVRAnimNotify_BlockSuper",
}
# Frames before the end of a move from which the whole move list opens again.
CAN_ACT_LEAD = 2


def move_phases(S, Timing):
    """The phase lengths of a timing at S's tempo (every phase at least one key)."""
    return tuple(max(1, int(round(Count * S.Tempo))) for Count in MOVE_TIMINGS[Timing])


def rest_pose(S, Posture):
    return {"stand": stance, "crouch": crouch, "air": fall}[Posture](S)


def move_clip(S, Shape):
    """The clip of a move shape and its phases (start-up, active, recovery) in keys."""
    Posture, Timing, Strike, Windup, _ = MOVE_SHAPES[Shape]
    Startup, Active, Recovery = move_phases(S, Timing)
    Count = Startup + Active + Recovery
    Rest = rest_pose(S, Posture)
    Strikes = [Make(S) for Make in (Strike if isinstance(Strike, list) else [Strike])]
    Ready = Windup(S) if Windup else blend(Rest, Strikes[0], 0.3)
    Hit, Done = Startup / Count, (Startup + Active) / Count
    Keys = [(0.0, Rest, None), (Hit * 0.6, Ready, ease_in_out), (Hit, Strikes[0], ease_out)]
    for Index, Strike in enumerate(Strikes[1:], 1):
        Keys.append((Hit + (Done - Hit) * Index / len(Strikes), Strike, ease_out))
    Keys.append((Done, Strikes[-1], linear))
    Keys.append((1.0, Rest, ease_in_out))
    return Count, keyed(Keys), (Startup, Active, Recovery)


def notify(Kind, Start, Length=None, **Properties):
    """A notify event at Start keys (a window of Length keys, or a point without one)."""
    Object = {"Class": NOTIFY_CLASSES[Kind], "Name": Kind}
    Object.update(Properties)
    Event = {"NotifyName": Kind, "TriggerTime": number(Start / FRAMES_PER_SECOND)}
    if Length is None:
        Event["Notify"] = Object
    else:
        Event["Duration"] = number(Length / FRAMES_PER_SECOND)
        Event["NotifyStateClass"] = Object
    return Event


def move_notifies(Shape, MoveType, Phases):
    """Normals cancel into specials over their active frames; normals, specials, EX moves, throws and flight
    open the move list just before their end; supers and ultras cannot be readied over their own start-up
    (so a super does not cancel into another); movement shapes move over their active frames."""
    Startup, Active, Recovery = Phases
    Count = Startup + Active + Recovery
    Events = []
    Movement = MOVE_SHAPES[Shape][4]
    if Movement:
        (X, Y), Air, Gravity = Movement
        Properties = {"Speed": [X, Y], "bUseXDecelerationAtEnd": True}
        if Air:
            Properties["bAir"] = True
        if not Gravity:
            Properties["bAllowGravity"] = False
        Events.append(notify("Movement", Startup, Active, **Properties))
    if MoveType in ("KVRMT_Super", "KVRMT_Ultra"):
        Events.append(notify("BlockSuper", 0, Startup))
        return Events
    if MoveType == "KVRMT_Normal":
        Events.append(notify("SpecialCancel", Startup, min(Active + 2, Count - Startup)))
    Events.append(notify("CanAct", Count - CAN_ACT_LEAD))
    return Events


# The cinematic script the supers and ultras run over their start-up.
SUPER_CINEMATIC = {"Class": "/Script/KelvaranMaster.KVRAnimNotify_CinematicScript",
                   "ScriptClass": "/Script/KelvaranContent.SuperCinematicScript"}


def cinematic_notifies(MoveType, Phases):
    """Supers and ultras run the super cinematic from their first key to the end of their start-up."""
    if MoveType not in ("KVRMT_Super", "KVRMT_Ultra"):
        return []
    Startup = Phases[0]
    Object = dict(SUPER_CINEMATIC, Name="SuperCinematic")
    return [{"NotifyName": "SuperCinematic", "TriggerTime": 0.0,
             "Duration": number(Startup / FRAMES_PER_SECOND), "NotifyStateClass": Object}]


# ---------------------------------------------------------------------------------------------------------
# Projectile moves: the shot each fires when its active frames begin. Offsets are from the mesh origin (the
# fighter's feet) for a fighter facing right; speeds in units per second along the facing and up.
# ---------------------------------------------------------------------------------------------------------
PROJECTILE_NOTIFY_CLASS = "/Script/KelvaranMaster.KVRAnimNotify_Projectile"
PROJECTILE_SHOTS = {
    "Kael": {
        "EmberShot": {"ProjectileClass": "/Game/Fighters/Kael/EmberShotProjectile.EmberShotProjectile_C",
                      "Speed": [700.0, 0.0], "Location": [70.0, 0.0, 120.0], "Lifetime": 1.6,
                      "Damage": 60000, "AttackType": "KVRIA_Special", "HitHeight": "KVRHH_Mid"},
        "EmberShotEX": {"ProjectileClass": "/Game/Fighters/Kael/EmberShotProjectile.EmberShotProjectile_C",
                        "Speed": [900.0, 0.0], "Location": [70.0, 0.0, 120.0], "Lifetime": 1.4,
                        "NumberOfHits": 2, "TimeBetweenHits": 0.15, "Damage": 45000,
                        "AttackType": "KVRIA_EX", "HitHeight": "KVRHH_Mid"},
    },
    "Vesko": {
        "RingToss": {"ProjectileClass": "/Game/Fighters/Vesko/RingTossProjectile.RingTossProjectile_C",
                     "Speed": [600.0, 0.0], "Location": [60.0, 0.0, 110.0], "Lifetime": 0.7,
                     "Damage": 50000, "AttackType": "KVRIA_Special", "HitHeight": "KVRHH_Mid"},
        "RingStorm": {"ProjectileClass": "/Game/Fighters/Vesko/RingStormBeam.RingStormBeam_C",
                      "Speed": [1200.0, 0.0], "Location": [50.0, 0.0, 115.0], "Lifetime": 0.45,
                      "NumberOfHits": 4, "TimeBetweenHits": 0.1, "Damage": 40000,
                      "AttackType": "KVRIA_Super", "HitHeight": "KVRHH_Mid"},
    },
}


def projectile_notifies(Fighter, Node, Phases):
    """The shot of a projectile move, fired as its active frames begin; nothing for other moves."""
    Shot = PROJECTILE_SHOTS.get(Fighter, {}).get(Node)
    if not Shot:
        return []
    Object = {"Class": PROJECTILE_NOTIFY_CLASS, "Name": "Projectile"}
    Object.update(Shot)
    return [{"NotifyName": "Projectile", "TriggerTime": number(Phases[0] / FRAMES_PER_SECOND), "Notify": Object}]


def check_projectile_shots(ContentDir, Fighter):
    """Every projectile shot of the fighter names a move node of its network."""
    Nodes = [Name for Name, _ in move_nodes(ContentDir, Fighter)]
    Stale = [Name for Name in PROJECTILE_SHOTS.get(Fighter, {}) if Name not in Nodes]
    if Stale:
        sys.exit("%s: projectile shots without a move node %s" % (Fighter, Stale))


def move_nodes(ContentDir, Fighter):
    """The move nodes of a fighter's move network: (name, move) in the network's order."""
    with open(move_network_path(ContentDir, Fighter), encoding="utf-8") as File:
        Network = json.load(File)
    return [(Node["Name"], Node.get("Move", {})) for Node in Network["AllNodes"]
            if Node.get("Class") == "MNNode_Move"]


def move_network_path(ContentDir, Fighter):
    """A normal fighter's authored network, or a transformed form's written one."""
    Forms = {Form["Style"].Name: Form["Network"] for Form in TRANSFORMED_FORMS.values()}
    return os.path.join(ContentDir, Forms.get(Fighter, "Fighters/%s/MoveNetwork" % Fighter) + ".json")


def move_animation_path(Fighter, Node):
    return "%s/Animations/%s/Moves/%s" % (GAME_COMMON, Fighter, Node)


def check_move_animations(ContentDir, Fighter):
    """Every move node has a shape and every shape entry names a move node."""
    Nodes = [Name for Name, _ in move_nodes(ContentDir, Fighter)]
    Shapes = MOVE_ANIMATIONS[Fighter]
    Missing = [Name for Name in Nodes if Name not in Shapes]
    Stale = [Name for Name in Shapes if Name not in Nodes]
    if Missing or Stale:
        sys.exit("%s: move nodes without an animation shape %s, shapes without a move node %s"
                 % (Fighter, Missing, Stale))


def write_move_animations(SourceDir, ContentDir, S):
    """One sequence per move node under Animations/<Fighter>/Moves, named after the node; the move network is
    read from SourceDir."""
    check_move_animations(SourceDir, S.Name)
    check_projectile_shots(SourceDir, S.Name)
    for Name, Move in move_nodes(SourceDir, S.Name):
        Shape = MOVE_ANIMATIONS[S.Name][Name]
        Count, Clip, Phases = move_clip(S, Shape)
        Asset = sequence_json(Count, False, None, Clip)
        Asset["Notifies"] = move_notifies(Shape, Move.get("MoveType", "KVRMT_Normal"), Phases)
        Asset["Notifies"] += attack_notifies(S, Shape, Phases)
        Asset["Notifies"] += cinematic_notifies(Move.get("MoveType", "KVRMT_Normal"), Phases)
        add_combat_windows(Move, Phases, Asset["Notifies"])
        Asset["Notifies"] += projectile_notifies(S.Name, Name, Phases)
        write(ContentDir, "Animations/%s/Moves/%s" % (S.Name, Name), Asset)


def link_move_animations(SourceDir, ContentDir, Fighter):
    """Points each move node of the fighter's move network (read from SourceDir, written to ContentDir) at its
    animation. The network keeps one node per line, so each move node's line is rewritten in place and the
    rest of the file is left as authored."""
    with open(move_network_path(SourceDir, Fighter), encoding="utf-8") as File:
        Lines = File.read().split("\n")
    for Index, Line in enumerate(Lines):
        Text = Line.strip()
        if not Text.startswith('{"Class": "MNNode_Move"'):
            continue
        Comma = Text.endswith(",")
        Node = json.loads(Text[:-1] if Comma else Text)
        Node.setdefault("Move", {})["Animation"] = move_animation_path(Fighter, Node["Name"])
        Indent = Line[:len(Line) - len(Line.lstrip())]
        Lines[Index] = Indent + json.dumps(Node, separators=(", ", ": ")) + ("," if Comma else "")
    write_file(move_network_path(ContentDir, Fighter), "\n".join(Lines))


# ---------------------------------------------------------------------------------------------------------
# Attacks: the hitbox windows of every move shape over its active frames and what each hit does, and the
# attack properties (armour, counter stance, grab type) some moves hold for a while.
# ---------------------------------------------------------------------------------------------------------

ATTACK_NOTIFY_CLASSES = {
    "Hitbox": "/Script/KelvaranMaster.KVRAnimNotify_Hitbox",
    "MultiHitbox": "/Script/KelvaranMaster.KVRAnimNotify_MultiHitbox",
    "Counter": "/Script/KelvaranMaster.KvRAnimNotify_Counter",
    "GrabType": "/Script/KelvaranMaster.KvRAnimNotify_GrabType",
    "SuperArmor": "/Script/KelvaranMaster.KvRAnimNotify_SuperArmor",
}
THROW_HITBOX_CLASS = "/Script/KelvaranMaster.KVRHitbox_Grab"
# The victim's socket a throw pins to the thrower's grab box.
GRAB_SOCKET = "TorsoSocket"

# What one hit of each class does: damage in health points (of 1,000,000), hit-stun and block-stun in
# seconds (at Kael's tempo: light hits leave the attacker a little ahead on block, heavy ones behind), the
# hit-lag both fighters take, the push-back factor (a factor of 10 pushes about 17 cm; light hits push little,
# so that they chain) and the attack kind that scales combos, meters and the camera shake. Hits of a flurry
# share their class's damage.
HIT_CLASSES = {
    "light": dict(Damage=30000, HitStun=0.27, BlockStun=0.2, HitLag=0.05, Push=6.0, Attack="KVRIA_Light"),
    "medium": dict(Damage=50000, HitStun=0.35, BlockStun=0.27, HitLag=0.07, Push=10.0,
                   Attack="KVRIA_Medium"),
    "heavy": dict(Damage=75000, HitStun=0.45, BlockStun=0.32, HitLag=0.1, Push=16.0, Attack="KVRIA_Heavy"),
    "launcher": dict(Damage=65000, HitStun=0.5, BlockStun=0.35, HitLag=0.1, Push=12.0,
                     Attack="KVRIA_Special"),
    "special": dict(Damage=90000, HitStun=0.55, BlockStun=0.38, HitLag=0.1, Push=24.0,
                    Attack="KVRIA_Special"),
    "ex": dict(Damage=120000, HitStun=0.6, BlockStun=0.4, HitLag=0.1, Push=24.0, Attack="KVRIA_EX"),
    "throw": dict(Damage=100000, HitStun=0.0, BlockStun=0.0, HitLag=0.1, Push=0.0,
                  Attack="KVRIA_Heavy"),
    "super": dict(Damage=250000, HitStun=0.45, BlockStun=0.3, HitLag=0.05, Push=4.0,
                  Attack="KVRIA_Super"),
    "ultra": dict(Damage=400000, HitStun=0.5, BlockStun=0.3, HitLag=0.05, Push=4.0,
                  Attack="KVRIA_Ultra"),
}
# A flurry's last hit pushes as hard as a single hit of its class; the ones before keep the victim close.
FLURRY_PUSH = 3.0

# Hitbox capsules: (socket, radius, half height, offset from the socket). A socket's Z runs along its bone
# back toward the joint above it, so the offsets slide a fist's or a foot's box up the limb it strikes with.
FIST_L = ("Hand_LSocket", 16.0, 26.0, (0.0, 0.0, 2.0))
FIST_R = ("Hand_RSocket", 16.0, 26.0, (0.0, 0.0, 2.0))
PALMS = ("Hand_LSocket", 22.0, 30.0, (-8.0, 0.0, 4.0))
FOOT_L = ("Foot_LSocket", 18.0, 30.0, (0.0, 0.0, 8.0))
FOOT_R = ("Foot_RSocket", 18.0, 30.0, (0.0, 0.0, 8.0))
# The straight drives across the chest: its box sits in front of the shoulders, on the mesh itself (no
# socket).
STRAIGHT = (None, 18.0, 28.0, (0.0, 68.0, 130.0))
# The follow-up kick snaps higher and further, to catch a victim the fierce kick pushed away.
HIGH_KICK = ("Foot_RSocket", 22.0, 32.0, (0.0, 0.0, 0.0))
# The dive kick leads with a wide foot.
DIVE = ("Foot_LSocket", 24.0, 36.0, (0.0, 0.0, 0.0))
# A sweep scythes wide along the floor.
SWEEP = ("Foot_RSocket", 24.0, 32.0, (0.0, 0.0, 8.0))
# Rising strikes sweep up through the space in front of the chest.
FRONT = ("TorsoSocket", 30.0, 45.0, (0.0, 50.0, 0.0))
# Spins, barriers and bursts strike all round the body.
BODY = ("TorsoSocket", 45.0, 60.0, (0.0, 15.0, 0.0))
# A throw reaches in front of the chest (+Y is forward) as far as the throw range, and holds the victim
# there.
GRAB = ("TorsoSocket", 40.0, 45.0, (0.0, 60.0, 0.0))

# The launches used below: (type, speed along the push and up, in movement units).
LAUNCH_UP = ("KVRLT_UpFar", (1.0, 9.5))
LAUNCH_POP = ("KVRLT_UpShort", (0.8, 7.5))
LAUNCH_TRIP = ("KVRLT_DownFaceUp", (0.5, 2.5))
LAUNCH_SPIKE = ("KVRLT_DownFaceDown", (1.0, -8.0))
LAUNCH_WALL = ("KVRLT_BackFar", (6.0, 4.0))
LAUNCH_AWAY = ("KVRLT_BackShort", (3.0, 4.0))
LAUNCH_SPIRAL = ("KVRLT_Spiral", (0.5, 8.0))
THROW_FORWARD = ("KVRLT_DownFaceUp", (3.0, 3.5))
THROW_BEHIND = ("KVRLT_DownFaceUp", (-3.0, 3.5))
THROW_DOWN = ("KVRLT_DownFaceDown", (2.0, -6.0))
THROW_FAR = ("KVRLT_BackFar", (5.0, 5.0))


def strike(Box, Class, Height="KVRHH_Mid", Launch=None, **Extra):
    """One hit: its capsule, hit class, height, optional launch and any further notify properties."""
    return dict(Box=Box, Class=Class, Height=Height, Launch=Launch, Extra=Extra)


def throw(Launch, Grab="KVRGR_Ground", Damage=None):
    Extra = {"Damage": Damage} if Damage else {}
    return dict(Box=GRAB, Class="throw", Height="KVRHH_Mid", Launch=Launch, Extra=Extra, Grab=Grab)


AIR = dict(bOverhead=True)
PULL = dict(DirectionMode="KVRDM_Gravitational", PushFactor=-20.0)

# Per move shape, its hits in order: one per strike pose of a flurry, or one for the whole active window (a
# "Hits" count renews that one box as often over the window; "Linger" keeps it that many keys into the
# recovery). Shapes without hits (the projectile moves, the teleport and the take-offs) are left out.
ATTACKS = {
    "jab": [strike(FIST_L, "light", "KVRHH_High")],
    "straight": [strike(STRAIGHT, "medium", "KVRHH_High")],
    "high_kick": [strike(FOOT_R, "heavy")],
    "palm": [strike(FRONT, "launcher", Launch=LAUNCH_UP)],
    "low_jab": [strike(FIST_L, "light", "KVRHH_Low")],
    "low_strong": [strike(FIST_R, "medium", "KVRHH_Low")],
    "sweep": [strike(SWEEP, "heavy", "KVRHH_Low", LAUNCH_TRIP)],
    "rising_kick": [strike(FRONT, "launcher", Launch=LAUNCH_UP)],
    # Drives the victim back into the wall to bounce off it.
    "ground_slam": [strike(FRONT, "launcher", Launch=LAUNCH_WALL)],
    "overhead": [strike(PALMS, "medium", "KVRHH_High", **AIR)],
    "slide": [strike(FOOT_L, "heavy", "KVRHH_Low")],
    "follow_kick": [strike(HIGH_KICK, "heavy", "KVRHH_High")],
    "finisher": [strike(FRONT, "launcher", Launch=LAUNCH_WALL, Damage=80000)],
    "air_jab": [strike(FIST_L, "light", "KVRHH_High", **AIR)],
    "air_strong": [strike(FIST_R, "medium", "KVRHH_High", **AIR)],
    "air_kick": [strike(FOOT_L, "heavy", "KVRHH_High", **AIR)],
    "air_palm": [strike(PALMS, "launcher", "KVRHH_High", LAUNCH_SPIKE, **AIR)],
    "dive": [strike(DIVE, "heavy", "KVRHH_High", Linger=6, **AIR)],
    "uppercut": [strike(FRONT, "special", Launch=LAUNCH_POP)],
    "uppercut_ex": [strike(FRONT, "ex", Launch=LAUNCH_POP, Hits=3)],
    "wheel": [strike(FOOT_R, "special"), strike(BODY, "special"),
              strike(FOOT_R, "special", Launch=LAUNCH_AWAY)],
    "rush": [strike(FIST_L, "special", PushFactor=30.0)],
    "grab_forward": [throw(THROW_FORWARD)],
    "grab_back": [throw(THROW_BEHIND)],
    "air_grab": [throw(THROW_DOWN, "KVRGR_Air")],
    "spin_grab": [throw(THROW_FAR, Damage=150000)],
    "spiral": [strike(FIST_R, "special"), strike(BODY, "special"),
               strike(FIST_R, "special", Launch=LAUNCH_SPIRAL)],
    "barrier": [strike(BODY, "special", Damage=0, bAntiProjectile=True)],
    "barrage": [strike(FIST_L, "super", "KVRHH_High"), strike(FIST_R, "super", "KVRHH_High"),
                strike(FIST_L, "super", "KVRHH_High"), strike(FIST_R, "super", "KVRHH_High"),
                strike(FOOT_R, "super", Launch=LAUNCH_WALL)],
    "meteor": [strike(BODY, "super", "KVRHH_High", **AIR), strike(PALMS, "super", "KVRHH_High", **AIR),
               strike(FOOT_L, "super", "KVRHH_High", LAUNCH_SPIKE, **AIR)],
    "ring_storm": [strike(PALMS, "super"), strike(BODY, "super"), strike(PALMS, "super"),
                   strike(BODY, "super", Launch=LAUNCH_AWAY)],
    "halo_crash": [strike(FIST_R, "super"), strike(BODY, "super"),
                   strike(FIST_R, "super", Launch=LAUNCH_UP)],
    "ascension": [strike(FIST_L, "ultra"), strike(FIST_R, "ultra"), strike(BODY, "ultra"),
                  strike(BODY, "ultra", Launch=LAUNCH_UP, Freeze=0.4)],
    "event_horizon": [strike(BODY, "ultra", **PULL), strike(BODY, "ultra", **PULL),
                      strike(BODY, "ultra", **PULL), strike(BODY, "ultra", Launch=LAUNCH_UP, Freeze=0.4)],
}
# Attack properties: armour (hits absorbed from the first frame to the end of the active frames), counter
# stances (over the active frames) and, for the flurries that must follow the victim their hits push away, a
# movement window over the active frames.
ATTACK_ARMOUR = {"rush": 1, "barrage": 2, "meteor": 2, "ring_storm": 2, "halo_crash": 2, "ascension": 3,
                 "event_horizon": 3}
# Counter stances over the active frames: the barrier turns every strike back on the striker.
ATTACK_COUNTERS = {"barrier": "KVRCT_Super"}
# Flurries that step after the victim over their active frames: (speed forward, up).
ATTACK_ADVANCE = {"barrage": (2.5, 0.0), "ring_storm": (1.5, 0.0), "ascension": (4.0, 0.0)}
# Each fighter's hits against Kael's: Vesko is slower and hits harder.
ATTACK_POWER = {"Kael": 1.0, "Vesko": 1.15}
# Keys before a throw's end at which the victim is let go (and launched).
THROW_RELEASE_LEAD = 3


def attack_notify(Kind, Name, Start, Length, Properties):
    """A notify window of Length keys from Start keys, its object named Name (unique within the sequence)."""
    Object = {"Class": ATTACK_NOTIFY_CLASSES[Kind], "Name": Name}
    Object.update(Properties)
    return {"NotifyName": Name, "TriggerTime": number(Start / FRAMES_PER_SECOND),
            "Duration": number(Length / FRAMES_PER_SECOND), "NotifyStateClass": Object}


def damage_points(Damage, S):
    """Damage scaled by S's power, in whole hundreds of health points."""
    return int(round(Damage * ATTACK_POWER[S.Name] / 100.0)) * 100


def hit_properties(S, Hit, Share, bLast):
    """The hitbox notify's properties for one hit of S that deals Share of its class's damage."""
    Class = HIT_CLASSES[Hit["Class"]]
    Socket, Radius, HalfHeight, Offset = Hit["Box"]
    Properties = {
        "Radius": Radius, "HalfHeight": HalfHeight, "Location": vector(Offset),
        "Damage": damage_points(Class["Damage"] * Share, S),
        "HitStun": number(Class["HitStun"] * S.Tempo), "BlockStun": number(Class["BlockStun"] * S.Tempo),
        "SelfHitLag": Class["HitLag"], "OpponentHitLag": Class["HitLag"],
        "PushFactor": Class["Push"] if bLast else min(Class["Push"], FLURRY_PUSH),
        "HitHeight": Hit["Height"], "AttackType": Class["Attack"], "LaunchSpeed": [1.5, 3.0],
    }
    if Socket:
        Properties["SocketName"] = Socket
    if Hit["Launch"]:
        Properties["Launch"], Properties["LaunchSpeed"] = Hit["Launch"][0], vector(Hit["Launch"][1])
    if Hit["Class"] == "throw":
        Properties["HitboxType"] = THROW_HITBOX_CLASS
        Properties["GrabSocket"] = GRAB_SOCKET
    Extra = dict(Hit["Extra"])
    Hits = Extra.pop("Hits", None)
    Extra.pop("Linger", None)
    if "Damage" in Extra:
        Extra["Damage"] = damage_points(Extra["Damage"], S)
    Properties.update(Extra)
    if Hits:
        Properties["NumHitboxes"] = Hits
        Properties["Damage"] = int(round(Properties["Damage"] / Hits / 100.0)) * 100
    return Properties


def attack_notifies(S, Shape, Phases):
    """The hitbox windows of a move shape, its attack properties and its advance, as notify events."""
    Startup, Active, Recovery = Phases
    Count = Startup + Active + Recovery
    Hits = ATTACKS.get(Shape, [])
    Events = []
    for Index, Hit in enumerate(Hits):
        bLast = Index == len(Hits) - 1
        Properties = hit_properties(S, Hit, 1.0 / len(Hits), bLast)
        if Hit["Class"] == "throw":
            # The grab box stays over the toss and lets go just before the end.
            Start, Length = Startup, Count - THROW_RELEASE_LEAD - Startup
            Events.append(attack_notify("GrabType", "GrabType", Start, Length, {"GrabType": Hit["Grab"]}))
        else:
            Start = Startup + Active * Index / len(Hits)
            Length = Active / len(Hits) + (Hit["Extra"].get("Linger", 0) if bLast else 0)
        Kind = "MultiHitbox" if "NumHitboxes" in Properties else "Hitbox"
        Events.append(attack_notify(Kind, "Hitbox%d" % (Index + 1), Start, Length, Properties))
    if Shape in ATTACK_ARMOUR:
        Events.append(attack_notify("SuperArmor", "SuperArmor", 0, Startup + Active,
                                    {"ArmoredHits": ATTACK_ARMOUR[Shape]}))
    if Shape in ATTACK_COUNTERS:
        Events.append(attack_notify("Counter", "Counter", Startup, Active, {"Counter": ATTACK_COUNTERS[Shape]}))
    if Shape in ATTACK_ADVANCE:
        Advance = notify("Movement", Startup, Active, Speed=list(ATTACK_ADVANCE[Shape]),
                         bUseXDecelerationAtEnd=True)
        Advance["NotifyName"] = Advance["NotifyStateClass"]["Name"] = "Advance"
        Events.append(Advance)
    return Events


# ---------------------------------------------------------------------------------------------------------
# Combat windows of the move animations: invincibility, the super freeze and throw tech windows.
# ---------------------------------------------------------------------------------------------------------


NOTIFY_CLASSES.update({
    "Invincibility": "/Script/KelvaranMaster.KVRAnimNotify_Invincibility",
    "FreezeOpponent": "/Script/KelvaranMaster.KVRAnimNotify_FreezeOpponent",
    "TechWindow": "/Script/KelvaranMaster.TechWindow",
})
# Reversals: moves entered with a dragon-punch motion, and every super and ultra.
REVERSAL_PATTERNS = ("KVRDP_DragonPunch",)
FREEZING_TYPES = ("KVRMT_Super", "KVRMT_Ultra")


def add_combat_windows(Move, Phases, Events):
    """Reversals are invincible through their start-up; supers and ultras hold the opponent still over their
    start-up; throws open their tech window from the grab's active frames into the recovery. (Launches are
    part of each hit, in ATTACKS.)"""
    Startup, Active, Recovery = Phases
    Type = Move.get("MoveType", "KVRMT_Normal")
    if Move.get("DirPattern") in REVERSAL_PATTERNS or Type in FREEZING_TYPES:
        Events.append(notify("Invincibility", 0, Startup))
    if Type in FREEZING_TYPES:
        Events.append(notify("FreezeOpponent", 0, Startup))
    if Type == "KVRMT_Throw":
        Events.append(notify("TechWindow", Startup, Active + max(1, Recovery // 2)))


# ---------------------------------------------------------------------------------------------------------
# Writing JSON.
# ---------------------------------------------------------------------------------------------------------


def number(Value):
    Rounded = round(Value, DECIMALS)
    return 0.0 if Rounded == 0.0 else Rounded


def vector(V):
    return [number(C) for C in V]


def canonical(Q):
    """Q or -Q, whichever has a non-negative W (the same rotation), rounded."""
    if Q[3] < 0.0 or (Q[3] == 0.0 and next(C for C in Q if C != 0.0) < 0.0):
        Q = tuple(-C for C in Q)
    return tuple(number(C) for C in Q)


def rotation(Q):
    return {Name: C for Name, C in zip(("X", "Y", "Z", "W"), Q) if C != 0.0}


def sample_clip(Count, Loops, Clip):
    """Per frame: root translation, pelvis translation and every bone's local rotation."""
    Keys = []
    for Frame in range(Count + 1):
        P = resolved(Clip(Frame / Count))
        Rotations = {Bone: canonical(P.quat(Bone)) for Bone in BONE_NAMES}
        Keys.append((vector(P.Root), vector(P.Pelvis), Rotations))
    if Loops:
        Keys[-1] = Keys[0]
    return Keys


def constant_or_all(Values):
    return Values[:1] if all(V == Values[0] for V in Values) else Values


def tracks(Keys):
    Result = []
    for Bone in BONE_NAMES:
        Track = {"BoneName": Bone}
        if Bone in ("root", "pelvis"):
            Translations = [list(Key[0] if Bone == "root" else Key[1]) for Key in Keys]
            if Translations != [vector(REF_TRANSLATION[Bone])] * len(Keys):
                Track["PosKeys"] = constant_or_all(Translations)
        Rotations = [Key[2][Bone] for Key in Keys]
        if any(Q != IDENTITY for Q in Rotations):
            Track["RotKeys"] = [rotation(Q) for Q in constant_or_all(Rotations)]
        if len(Track) > 1:
            Result.append(Track)
    return Result


def sequence_json(Count, Loops, RootMotion, Clip):
    Asset = {
        "Class": "/Script/Engine.AnimSequence",
        "Skeleton": SKELETON_PATH,
        "SequenceLength": number(Count / FRAMES_PER_SECOND),
        "NumberOfKeys": Count + 1,
    }
    if RootMotion:
        Asset["bEnableRootMotion"] = True
        Clip = with_root(Clip, (0.0, 0.0, 0.0), RootMotion)
    Asset["Tracks"] = tracks(sample_clip(Count, Loops, Clip))
    return Asset


def blend_space_json(Fighter):
    Axes = [{"DisplayName": Name, "Min": -FLIGHT_AXIS_SPEED, "Max": FLIGHT_AXIS_SPEED, "GridNum": 2}
            for Name in ("Horizontal", "Vertical")]
    Samples = [{"Animation": "%s/Animations/%s/Flight/%s" % (GAME_COMMON, Fighter, Name),
                "SampleValue": [F * FLIGHT_AXIS_SPEED, U * FLIGHT_AXIS_SPEED, 0]}
               for Name, (F, U) in FLIGHT_SAMPLES.items()]
    return {"Class": "/Script/Engine.BlendSpace", "Skeleton": SKELETON_PATH, "BlendParameters": Axes,
            "SampleData": Samples}


def skeleton_json():
    Bones = []
    for Name, Parent, Translation in BONES:
        Bone = {"Name": Name, "Parent": Parent}
        if any(Translation):
            Bone["Translation"] = vector(Translation)
        Bones.append(Bone)
    return {"Class": "/Script/Engine.Skeleton", "Bones": Bones}


def mesh_json():
    Sockets = [{"SocketName": Name, "BoneName": Bone, "RelativeLocation": vector(Location)}
               for Name, Bone, Location in SOCKETS]
    return {"Class": "/Script/Engine.SkeletalMesh", "Skeleton": SKELETON_PATH, "Sockets": Sockets,
            "Bounds": {"Origin": [0, 0, 95], "BoxExtent": [60, 60, 100]}}


KEYWORDS = (("_l", "_r"), ("-l", "-r"), ("l_", "r_"), ("l-", "r-"))


def mirror_table_json():
    return {
        "Class": "/Script/QTVMirrorAnimation.QTVMirrorAnimationMirrorTable",
        "Skeleton": SKELETON_PATH,
        "BoneKeyword": [{"KeywordA": A, "KeywordB": B} for A, B in KEYWORDS],
        "SingleBoneConfig": [{"BoneName": Name, "MirrorAxis": "AxisX"} for Name in SINGLE_BONES],
        "DoubleBoneConfig": [{"BoneAName": A, "BoneBName": B} for A, B in BONE_PAIRS],
        "ComponentRightAxis": "AxisX",
        "LocationMirrorAxis": "AxisX",
        "RotationMirrorAxis": "AxisX",
        "MirrorLocationData": True,
    }


def dump(Asset):
    """Pretty at the top, one line per track (the key lists are long)."""
    Lines = ["{"]
    Items = list(Asset.items())
    for Index, (Key, Value) in enumerate(Items):
        Comma = "," if Index < len(Items) - 1 else ""
        if isinstance(Value, list) and Value and isinstance(Value[0], dict):
            Lines.append("    %s: [" % json.dumps(Key))
            for Item, Entry in enumerate(Value):
                Separator = "," if Item < len(Value) - 1 else ""
                Lines.append("        %s%s" % (json.dumps(Entry, separators=(", ", ": ")), Separator))
            Lines.append("    ]" + Comma)
        else:
            Text = json.dumps(Value, separators=(", ", ": "))
            Lines.append("    %s: %s%s" % (json.dumps(Key), Text, Comma))
    Lines.append("}")
    return "\n".join(Lines) + "\n"


def dump_class(Asset):
    """A class file: pretty at the top and in its defaults, one line per default."""
    Lines = ["{"]
    Items = list(Asset.items())
    for Index, (Key, Value) in enumerate(Items):
        Comma = "," if Index < len(Items) - 1 else ""
        if isinstance(Value, dict) and Value:
            Lines.append("    %s: {" % json.dumps(Key))
            Entries = list(Value.items())
            for Item, (Name, Entry) in enumerate(Entries):
                Separator = "," if Item < len(Entries) - 1 else ""
                Text = json.dumps(Entry, separators=(", ", ": "))
                Lines.append("        %s: %s%s" % (json.dumps(Name), Text, Separator))
            Lines.append("    }" + Comma)
        else:
            Lines.append("    %s: %s%s" % (json.dumps(Key), json.dumps(Value, separators=(", ", ": ")), Comma))
    Lines.append("}")
    return "\n".join(Lines) + "\n"


def write_file(Path, Text):
    os.makedirs(os.path.dirname(Path), exist_ok=True)
    with open(Path, "w", encoding="utf-8") as File:
        File.write(Text)


def write(ContentDir, Relative, Asset):
    write_file(os.path.join(ContentDir, COMMON_DIR, Relative + ".json"), dump(Asset))


def made_slots(Slots, Clips):
    """The slots the demo fighters fill; every slot needs a clip unless it is left empty on purpose, and every
    clip outside the flight samples needs a slot."""
    Made = [Name for Name in Slots if Name not in NOT_MADE]
    Missing = [Name for Name in Made if Name != BLEND_SPACE_SLOT and Name not in Clips]
    Unknown = [Name for Name in Clips if not Name.startswith("Flight/") and Name not in Slots]
    if Missing or Unknown:
        raise SystemExit("slot list %s and clips disagree: no clip for %s; no slot for %s"
                         % (SLOT_LIST, Missing or "none", Unknown or "none"))
    return Made


def write_fighter_class(SourceDir, ContentDir, Relative, Fighter, Made):
    """Rewrites the slot entries of a fighter class from the slot list, after its other defaults."""
    Source = os.path.join(SourceDir, Relative + ".json")
    with open(Source, encoding="utf-8") as File:
        Asset = json.load(File)
    Defaults = Asset.get("Defaults")
    if not isinstance(Defaults, dict):
        raise SystemExit("%s: \"Defaults\" is not an object" % Source)
    Kept = {Key: Value for Key, Value in Defaults.items() if Key not in Made and Key not in NOT_MADE}
    for Name in Made:
        Kept[Name] = "%s/Animations/%s/%s" % (GAME_COMMON, Fighter, Name)
    Asset["Defaults"] = Kept
    write_file(os.path.join(ContentDir, Relative + ".json"), dump_class(Asset))


# ---------------------------------------------------------------------------------------------------------
# Transformed forms: each has a stance and tempo of its own, so every one of its slots gets its own clip
# (the charge, the transformation and its first-time cinematic among them, and the Detransform clip its class
# holds for content), and a move network of its own made from the normal form's: the same moves hitting
# harder at the new tempo, plus a move only the form has. TransitionSequence stays unmade: the return to the
# normal form writes it at run time.
# ---------------------------------------------------------------------------------------------------------

KAEL_TRANSFORMED = Style("KaelTransformed", Drop=9.0, Width=13.0, Front=16.0, Back=-17.0, Lean=9.0, Guard=60.0,
                         Tempo=0.9, Dash=240.0)
VESKO_TRANSFORMED = Style("VeskoTransformed", Drop=18.0, Width=18.0, Front=19.0, Back=-22.0, Lean=14.0,
                          Guard=50.0, Tempo=1.1, Dash=190.0)


def nova(S):
    """A full-body flare: the arms thrown up and out from a low stance."""
    P = burst(S)
    P.arm("l", Raise=120.0, Elbow=15.0, Out=50.0)
    P.arm("r", Raise=120.0, Elbow=15.0, Out=50.0)
    return P


# Per normal fighter: its transformed form's style, class and network (relative to Content, without .json),
# how much harder the form hits than the normal one, how much faster its shots fly, the network's extra tag,
# and the moves only the form has: (node, its move shape, the reroute nodes it is added to).
TRANSFORMED_FORMS = {
    "Kael": dict(
        Style=KAEL_TRANSFORMED, Class="Fighters/Kael/KaelTransformed",
        Network="Fighters/Kael/KaelTransformedMoveNetwork", Power=1.25, ShotSpeed=1.2, Tag="Form.Ascended",
        Moves=[({"Class": "MNNode_Move", "Name": "SolarFlare", "MoveName": "Solar Flare",
                 "AdditionalNotes": "41236 + A, transformed only, launches",
                 "Move": {"MoveType": "KVRMT_Special", "PatternType": "KVRPT_Single",
                          "DirPattern": "KVRDP_HalfCircle", "Direction": "KVRMD_Forward", "Attack": "KVRIA_A"},
                 "ChildrenNodes": ["#SuperCancels"]}, "solar_flare", ["SpecialCancels"])]),
    "Vesko": dict(
        Style=VESKO_TRANSFORMED, Class="Fighters/Vesko/VeskoTransformed",
        Network="Fighters/Vesko/VeskoTransformedMoveNetwork", Power=1.25, ShotSpeed=1.2, Tag="Form.Ascended",
        Moves=[({"Class": "MNNode_Move", "Name": "HaloNova", "MoveName": "Halo Nova",
                 "AdditionalNotes": "236 + A, transformed only, pulls in",
                 "Move": {"MoveType": "KVRMT_Special", "PatternType": "KVRPT_Single",
                          "DirPattern": "KVRDP_QuarterCircle", "Direction": "KVRMD_Forward", "Attack": "KVRIA_A"},
                 "ChildrenNodes": ["#Supers"]}, "halo_nova", ["Specials"])]),
}
# The form's own move shapes and their hits.
TRANSFORMED_SHAPES = {
    "solar_flare": ("stand", "special", [palm, nova], gather, None),
    "halo_nova": ("stand", "special", [wide, nova, wide], gather, None),
}
TRANSFORMED_ATTACKS = {
    "solar_flare": [strike(FRONT, "special"), strike(BODY, "special", Launch=LAUNCH_UP)],
    "halo_nova": [strike(BODY, "special", **PULL), strike(BODY, "special", **PULL),
                  strike(BODY, "special", Launch=LAUNCH_AWAY)],
}
# The clip the transformed form's class holds as its Detransform: the power fading back into the stance.
DETRANSFORM_CLIP = "Detransform"


def detransform_clip(S):
    Stand = stance(S)
    Fade = keyed([
        (0.0, Stand, None),
        (0.3, burst(S), ease_out),
        (0.6, slump(S), ease_in_out),
        (1.0, Stand, ease_in_out)])
    return once(frames(S, 36), Fade)


def register_transformed_forms():
    """Adds each form's move shapes, hits, shape map, power and shots to the tables the moves are written
    from, derived from its normal form's entries."""
    MOVE_SHAPES.update(TRANSFORMED_SHAPES)
    ATTACKS.update(TRANSFORMED_ATTACKS)
    for Fighter, Form in TRANSFORMED_FORMS.items():
        Name = Form["Style"].Name
        Shapes = dict(MOVE_ANIMATIONS[Fighter])
        Shapes.update({Node["Name"]: Shape for Node, Shape, _ in Form["Moves"]})
        MOVE_ANIMATIONS[Name] = Shapes
        ATTACK_POWER[Name] = ATTACK_POWER[Fighter] * Form["Power"]
        Shots = {}
        for Node, Shot in PROJECTILE_SHOTS.get(Fighter, {}).items():
            Faster = dict(Shot, Speed=[number(V * Form["ShotSpeed"]) for V in Shot["Speed"]])
            Faster["Damage"] = int(round(Shot["Damage"] * Form["Power"] / 100.0)) * 100
            Shots[Node] = Faster
        PROJECTILE_SHOTS[Name] = Shots


def transformed_network(ContentDir, Fighter):
    """The form's network: the normal form's (as written into ContentDir) with the form's name and tag, its
    own move animations and its extra moves added to the roots and to their reroute nodes."""
    Form = TRANSFORMED_FORMS[Fighter]
    Name = Form["Style"].Name
    with open(move_network_path(ContentDir, Fighter), encoding="utf-8") as File:
        Network = json.load(File)
    Network["Name"] = Name
    Network.setdefault("GraphTags", {}).setdefault("GameplayTags", []).append(Form["Tag"])
    Nodes = Network["AllNodes"]
    Moves = [Node for Node in Nodes if Node.get("Class") == "MNNode_Move"]
    Reroutes = {Node["Name"]: Node for Node in Nodes if Node.get("Class") != "MNNode_Move"}
    for Node, _, Parents in Form["Moves"]:
        Moves.append(json.loads(json.dumps(Node)))
        Network["RootNodes"].append("#" + Node["Name"])
        for Parent in Parents:
            if Parent not in Reroutes:
                sys.exit("%s: no reroute node %s for %s" % (Name, Parent, Node["Name"]))
            Reroutes[Parent]["ChildrenNodes"].append("#" + Node["Name"])
    for Node in Moves:
        Node.setdefault("Move", {})["Animation"] = move_animation_path(Name, Node["Name"])
    Network["AllNodes"] = Moves + list(Reroutes.values())
    return Network


def dump_network(Network):
    """A move network as the authored ones are kept: one node per line."""
    Lines = ["{"]
    for Key, Value in Network.items():
        if Key == "AllNodes":
            Lines.append('    "AllNodes": [')
            Lines += ["        %s," % json.dumps(Node, separators=(", ", ": ")) for Node in Value]
            Lines[-1] = Lines[-1][:-1]
            Lines.append("    ],")
        elif Key == "RootNodes":
            Names = json.dumps(Value, separators=(", ", ": "))[1:-1]
            Lines.append('    "RootNodes": [')
            Lines += ["        " + Line for Line in textwrap.wrap(Names, 104, break_long_words=False,
                                                                   break_on_hyphens=False)]
            Lines.append("    ],")
        else:
            Lines.append("    %s: %s," % (json.dumps(Key), json.dumps(Value, separators=(", ", ": "))))
    Lines[-1] = Lines[-1].rstrip(",")
    Lines.append("}")
    return "\n".join(Lines) + "\n"


def write_transformed_form(SourceDir, ContentDir, Fighter, Slots):
    """The form's clips, its network and move animations, and its class's slots, network and Detransform."""
    Form = TRANSFORMED_FORMS[Fighter]
    S = Form["Style"]
    Clips = all_clips(S)
    Made = made_slots(Slots, Clips)
    Clips[DETRANSFORM_CLIP] = detransform_clip(S)
    for Name, (Count, Loops, RootMotion, Clip) in Clips.items():
        Asset = sequence_json(Count, Loops, RootMotion, Clip)
        add_burst_notifies(S, Name, Count, Asset)
        write(ContentDir, "Animations/%s/%s" % (S.Name, Name), Asset)
    write(ContentDir, "Animations/%s/%s" % (S.Name, BLEND_SPACE_SLOT), blend_space_json(S.Name))
    write_file(os.path.join(ContentDir, Form["Network"] + ".json"),
               dump_network(transformed_network(ContentDir, Fighter)))
    write_move_animations(ContentDir, ContentDir, S)
    write_fighter_class(SourceDir, ContentDir, Form["Class"], S.Name, Made)
    Path = os.path.join(ContentDir, Form["Class"] + ".json")
    with open(Path, encoding="utf-8") as File:
        Asset = json.load(File)
    Defaults = {}
    for Key, Value in Asset["Defaults"].items():
        if Key == "MoveNetwork":
            Defaults[Key] = "/Game/" + Form["Network"]
            Defaults["Detransform"] = "%s/Animations/%s/%s" % (GAME_COMMON, S.Name, DETRANSFORM_CLIP)
        elif Key != "Detransform":
            Defaults[Key] = Value
    Asset["Defaults"] = Defaults
    write_file(Path, dump_class(Asset))


def transformed_files():
    """The class and network files of the transformed forms, relative to Content."""
    return [Form[Key] + ".json" for Form in TRANSFORMED_FORMS.values() for Key in ("Class", "Network")]


# ---------------------------------------------------------------------------------------------------------
# Bursts: the transformation's release of power is a burst hit around the body, so a transformation started
# under pressure (a defensive one) throws the attacker off and scatters a burst fighter's rings.
# ---------------------------------------------------------------------------------------------------------

# Per transformation slot: the share of the clip over which the burst's box is out. The power flares out at
# once, so a burst answers the hit it breaks out of; the form then gathers it in.
BURST_WINDOWS = {"Transformation": (0.06, 0.3), "Transformation_Cinematic": (0.05, 0.22)}
BURST_BOX = ("TorsoSocket", 95.0, 120.0, (0.0, 0.0, 0.0))
BURST_HIT = {"Damage": 20000, "HitStun": 0.5, "BlockStun": 0.3, "HitLag": 0.1, "Push": 20.0}


def add_burst_notifies(S, Slot, Count, Asset):
    """The burst's hitbox window in a transformation slot's clip; other clips are left alone."""
    Window = BURST_WINDOWS.get(Slot)
    if not Window:
        return
    Start = int(round(Window[0] * Count))
    Length = max(1, int(round(Window[1] * Count)) - Start)
    Socket, Radius, HalfHeight, Offset = BURST_BOX
    Properties = {
        "SocketName": Socket, "Radius": Radius, "HalfHeight": HalfHeight, "Location": vector(Offset),
        "bBurst": True, "bUnblockable": True, "Damage": damage_points(BURST_HIT["Damage"], S),
        "HitStun": BURST_HIT["HitStun"], "BlockStun": BURST_HIT["BlockStun"],
        "SelfHitLag": BURST_HIT["HitLag"], "OpponentHitLag": BURST_HIT["HitLag"],
        "PushFactor": BURST_HIT["Push"], "HitHeight": "KVRHH_Mid", "AttackType": "KVRIA_Special",
        "LaunchSpeed": [1.5, 3.0],
    }
    Asset["Notifies"] = [attack_notify("Hitbox", "Burst", Start, Length, Properties)]


def generate(SourceDir, ContentDir):
    """Writes everything this script makes into ContentDir; fighter classes are read from SourceDir."""
    Slots = slot_names()
    register_transformed_forms()
    write(ContentDir, "Skeleton", skeleton_json())
    write(ContentDir, "Mesh", mesh_json())
    write(ContentDir, "MirrorTable", mirror_table_json())
    AnimationsDir = os.path.join(ContentDir, COMMON_DIR, "Animations")
    shutil.rmtree(AnimationsDir, ignore_errors=True)
    for S in (KAEL, VESKO):
        Clips = all_clips(S)
        Made = made_slots(Slots, Clips)
        for Name, (Count, Loops, RootMotion, Clip) in Clips.items():
            Asset = sequence_json(Count, Loops, RootMotion, Clip)
            add_burst_notifies(S, Name, Count, Asset)
            write(ContentDir, "Animations/%s/%s" % (S.Name, Name), Asset)
        write(ContentDir, "Animations/%s/%s" % (S.Name, BLEND_SPACE_SLOT), blend_space_json(S.Name))
        write_move_animations(SourceDir, ContentDir, S)
        link_move_animations(SourceDir, ContentDir, S.Name)
        for Relative in FIGHTER_CLASSES[S.Name]:
            write_fighter_class(SourceDir, ContentDir, Relative, S.Name, Made)
        write_transformed_form(SourceDir, ContentDir, S.Name, Slots)


def generated_files(Root):
    """The files under Root this script owns, relative to Root."""
    Files = set(os.path.join(Relative + ".json") for Classes in FIGHTER_CLASSES.values()
                for Relative in Classes)
    Files.update(os.path.relpath(move_network_path(Root, Fighter), Root) for Fighter in FIGHTER_CLASSES)
    Files.update(transformed_files())
    Common = os.path.join(Root, COMMON_DIR)
    for Directory, _, Names in os.walk(Common):
        for Name in Names:
            Relative = os.path.relpath(os.path.join(Directory, Name), Root)
            if Name.endswith(".json"):
                Files.add(Relative)
    return Files


def check(ContentDir):
    """0 when the committed content is exactly what the script writes; else names every file that differs."""
    with tempfile.TemporaryDirectory() as Scratch:
        generate(ContentDir, Scratch)
        Expected, Committed = generated_files(Scratch), generated_files(ContentDir)
        Faults = ["%s: not committed" % Name for Name in sorted(Expected - Committed)]
        Faults += ["%s: not written by the script (left over?)" % Name for Name in sorted(Committed - Expected)]
        Faults += ["%s: differs from what the script writes" % Name for Name in sorted(Expected & Committed)
                   if not filecmp.cmp(os.path.join(Scratch, Name), os.path.join(ContentDir, Name), shallow=False)]
    for Fault in Faults:
        print(Fault, file=sys.stderr)
    if Faults:
        print("run python3 Scripts/content/make_demo_animations.py and commit its output", file=sys.stderr)
        return 1
    return 0


def main():
    Parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    Parser.add_argument("--check", action="store_true",
                        help="compare the committed content with what the script writes instead of writing")
    Parser.add_argument("--content", default=os.path.join(REPO, "Content"), help="the content root")
    Arguments = Parser.parse_args()
    if Arguments.check:
        return check(Arguments.content)
    generate(Arguments.content, Arguments.content)
    return 0


if __name__ == "__main__":
    sys.exit(main())
