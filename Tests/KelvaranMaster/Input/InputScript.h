// Scripts of direction changes, presses, releases and time, played into fighter inputs as a controller
// plays them, written in the numpad notation fighting-game players use.
#pragma once

#include <string>

class UKVRFighterInputs;

/**
 * Plays Script into Inputs. Tokens: a numpad digit changes the held direction (6 Right, 2 Down, 3 down-right,
 * 5 neutral; the old direction is DPadState, which is then set); "." is one fixed frame and "*N" N of them;
 * "~S" is one tick of S seconds; "+X" presses and "-X" releases buttons X (letters of L, M, H, S joined, or T
 * for the transform input). Every tick first advances the simulated platform clock by its seconds. Returns
 * the clock reading of the first tick that added to the move buffer, or 0 when none did.
 */
double PlayInputScript(UKVRFighterInputs& Inputs, const std::string& Script);
