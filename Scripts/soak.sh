#!/usr/bin/env bash
# Soak: plays many seeded headless matches in a row with the sanitizer build of kvr-match, over every pairing
# of the demo fighters and their forms, the modes with a CPU side and the CPU levels, and sums them up:
# results, frames, crashes, sanitizer reports and stuck matches. Exits 0 only when nothing went wrong.
#
#   Scripts/soak.sh [--count N] [--jobs J] [--build DIR]
#
# Match number N (from 1) decides everything about the match, so a failed one replays from its number alone:
# the pairing is N mod 15, the level N mod 4, the mode N mod 7 (all combinations within 420 matches, every
# pairing, level and mode within any 15 in a row) and the seed is N.
set -euo pipefail
Self="$(cd "$(dirname "$0")" && pwd)/$(basename "$0")"
cd "$(dirname "$0")/.."

# A match is stuck when no fighter moved, turned, or changed state or animation for this long of play.
StuckSeconds=10
# Wall-clock seconds after which a match counts as hung.
HangSeconds=900
# Training has no result to end it: long enough for the key scripts to play out, and a few seconds more.
TrainingFrames=900

# Player 1 may start in a transformed form; player 2's CPU comes from its fighter's own content, which a
# transformed form does not have (it is swapped in, never chosen), so player 2 starts in a form one picks.
Fighters1=(Kael Vesko VeskoBurst KaelTransformed VeskoTransformed)
Fighters2=(Kael Vesko VeskoBurst)
Levels=(0 0.5 1 mixed)
# The mixed levels: player 1's and player 2's, the stronger side on either.
MixedLevels1=(0 1 0.25 0.75)
MixedLevels2=(1 0 0.75 0.25)
# Weighted: the CPU-against-CPU match four times in seven.
Modes=(cpu-cpu cpu-cpu cpu-cpu cpu-cpu versus-cpu versus-cpu training)

# The kvr-match options that put fighter $2 on side $1 (1 or 2).
fighter_options()
{
    local Side=$1 Name=$2
    case "$Name" in
    VeskoBurst)
        echo "--p$Side /Game/Fighters/Vesko/VeskoBurst.VeskoBurst_C" \
            "--p$Side-transformed /Game/Fighters/Vesko/VeskoTransformed.VeskoTransformed_C"
        ;;
    *Transformed)
        # Starting in the transformed form: it is its own transformed form too.
        local Base=${Name%Transformed}
        echo "--p$Side /Game/Fighters/$Base/$Name.${Name}_C --p$Side-transformed /Game/Fighters/$Base/$Name.${Name}_C"
        ;;
    *) echo "--p$Side $Name" ;;
    esac
}

# The kvr-match options of match $1, on one line.
match_options()
{
    local Number=$1
    local Pairing=$((Number % (${#Fighters1[@]} * ${#Fighters2[@]})))
    local First=${Fighters1[Pairing / ${#Fighters2[@]}]} Second=${Fighters2[Pairing % ${#Fighters2[@]}]}
    local Level=${Levels[Number % ${#Levels[@]}]} Mode=${Modes[Number % ${#Modes[@]}]}
    local Options
    Options="$(fighter_options 1 "$First") $(fighter_options 2 "$Second") --mode $Mode --seed $Number"
    if [ "$Level" = mixed ]; then
        local Mix=$(((Number / ${#Levels[@]}) % ${#MixedLevels1[@]}))
        Options+=" --p1-level ${MixedLevels1[Mix]} --p2-level ${MixedLevels2[Mix]}"
    else
        Options+=" --cpu-level $Level"
    fi
    if [ "$Mode" != cpu-cpu ]; then
        # The human side plays its fighter's key script, then stands.
        case "$First" in
        Kael*) Options+=" --keys Content/KeyScripts/Kael.keys" ;;
        *) Options+=" --keys Content/KeyScripts/Vesko.keys" ;;
        esac
    fi
    if [ "$Mode" = training ]; then
        Options+=" --frames $TrainingFrames"
    fi
    echo "$Options"
}

# Plays match $1 and writes its record to $SoakWork/NUMBER.result:
# NUMBER|MODE|EXIT|RESULT|WINNER|FRAMES|IDLE_FRAMES|IDLE_SECONDS|ASAN|UBSAN|LSAN|OPTIONS
run_one()
{
    local Number=$1
    local Options Out Err Status=0
    Options=$(match_options "$Number")
    Out="$SoakWork/$Number.out"
    Err="$SoakWork/$Number.err"
    # shellcheck disable=SC2086 # the options are words
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        timeout -k 10 "$HangSeconds" "$SoakMatch" $Options >"$Out" 2>"$Err" || Status=$?
    local Outcome Result=none Winner=0 Frames=0 IdleFrames=0 IdleSeconds=0
    Outcome=$(grep -A1 '^Outcome$' "$Out" | sed -n 2p || true)
    case "$Outcome" in
    *" wins by KO "*) Result=ko ;;
    *" wins by time over "*) Result=timeover ;;
    "  draw "*) Result=draw ;;
    "  undecided "*) Result=undecided ;;
    "  no rounds "*) Result=norounds ;;
    esac
    if [[ "$Outcome" =~ ^\ \ player\ ([12])\  ]]; then
        Winner=${BASH_REMATCH[1]}
    fi
    local End Idle
    End=$(grep -m1 '^End (frame ' "$Out" || true)
    if [[ "$End" =~ ^End\ \(frame\ ([0-9]+), ]]; then
        Frames=${BASH_REMATCH[1]}
    fi
    Idle=$(grep -m1 'longest idle stretch: ' "$Out" || true)
    if [[ "$Idle" =~ stretch:\ ([0-9]+)\ frames\ \(([0-9.]+)\ s\) ]]; then
        IdleFrames=${BASH_REMATCH[1]}
        IdleSeconds=${BASH_REMATCH[2]}
    fi
    local Asan Ubsan Lsan
    Asan=$(grep -c 'ERROR: AddressSanitizer' "$Err" || true)
    Ubsan=$(grep -c -E 'runtime error:|ERROR: UndefinedBehaviorSanitizer' "$Err" || true)
    Lsan=$(grep -c 'ERROR: LeakSanitizer' "$Err" || true)
    local Mode
    Mode=$(sed -E 's/.*--mode ([^ ]+).*/\1/' <<<"$Options")
    echo "$Number|$Mode|$Status|$Result|$Winner|$Frames|$IdleFrames|$IdleSeconds|$Asan|$Ubsan|$Lsan|$Options" \
        >"$SoakWork/$Number.result"
    # A clean match keeps only its record.
    if [ "$Status" = 0 ] && [ "$Asan$Ubsan$Lsan" = 000 ] && [ "$Result" != none ] && [ "$Result" != undecided ] &&
        awk -v S="$IdleSeconds" -v L="$StuckSeconds" 'BEGIN { exit !(S < L) }'; then
        rm -f "$Out" "$Err"
    fi
}

if [ "${1:-}" = --run-one ]; then
    run_one "$2"
    exit 0
fi

Count=1000
Jobs=$(nproc)
BuildDir=Build/sanitize
while [ $# -gt 0 ]; do
    case "$1" in
    -n | --count) Count=$2; shift 2 ;;
    -j | --jobs) Jobs=$2; shift 2 ;;
    -b | --build) BuildDir=$2; shift 2 ;;
    -h | --help)
        sed -n '2,10p' "$Self" | sed 's/^# \{0,1\}//'
        exit 0
        ;;
    *)
        echo "soak.sh: unknown option '$1' (--count N, --jobs J, --build DIR)" >&2
        exit 2
        ;;
    esac
done
if ! [[ "$Count" =~ ^[1-9][0-9]*$ && "$Jobs" =~ ^[1-9][0-9]*$ ]]; then
    echo "soak.sh: the count and the jobs are whole numbers from 1" >&2
    exit 2
fi

if [ ! -f "$BuildDir/CMakeCache.txt" ]; then
    cmake -S . -B "$BuildDir" -DCMAKE_BUILD_TYPE=Debug -DKVR_SANITIZE=ON -DKVR_BENCHMARKS=OFF -DKVR_SDL=OFF >/dev/null
fi
cmake --build "$BuildDir" -j"$Jobs" --target kvr-match >/dev/null
export SoakMatch="$BuildDir/Programs/kvr-match/kvr-match"
export SoakWork="$BuildDir/soak"
rm -rf "$SoakWork"
mkdir -p "$SoakWork"

Started=$(date +%s)
seq 1 "$Count" | xargs -P "$Jobs" -I{} "$Self" --run-one {} || true
Elapsed=$(($(date +%s) - Started))

cat "$SoakWork"/*.result | sort -t'|' -k1,1n >"$SoakWork/results.txt"
awk -F'|' -v Count="$Count" -v Jobs="$Jobs" -v Elapsed="$Elapsed" -v Build="$BuildDir" \
    -v Stuck="$StuckSeconds" -v Work="$SoakWork" -v Match="$SoakMatch" '
{
    ++Played
    Modes[$2]++
    Frames += $6
    Results[$4]++
    if ($5 == 1 || $5 == 2) Wins[$5]++
    Bad = ""
    if ($3 != 0) {
        ++Failed
        if ($3 == 124 || $3 == 137) { ++Hung; Bad = Bad " hung" }
        else if ($3 > 128) { ++Signalled; Bad = Bad " signal " ($3 - 128) }
        else { ++Exited; Bad = Bad " exit " $3 }
    }
    if ($9 + $10 + $11 > 0) {
        ++Reported
        Asan += $9; Ubsan += $10; Lsan += $11
        Bad = Bad " sanitizer"
    }
    if ($8 + 0 >= Stuck) { ++Stuck_; Bad = Bad " stuck " $8 " s" }
    if ($8 + 0 > Longest) { Longest = $8 + 0; LongestMatch = $1 }
    if ($4 == "undecided" && $2 != "training") { ++Undecided; Bad = Bad " undecided" }
    if ($4 == "none" && $3 == 0) { ++Unread; Bad = Bad " no outcome" }
    if (Bad != "") Failures[++FailureCount] = sprintf("  #%d%s: %s %s", $1, Bad, Match, $12)
}
END {
    printf "Soak: %d of %d matches played (%s, %d at a time, %d s)\n", Played, Count, Build, Jobs, Elapsed
    printf "  modes        cpu-cpu %d, versus-cpu %d, training %d\n", Modes["cpu-cpu"], Modes["versus-cpu"], Modes["training"]
    printf "  frames       %d\n", Frames
    printf "  results      KO %d, time over %d, draw %d, undecided %d, training (no rounds) %d\n", \
        Results["ko"], Results["timeover"], Results["draw"], Results["undecided"], Results["norounds"]
    printf "  wins         player 1 %d, player 2 %d\n", Wins[1], Wins[2]
    printf "  crashes      %d (non-zero exit %d, signal %d, hung %d)\n", Failed, Exited, Signalled, Hung
    printf "  sanitizers   %d matches with reports (AddressSanitizer %d, UndefinedBehaviorSanitizer %d, LeakSanitizer %d)\n", \
        Reported, Asan, Ubsan, Lsan
    printf "  stuck        %d (no fighter acting for %d s of play; longest idle %.2f s, match %d)\n", \
        Stuck_, Stuck, Longest, LongestMatch
    if (Undecided + Unread > 0)
        printf "  unfinished   %d undecided with rounds to play, %d without an outcome\n", Undecided, Unread
    if (FailureCount > 0) {
        printf "Failed matches (logs in %s/NUMBER.out and .err):\n", Work
        for (Index = 1; Index <= FailureCount && Index <= 20; ++Index) print Failures[Index]
        if (FailureCount > 20) printf "  ... and %d more (%s/results.txt)\n", FailureCount - 20, Work
    }
    Ok = Played == Count && FailureCount == 0
    print Ok ? "Soak passed" : "Soak FAILED"
    exit Ok ? 0 : 1
}' "$SoakWork/results.txt"
