#!/usr/bin/env bash
# Each language's catalog translates every text of the template, none of
# them fuzzy, with the same printf arguments.
#   catalogs_test.sh TEMPLATE.pot PO-FOLDER LANGUAGE...
set -uo pipefail
pot=$1
folder=$2
shift 2
failures=0
for language in "$@"; do
    po=$folder/$language.po
    msgcmp "$po" "$pot" || { echo "FAIL: $language.po lacks texts of the template" >&2; ((failures++)); }
    stats=$(msgfmt --check --statistics -o /dev/null "$po" 2>&1) || { echo "FAIL: $language.po: $stats" >&2; ((failures++)); }
    if grep -qE 'fuzzy|untranslated' <<<"$stats"; then
        echo "FAIL: $language.po: $stats" >&2
        ((failures++))
    fi
done
((failures == 0))
