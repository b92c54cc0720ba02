#!/usr/bin/env bash
# Frame-exact determinism: plays every match of the table below three times (twice with the normal build's
# kvr-match, the second time on a heap filled with a pattern, and once with the sanitizer build's), and
# compares the checksum of the simulation state on every frame. A mismatch names the match, the first frame
# and the first field whose values differ.
#
#   Scripts/sync.sh [--run PROGRAM]... [--only NAME] [--match NAME ARGS] [--jobs N]
#
# --run PROGRAM   a kvr-match to play with (repeated: one run each; default: the normal build twice and the
#                 sanitizer build once); the first is the one the others are compared with
# --only NAME     plays only the match of the table named NAME
# --match NAME ARGS
#                 plays only this match: NAME for the messages, ARGS the kvr-match options (one word)
# --jobs N        matches played at once (default: the number of processors)
set -euo pipefail
Self="$(cd "$(dirname "$0")" && pwd)/$(basename "$0")"

# The matches: a name, then kvr-match's options. Twenty seeded CPU matches over the fighters, levels and
# stages (the first two played to their result through the rounds and their pauses, the others for their
# first 20 s, which keeps the sanitizer's runs short), and the key scripts with the modes they were written
# for.
MatchTable() {
    cat <<'EOF'
cpu-01 --seed 1 --p1 Kael --p2 Vesko
cpu-02 --seed 2147483647 --p1 Kael --p2 Vesko
cpu-03 --seed 3 --p1 Kael --p2 Kael --frames 1200
cpu-04 --seed 4 --p1 Vesko --p2 Vesko --frames 1200
cpu-05 --seed 5 --p1 Kael --p2 Vesko --cpu-level 0.5 --frames 1200
cpu-06 --seed 6 --p1 Vesko --p2 Kael --cpu-level 0 --frames 1200
cpu-07 --seed 7 --p1 Kael --p2 Vesko --p1-level 1 --p2-level 0.25 --frames 1200
cpu-08 --seed 8 --p1 Vesko --p2 Kael --p1-level 0.75 --p2-level 1 --frames 1200
cpu-09 --seed 9 --p1 Kael --p2 Vesko --stage Training --frames 1200
cpu-10 --seed 10 --p1 Vesko --p2 Kael --stage Training --cpu-level 0.6 --frames 1200
cpu-11 --seed 11 --p1 Kael --p2 Kael --cpu-level 0.3 --frames 1200
cpu-12 --seed 12 --p1 Vesko --p2 Vesko --cpu-level 0.9 --frames 1200
cpu-13 --seed 1234 --p1 Kael --p2 Vesko --frames 1200
cpu-14 --seed 77777 --p1 Vesko --p2 Kael --frames 1200
cpu-15 --seed 31337 --p1 Kael --p2 Vesko --p1-level 0 --p2-level 1 --frames 1200
cpu-16 --seed 424242 --p1 Vesko --p2 Kael --p1-level 0.5 --p2-level 0.5 --frames 1200
cpu-17 --seed 2 --p1 Vesko --p2 Kael --frames 1200
cpu-18 --seed 0 --p1 Vesko --p2 Vesko --stage Training --frames 1200
cpu-19 --seed 99 --p1 Kael --p2 Kael --p1-level 0.2 --p2-level 0.8 --frames 1200
cpu-20 --seed 65536 --p1 Vesko --p2 Kael --cpu-level 0.4 --frames 1200
keys-kael --mode training --p1 Kael --keys Content/KeyScripts/Kael.keys --frames 620
keys-vesko --mode training --p1 Vesko --p2 Kael --keys Content/KeyScripts/Vesko.keys --frames 620
keys-versus --mode versus --p1 Kael --p2 Vesko --keys Content/KeyScripts/Versus.keys --frames 780
keys-training --mode training --stage Training --keys Content/KeyScripts/Training.keys --frames 600
keys-kael-cpu --mode versus-cpu --p1 Kael --p2 Vesko --keys Content/KeyScripts/Kael.keys --frames 900
EOF
}

Runs=()
Only=""
Custom=""
Jobs=$(nproc)
One=""
while [ $# -gt 0 ]; do
    case "$1" in
    --run) Runs+=("$(realpath -m "$2")"); shift 2 ;;
    --only) Only="$2"; shift 2 ;;
    --match) Custom="$2 $3"; shift 3 ;;
    --jobs) Jobs="$2"; shift 2 ;;
    --one) One="$2"; shift 2 ;; # one line of the table, for the parallel workers
    *) echo "sync.sh: unknown option '$1'" >&2; exit 2 ;;
    esac
done
cd "$(dirname "$Self")/.."
if [ ${#Runs[@]} -eq 0 ]; then
    Runs=("$PWD/Build/release/Programs/kvr-match/kvr-match" "$PWD/Build/release/Programs/kvr-match/kvr-match"
          "$PWD/Build/sanitize/Programs/kvr-match/kvr-match")
fi

# Checks one match: NAME ARGS...; prints one line, and fails on a mismatch.
CheckMatch() {
    local Name=$1
    shift
    local Work
    Work=$(mktemp -d)
    trap 'rm -rf "$Work"' RETURN
    # The runs of a match play at once: the sanitizer's is the long one. Every other run fills the heap
    # memory it is given and gives back with a pattern, so a value read before it was written shows.
    local Pids=()
    local Index
    for ((Index = 0; Index < ${#Runs[@]}; ++Index)); do
        MALLOC_PERTURB_=$((Index % 2 ? 165 : 0)) "${Runs[$Index]}" "$@" --checksums >"$Work/account.$Index" \
            2>"$Work/errors.$Index" &
        Pids+=($!)
    done
    local Failed=0
    for ((Index = 0; Index < ${#Runs[@]}; ++Index)); do
        if ! wait "${Pids[$Index]}"; then
            echo "sync: $Name: run $((Index + 1)) (${Runs[$Index]}) failed:" >&2
            tail -n 5 "$Work/errors.$Index" >&2
            Failed=1
        fi
        grep '^checksum ' "$Work/account.$Index" >"$Work/sums.$Index" || true
    done
    if [ "$Failed" -ne 0 ]; then
        return 1
    fi
    local Frames
    Frames=$(wc -l <"$Work/sums.0")
    if [ "$Frames" -eq 0 ]; then
        echo "sync: $Name: run 1 printed no checksums" >&2
        return 1
    fi
    for ((Other = 1; Other < ${#Runs[@]}; ++Other)); do
        if cmp -s "$Work/sums.0" "$Work/sums.$Other"; then
            continue
        fi
        # The first line that differs (or the first missing one) gives the frame.
        local Frame
        Frame=$(awk 'NR == FNR { First[FNR] = $0; Count = FNR; next }
                     First[FNR] != $0 { split(FNR <= Count ? First[FNR] : $0, Words, " "); print Words[2]; Found = 1; exit }
                     END { if (!Found && FNR < Count) { split(First[FNR + 1], Words, " "); print Words[2] } }' \
                    "$Work/sums.0" "$Work/sums.$Other")
        "${Runs[0]}" "$@" --checksum-fields "$Frame" 2>/dev/null | grep '^field ' >"$Work/fields.0" || true
        MALLOC_PERTURB_=$((Other % 2 ? 165 : 0)) "${Runs[$Other]}" "$@" --checksum-fields "$Frame" 2>/dev/null |
            grep '^field ' >"$Work/fields.$Other" || true
        local Field
        Field=$(awk 'NR == FNR { First[FNR] = $0; Count = FNR; next }
                     First[FNR] != $0 { split(First[FNR], A, " "); split($0, B, " ");
                                        Value = First[FNR]; sub(/^field [^ ]+ [^ ]+ /, "", Value);
                                        OtherValue = $0; sub(/^field [^ ]+ [^ ]+ /, "", OtherValue);
                                        if (A[2] == B[2]) print A[2] " (" Value " against " OtherValue ")";
                                        else print A[2] " (the other run has " B[2] " there)";
                                        Found = 1; exit }
                     END { if (!Found) print "none named (the field lists agree)" }' \
                    "$Work/fields.0" "$Work/fields.$Other")
        echo "sync: $Name: run $((Other + 1)) (${Runs[$Other]}) differs from run 1 (${Runs[0]})" \
            "first at frame $Frame, first in field $Field" >&2
        return 1
    done
    echo "sync: $Name: $Frames frames agree in ${#Runs[@]} runs"
}

if [ -n "$One" ]; then
    # shellcheck disable=SC2086 # the table's options are words
    CheckMatch $One
    exit
fi
if [ -n "$Custom" ]; then
    # shellcheck disable=SC2086
    CheckMatch $Custom
    exit
fi
for Program in "${Runs[@]}"; do
    if [ ! -x "$Program" ]; then
        echo "sync: no program $Program (build it first)" >&2
        exit 2
    fi
done
Lines=$(MatchTable)
if [ -n "$Only" ]; then
    Lines=$(grep "^$Only " <<<"$Lines" || true)
    if [ -z "$Lines" ]; then
        echo "sync: no match named '$Only'" >&2
        exit 2
    fi
fi
RunOptions=()
for Program in "${Runs[@]}"; do
    RunOptions+=(--run "$Program")
done
Start=$SECONDS
# Each worker checks one match; xargs fails when any did.
if xargs -P "$Jobs" -d '\n' -I{} "$Self" "${RunOptions[@]}" --one {} <<<"$Lines"; then
    echo "sync: $(wc -l <<<"$Lines") matches agree frame by frame ($((SECONDS - Start)) s)"
else
    echo "sync: the runs disagree (above)" >&2
    exit 1
fi
