#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what lands where:
# the programs and their version, the desktop entry, MIME type and icons,
# the AppStream metadata, the manual pages and the bash completion, and
# that the programs hold no test code.
#   install_test.sh CMAKE BUILD_FOLDER VERSION WITH_EDITOR(0|1)
set -uo pipefail
cmake=$1
build=$2
version=$3
editor=$4

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
failures=0
fail() {
    echo "FAIL: $*" >&2
    ((failures++))
}

if ! "$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
    cat "$work/install.log" >&2
    echo "FAIL: cmake --install" >&2
    exit 1
fi

# Nothing more and nothing less than the program's own files.
expected=(
    bin/quarry-cli
    share/man/man1/quarry-cli.1.gz
    share/bash-completion/completions/quarry-cli
    share/doc/quarry/copyright
    share/doc/quarry/changelog.gz
)
sizes=(16 22 24 32 48 64 128 256)
if ((editor)); then
    expected+=(
        bin/quarry
        share/man/man1/quarry.1.gz
        share/applications/quarry.desktop
        share/mime/packages/quarry-rez.xml
        share/metainfo/com.velmora.quarry.metainfo.xml
        share/icons/hicolor/scalable/apps/quarry.svg
        share/icons/hicolor/scalable/mimetypes/application-x-rez.svg
    )
    for language in de fr; do
        expected+=("share/locale/$language/LC_MESSAGES/quarry.mo" "share/man/$language/man1/quarry.1.gz")
    done
    for size in "${sizes[@]}"; do
        expected+=("share/icons/hicolor/${size}x${size}/apps/quarry.png"
            "share/icons/hicolor/${size}x${size}/mimetypes/application-x-rez.png")
    done
fi
installed=$(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
wanted=$(printf '%s\n' "${expected[@]}" | LC_ALL=C sort)
if [[ $installed != "$wanted" ]]; then
    fail "the installed files differ from those expected:"
    diff <(echo "$wanted") <(echo "$installed") >&2
fi

# One version everywhere, and no display needed to ask for it.
programs=(quarry-cli)
((editor)) && programs+=(quarry)
for program in "${programs[@]}"; do
    [[ -x $prefix/bin/$program ]] || fail "$program is not executable"
    got=$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/$program" --version)
    [[ $got == "Quarry $version" ]] || fail "$program --version printed '$got'"
    env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/$program" --help >/dev/null || fail "$program --help failed"
done

# The programs carry none of the tests' code: no fault seam, no scripted
# answers to the user's questions, no fixtures.
for program in "${programs[@]}"; do
    symbols=$(nm -C "$prefix/bin/$program" 2>&1) || { fail "nm cannot read $program: $symbols"; continue; }
    leaked=$(grep -m 3 -E 'quarry::fault::|quarry::test::|CScriptedUiServices' <<<"$symbols")
    [[ -z $leaked ]] || fail "$program carries test code: $leaked"
done

# The manual pages: compressed, free of groff warnings, carrying the version,
# and naming every command, option and exit status the program has.
for program in "${programs[@]}"; do
    page=$prefix/share/man/man1/$program.1.gz
    gzip -t "$page" || fail "$program.1.gz is no gzip file"
    text=$(LC_ALL=C.UTF-8 MANWIDTH=100 man --warnings -E UTF-8 -l "$page" 2>"$work/warnings" | col -b)
    [[ -s $work/warnings ]] && fail "groff warnings in $program(1): $(cat "$work/warnings")"
    grep -q "^NAME" <<<"$text" || fail "$program(1) has no NAME section"
    grep -q "Quarry $version" <<<"$text" || fail "$program(1) does not carry version $version"
    for section in SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" LIMITS FILES EXAMPLES "SEE ALSO"; do
        grep -q "^$section" <<<"$text" || fail "$program(1) has no $section section"
    done
    for limit in "255 bytes" "4 bytes" "4 GiB"; do
        grep -q "$limit" <<<"$text" || fail "$program(1) does not state the limit '$limit'"
    done
    help=$("$prefix/bin/$program" --help)
    for option in $(grep -oE '(^|[ ,])--?[a-z][a-z-]*' <<<"$help" | tr -d ' ,' | sort -u); do
        grep -q -- "$option" <<<"$text" || fail "$program(1) does not describe $option"
    done
done
cli_page=$(MANWIDTH=100 man -l "$prefix/share/man/man1/quarry-cli.1.gz" 2>/dev/null | col -b)
commands=$(quarry_help=$("$prefix/bin/quarry-cli" --help) && sed -n '/^Subcommands:/,$p' <<<"$quarry_help" | awk 'NR > 1 && NF { print $1 }')
[[ -n $commands ]] || fail "no commands in quarry-cli --help"
for command in $commands; do
    # Each command has its own entry under COMMANDS, and every option of its --help.
    # Not grep -q: quitting at the first match would fail sed with SIGPIPE under pipefail.
    sed -n '/^COMMANDS/,/^OPTIONS/p' <<<"$cli_page" | grep -E "^ +$command( |$)" >/dev/null ||
        fail "quarry-cli(1) has no entry for $command"
    for option in $("$prefix/bin/quarry-cli" "$command" --help | grep -oE '^ +(-[a-zA-Z],)?--[a-z-]+' | tr ',' '\n' | tr -d ' ' | sort -u); do
        grep -q -- "$option" <<<"$cli_page" || fail "quarry-cli(1) does not describe $command $option"
    done
done
exits=$(sed -n '/^EXIT STATUS/,/^[A-Z]/p' <<<"$cli_page")
for status in 0 1 2 130 143 129; do
    grep -qE "^ +([0-9]+, )*$status(,|$| )" <<<"$exits" || fail "quarry-cli(1) does not explain exit status $status"
done
for fact in ".NAME.quarry-PID-RANDOM" "five seconds" "--quiet"; do
    grep -qF -- "$fact" <<<"$cli_page" || fail "quarry-cli(1) does not mention $fact"
done

# The EXAMPLES of each page do what the page says: every command line of
# them, run in order in a folder with a small archive and the disk files
# they name, exits with 0, or with the status its comment names ("exit
# status N"). A clean environment: no display, no variable of the caller's.
for program in "${programs[@]}"; do
    here=$work/examples-$program
    mkdir -p "$here/textures/walls" "$here/textures/old" "$here/sounds"
    echo stone >"$here/textures/walls/stone.dtx"
    echo rust >"$here/textures/old/rust.dtx"
    echo sky >"$here/textures/sky.dtx"
    echo door >"$here/sounds/door.wav"
    echo brick >"$here/brick.dtx"
    (cd "$here" && "$prefix/bin/quarry-cli" create game.rez textures sounds >/dev/null) ||
        fail "cannot make the archive for the examples of $program(1)"
    # The lines of the .EX blocks, with the escapes groff reads in them undone.
    examples=$(gzip -dc "$prefix/share/man/man1/$program.1.gz" | sed -n '/^\.SH EXAMPLES/,/^\.SH /p' |
        sed -n '/^\.EX/,/^\.EE/{/^\.E[XE]/d;p}' |
        sed -e 's/\\-/-/g' -e 's/\\(dq/"/g' -e "s/\\\\(aq/'/g" -e 's/\\e/\\/g')
    count=0
    while IFS= read -r line; do
        [[ -n $line ]] || continue
        ((count++))
        want=0
        [[ $line =~ \#.*exit\ status\ ([0-9]+) ]] && want=${BASH_REMATCH[1]}
        (cd "$here" && env -i PATH="$prefix/bin:/usr/bin:/bin" HOME="$here" LC_ALL=C.UTF-8 bash -c "$line" </dev/null) \
            >"$work/example.log" 2>&1
        got=$?
        ((got == want)) || fail "$program(1) example '$line' exited with $got, not $want: $(cat "$work/example.log")"
    done <<<"$examples"
    ((count > 0)) || fail "$program(1) has no example command to run"
done

# bash-completion finds the completion where the install put it.
loaded=$(XDG_DATA_DIRS=$prefix/share bash -c '
    source /usr/share/bash-completion/bash_completion
    __load_completion quarry-cli && complete -p quarry-cli' 2>&1)
[[ $loaded == "complete -F _quarry_cli quarry-cli" ]] || fail "bash-completion did not load the completion: $loaded"

if ((editor)); then
    share=$prefix/share
    entry=$share/applications/quarry.desktop
    grep -qx 'Exec=quarry %F' "$entry" || fail "the desktop entry does not start 'quarry %F'"
    grep -qx 'MimeType=application/x-rez;' "$entry" || fail "the desktop entry does not open application/x-rez"
    grep -qx 'Icon=quarry' "$entry" || fail "the desktop entry does not show the quarry icon"
    echo "desktop-file-validate:"
    desktop-file-validate "$entry" || fail "desktop-file-validate"

    mime=$share/mime/packages/quarry-rez.xml
    grep -q 'type="application/x-rez"' "$mime" && grep -q '<comment>Rez Document</comment>' "$mime" &&
        grep -q '<icon name="application-x-rez"/>' "$mime" || fail "the MIME type is not application/x-rez, Rez Document"
    # The database tools read it as the desktop will.
    cp -r "$share/mime" "$work/mime"
    update-mime-database "$work/mime" >"$work/mime.log" 2>&1 || fail "update-mime-database: $(cat "$work/mime.log")"
    [[ -f $work/mime/application/x-rez.xml ]] || fail "update-mime-database made no application/x-rez"

    echo "appstreamcli validate:"
    appstreamcli validate --no-net "$share/metainfo/com.velmora.quarry.metainfo.xml" ||
        fail "appstreamcli validate"
    grep -q "<release version=\"$version\"" "$share/metainfo/com.velmora.quarry.metainfo.xml" ||
        fail "the AppStream release is not $version"

    # Each PNG is a PNG of the size its folder names.
    for size in "${sizes[@]}"; do
        for icon in apps/quarry mimetypes/application-x-rez; do
            png=$share/icons/hicolor/${size}x${size}/$icon.png
            [[ -f $png ]] || continue
            read -r -a header < <(od -An -v -tu1 -N24 "$png" | tr -s ' \n' ' ')
            [[ ${header[*]:0:8} == "137 80 78 71 13 10 26 10" ]] || { fail "$png is no PNG"; continue; }
            width=$(((header[16] << 24) | (header[17] << 16) | (header[18] << 8) | header[19]))
            height=$(((header[20] << 24) | (header[21] << 16) | (header[22] << 8) | header[23]))
            [[ $width == "$size" && $height == "$size" ]] || fail "$png is ${width}x$height"
        done
    done
    for svg in apps/quarry mimetypes/application-x-rez; do
        grep -q '<svg ' "$share/icons/hicolor/scalable/$svg.svg" || fail "$svg.svg is no SVG"
    done
fi

if ((failures > 0)); then
    echo "$failures install checks failed" >&2
    exit 1
fi
echo "install checks passed"
