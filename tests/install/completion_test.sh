#!/usr/bin/env bash
# The bash completion of quarry-cli, driven as bash drives it: COMP_WORDS,
# COMP_CWORD, COMP_LINE and COMP_POINT set from a typed line, then the
# completion function called and COMPREPLY read.
#   completion_test.sh QUARRY_CLI COMPLETION_SCRIPT
set -uo pipefail
cli=$(realpath "$1")
script=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# The completion calls quarry-cli by the name typed.
mkdir -p "$work/bin" "$work/here"
ln -s "$cli" "$work/bin/quarry-cli"
PATH=$work/bin:$PATH

# shellcheck source=/dev/null
source "$script"

# Splits LINE into words the way bash does for completion: at blanks
# outside quotes, and around runs of "=" and ":" (from COMP_WORDBREAKS).
split_line() {
    local line=$1 word='' quote='' c i
    COMP_WORDS=()
    for ((i = 0; i < ${#line}; i++)); do
        c=${line:i:1}
        if [[ -n $quote ]]; then
            word+=$c
            [[ $c == "$quote" ]] && quote=''
        elif [[ $c == '\' ]]; then
            word+=$c${line:i+1:1}
            ((i++))
        elif [[ $c == [\'\"] ]]; then
            word+=$c
            quote=$c
        elif [[ $c == ' ' ]]; then
            [[ -n $word ]] && COMP_WORDS+=("$word")
            word=''
        elif [[ $c == [=:] ]]; then
            [[ -n $word && $word != *[=:] ]] && COMP_WORDS+=("$word") && word=''
            word+=$c
        else
            [[ $word == [=:]* && -z ${word//[=:]/} ]] && COMP_WORDS+=("$word") && word=''
            word+=$c
        fi
    done
    COMP_WORDS+=("$word")
}

# Completes LINE (the cursor at its end) and checks COMPREPLY, sorted,
# against the words expected.
expect() {
    local line=$1
    shift
    split_line "$line"
    COMP_LINE=$line
    COMP_POINT=${#line}
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _quarry_cli quarry-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    local got want
    got=$(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | sed '/^$/d')
    want=$(printf '%s\n' "$@" | LC_ALL=C sort | sed '/^$/d')
    if [[ $got != "$want" ]]; then
        echo "FAIL: '$line'" >&2
        echo "  expected: $(echo "$want" | paste -sd' ')" >&2
        echo "  got:      $(echo "$got" | paste -sd' ')" >&2
        ((failures++))
    fi
}

# An archive with nested folders, a name with a blank, one with ":" (a word
# break for bash) and one with a backslash (escaped by list; no import takes
# it, so it is patched in as another program could have written it).
cd "$work/here" || exit 1
mkdir -p data/textures/walls data/sounds data/maps out sub
echo a >data/textures/walls/brick.dtx
echo b >data/textures/sky.dtx
echo c >"data/sounds/my door.wav"
echo d >"data/maps/e1:m1.dat"
echo e >data/maps/backXslash.dat
echo f >data/readme.txt
quarry-cli create --start=selected game.rez data || { echo "FAIL: cannot make the archive" >&2; exit 1; }
perl -pi -e 's/backXslash/back\\slash/' game.rez
touch other.REZ notes.txt

# Commands: exactly those of --help.
mapfile -t commands < <(quarry-cli --help | sed -n '/^Subcommands:/,$p' | awk 'NR > 1 && NF { print $1 }')
[[ ${#commands[@]} -ge 10 ]] || { echo "FAIL: no commands in --help" >&2; ((failures++)); }
expect 'quarry-cli ' "${commands[@]}"
expect 'quarry-cli re' rename repack
expect 'quarry-cli -q ex' extract

# Options: those of each command's --help, the global ones, and --version
# before a command.
expect 'quarry-cli --v' --version
for command in "${commands[@]}"; do
    mapfile -t options < <({ quarry-cli --help; quarry-cli "$command" --help; } |
        sed -n '/^Options:/,/^[A-Z]/p' | grep -oE '^ +(-[a-zA-Z],)?--[a-z-]+' | tr ',' '\n' | tr -d ' ' |
        sort -u | sed -E 's/^(--to|--sub-folders|--start|--match)$/\1=/')
    expect "quarry-cli $command -" "${options[@]}"
done
expect 'quarry-cli add game.rez --sub-folders=' always never
expect 'quarry-cli create new.rez --start=s' selected
expect 'quarry-cli create new.rez --start ' new selected
# A pattern is typed, not chosen; the archive comes after it.
expect 'quarry-cli list --match ' 
expect 'quarry-cli list --match x g' game.rez
expect 'quarry-cli list game.rez --match tex' textures/
expect 'quarry-cli rm game.rez --match=textures/w' textures/walls/

# ARCHIVE: archive files and folders, nothing else.
expect 'quarry-cli list ' data game.rez other.REZ out sub
expect 'quarry-cli -q info g' game.rez
expect 'quarry-cli repack game.rez o' other.REZ out
expect 'quarry-cli diff game.rez o' other.REZ out

# Archive paths, one folder level at a time.
expect 'quarry-cli rm game.rez ' readme.txt textures/ sounds/ maps/
expect 'quarry-cli rm game.rez textures/' textures/walls/ textures/sky.dtx
expect 'quarry-cli rm game.rez /tex' /textures/
expect 'quarry-cli extract game.rez out sounds/my\ ' 'sounds/my door.wav'
expect "quarry-cli extract game.rez out 'sounds/my d" 'sounds/my door.wav'
expect 'quarry-cli extract --flat game.rez out textures/walls/ sounds/' 'sounds/my door.wav'
expect 'quarry-cli extract game.rez ' data out sub
expect 'quarry-cli mount game.rez ' data out sub
expect 'quarry-cli mount -f o' other.REZ out
expect 'quarry-cli unmount ' data out sub
expect 'quarry-cli rename game.rez tex' textures/
expect 'quarry-cli rename game.rez textures/sky.dtx '
expect 'quarry-cli rm game.rez maps/e1:' m1.dat
expect 'quarry-cli rm game.rez maps/back\\' 'maps/back\slash.dat'
expect 'quarry-cli rm no-such.rez '
expect 'quarry-cli cat game.rez textures/' textures/walls/ textures/sky.dtx
expect 'quarry-cli extract -O game.rez s' sounds/
# Folders only where a folder is asked for.
expect 'quarry-cli mkdir game.rez textures/' textures/walls/
expect 'quarry-cli add game.rez --to=t' textures/
expect 'quarry-cli add game.rez --to textures/w' textures/walls/

if ((failures > 0)); then
    echo "$failures completion checks failed" >&2
    exit 1
fi
echo "completion checks passed"
