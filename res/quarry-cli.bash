# Bash completion for quarry-cli: its commands and options, archive files
# for ARCHIVE, disk paths, and the folders and files inside the archive for
# the commands that take archive paths (read with `quarry-cli list`).

# The command names and, per command, the options it takes besides those of
# every command; tests/install/completion_test.sh holds them to --help.
_quarry_cli_commands='list info verify cat diff create add extract mkdir rm cp rename repack mount unmount'
_quarry_cli_options() {
    case $1 in
        list) echo -l --long --json --match= ;;
        create) echo --sub-folders= --start= --keep-existing --jobs ;;
        add) echo --to= --sub-folders= --start= --keep-existing --jobs ;;
        extract) echo -O --to-stdout --flat --strip-components --project --keep-existing --match= --jobs ;;
        rm) echo --all --match= ;;
        mkdir) echo -p --parents ;;
        diff) echo --contents --json ;;
        cat) echo --match= ;;
        mount) echo -f --foreground --write ;;
        repack) echo --jobs ;;
    esac
}

# Sets the variable named $1 to the shell word $2 with its quoting taken
# off, as the command will see it. Nothing is expanded: completion must not
# run what a half-typed word holds. Disk paths keep a leading "~", which
# compgen expands itself.
_quarry_cli_dequote() {
    local word=$2 out='' quote='' c i
    for ((i = 0; i < ${#word}; i++)); do
        c=${word:i:1}
        if [[ $quote == "'" ]]; then
            [[ $c == "'" ]] && quote='' || out+=$c
        elif [[ $c == '\' ]]; then
            ((i++))
            c=${word:i:1}
            # Inside double quotes a backslash only escapes these.
            [[ $quote == '"' && $c != [\"\\\$\`] ]] && out+='\'
            out+=$c
        elif [[ $quote == '"' ]]; then
            [[ $c == '"' ]] && quote='' || out+=$c
        elif [[ $c == [\'\"] ]]; then
            quote=$c
        else
            out+=$c
        fi
    done
    printf -v "$1" %s "$out"
}

# Bash splits words at "=" and ":"; the command line parser does not. Sets
# words and cword to the words as the command will get them.
_quarry_cli_join_words() {
    words=()
    cword=0
    local i w
    for ((i = 0; i < ${#COMP_WORDS[@]}; i++)); do
        w=${COMP_WORDS[i]}
        if ((${#words[@]} > 1)) && [[ $w == [=:]* && -z ${w//[=:]/} || ${COMP_WORDS[i - 1]} == [=:]* && -z ${COMP_WORDS[i - 1]//[=:]/} ]]; then
            words[-1]+=$w
        else
            words+=("$w")
        fi
        ((i == COMP_CWORD)) && cword=$((${#words[@]} - 1))
    done
    # The cursor after a blank: a new, empty word.
    ((COMP_CWORD >= ${#COMP_WORDS[@]})) && words+=('') && cword=$((${#words[@]} - 1))
    return 0
}

# Prints the archive paths one level below what was typed ($3) in archive
# $2, listed by the quarry-cli $1: folders with their trailing "/", and files
# unless $4 is "folders". Names holding a control character are left out;
# they cannot be typed as they are listed.
_quarry_cli_archive_paths() {
    local archive=$2
    [[ $archive == '~/'* && -n ${HOME-} ]] && archive=$HOME${archive:1}
    # Through the environment: awk -v would read backslashes as escapes.
    "$1" list -- "$archive" 2>/dev/null | LC_ALL=C QUARRY_TYPED=$3 QUARRY_ONLY=$4 awk -F '\t' '
        BEGIN {
            typed = ENVIRON["QUARRY_TYPED"]
            only = ENVIRON["QUARRY_ONLY"]
            # A leading "/" names the top folder too; the listing has none.
            if (substr(typed, 1, 1) == "/") { lead = "/"; typed = substr(typed, 2) }
            n = length(typed)
        }
        {
            path = $1
            if (index(path, "\\")) {
                rest = path
                path = ""
                while ((k = index(rest, "\\")) > 0) {
                    c = substr(rest, k + 1, 1)
                    if (c != "\\") next
                    path = path substr(rest, 1, k - 1) "\\"
                    rest = substr(rest, k + 2)
                }
                path = path rest
            }
            if (substr(path, 1, n) != typed) next
            rest = substr(path, n + 1)
            slash = index(rest, "/")
            if (slash) path = typed substr(rest, 1, slash)
            else if (only == "folders") next
            if (!seen[path]++) print lead path
        }'
}

_quarry_cli() {
    local words cword
    _quarry_cli_join_words
    local cur=${words[cword]} typed
    _quarry_cli_dequote typed "$cur"

    # The command, its positional arguments so far, and an option still
    # waiting for its value.
    local command='' pending='' dashdash='' tostdout='' i w
    local -a args=()
    for ((i = 1; i < cword; i++)); do
        w=${words[i]}
        if [[ -n $pending ]]; then
            pending=''
        elif [[ -z $dashdash && $w == -* ]]; then
            case $w in
                --) [[ -n $command ]] && dashdash=1 ;;
                -O | --to-stdout) tostdout=1 ;;
                --to | --sub-folders | --start | --match | --jobs | --strip-components) pending=$w ;;
            esac
        elif [[ -z $command ]]; then
            command=$w
        else
            _quarry_cli_dequote w "$w"
            args+=("$w")
        fi
    done

    # What to offer: words, archive paths, or disk paths.
    local -a found=()
    local option='' value=$typed kind=''
    if [[ -n $pending ]]; then
        option=$pending
    elif [[ -z $dashdash && $typed == --*=* ]]; then
        option=${typed%%=*}
        value=${typed#*=}
    fi
    if [[ -n $option ]]; then
        case $option in
            --sub-folders) found=(always never) ;;
            --start) found=(new selected) ;;
            --to) ((${#args[@]} > 0)) && kind=folders ;;
            # A pattern can start as a path of the archive named before it.
            --match) ((${#args[@]} > 0)) && kind=entries ;;
        esac
    elif [[ -z $dashdash && $typed == -* ]]; then
        if [[ -z $command ]]; then
            found=(-q --quiet --full -h --help --version)
        else
            found=(-q --quiet --full -h --help --version $(_quarry_cli_options "$command"))
        fi
    elif [[ -z $command ]]; then
        found=($_quarry_cli_commands)
    else
        case $command:${#args[@]} in
            unmount:0 | mount:1) kind=folders-on-disk ;;
            *:0) kind=archives ;;
            create:* | add:*) kind=disk ;;
            extract:1) [[ -n $tostdout ]] && kind=entries || kind=folders-on-disk ;;
            extract:* | rm:* | cp:* | rename:1 | cat:*) kind=entries ;;
            mkdir:1) kind=folders ;;
            repack:1 | diff:1) kind=archives ;;
        esac
    fi

    case $kind in
        entries | folders)
            local program
            _quarry_cli_dequote program "$1"
            [[ $program == '~/'* && -n ${HOME-} ]] && program=$HOME${program:1}
            mapfile -t found < <(_quarry_cli_archive_paths "$program" "${args[0]}" "$value" "$kind")
            ;;
        archives)
            mapfile -t found < <(compgen -d -- "$value"; compgen -f -X '!*.[rR][eE][zZ]' -- "$value")
            ;;
        disk) mapfile -t found < <(compgen -f -- "$value") ;;
        folders-on-disk) mapfile -t found < <(compgen -d -- "$value") ;;
        *)
            # Words: only those that start with what was typed.
            local -a all=("${found[@]}")
            found=()
            for w in "${all[@]}"; do
                [[ $w == "$value"* ]] && found+=("$w")
            done
            ;;
    esac

    # Bash replaces only its own last word, the part after a "=" or ":".
    [[ -n $option && -z $pending ]] && found=("${found[@]/#/$option=}")
    local replaced=${COMP_WORDS[COMP_CWORD]-}
    [[ -z ${replaced//[=:]/} ]] && replaced=''
    local before
    _quarry_cli_dequote before "${cur:0:${#cur}-${#replaced}}"
    COMPREPLY=()
    for w in "${found[@]}"; do
        [[ $w == "$before"* ]] && COMPREPLY+=("${w:${#before}}")
    done

    if [[ -n $kind ]]; then
        # Quoted by bash as file names are, and a folder leaves the cursor on it.
        compopt -o filenames 2>/dev/null
        [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == */ ]] && compopt -o nospace 2>/dev/null
    elif [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == *= ]]; then
        compopt -o nospace 2>/dev/null
    fi
    return 0
}
complete -F _quarry_cli quarry-cli
