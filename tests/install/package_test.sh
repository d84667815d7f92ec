#!/usr/bin/env bash
# Makes the Debian package of the build with CPack, somewhere else than the
# build folder, and checks its name, fields and contents, and that lintian
# finds no error in it.
#   package_test.sh CPACK BUILD_FOLDER VERSION
set -uo pipefail
cpack=$1
build=$2
version=$3

command -v lintian >/dev/null || { echo "FAIL: lintian is missing; scripts/setup installs it" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    ((failures++))
}

if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    echo "FAIL: cpack" >&2
    exit 1
fi
deb=$work/quarry_${version}_$(dpkg --print-architecture).deb
[[ -f $deb ]] || { echo "FAIL: no $(basename "$deb"); made: $(ls "$work")" >&2; exit 1; }

[[ $(dpkg-deb -f "$deb" Package) == quarry ]] || fail "the package is not named quarry"
[[ $(dpkg-deb -f "$deb" Version) == "$version" ]] || fail "the package version is not $version"
# The libraries the programs link, as dpkg-shlibdeps names their packages,
# and fuse3 itself, whose fusermount3 mount and unmount run.
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libwxbase3.2 libwxgtk3.2 libfuse3-3; do
    grep -q "$library" <<<"$depends" || fail "Depends lacks $library: $depends"
done
grep -qE '(^|, )fuse3( |,|$)' <<<"$depends" || fail "Depends lacks fuse3: $depends"
contents=$(dpkg-deb -c "$deb" | awk '{ print $NF }')
for file in usr/bin/quarry usr/bin/quarry-cli usr/share/applications/quarry.desktop \
    usr/share/man/man1/quarry-cli.1.gz usr/share/bash-completion/completions/quarry-cli \
    usr/share/doc/quarry/copyright usr/share/doc/quarry/changelog.gz; do
    grep -qx "\./$file" <<<"$contents" || fail "the package lacks /$file"
done

echo "lintian:"
lintian --fail-on error --tag-display-limit 0 "$deb" || fail "lintian reports errors"

if ((failures > 0)); then
    echo "$failures package checks failed" >&2
    exit 1
fi
echo "package checks passed"
