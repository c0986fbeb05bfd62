#!/usr/bin/env bash
# The Debian package as lintian judges it: every tag is printed, and the run
# fails on an error or a warning, but for French words taken for English
# misspellings (spelling-error-*).  Without lintian it says so and passes.
#
#   tools/check_package.sh PACKAGE.deb
set -euo pipefail

package=${1:?usage: check_package.sh PACKAGE.deb}
[ -f "$package" ] || { echo "check_package: no $package" >&2; exit 1; }
if ! command -v lintian >/dev/null; then
    echo "check_package: lintian is not installed (apt-get install lintian): $package not checked"
    exit 0
fi

# Exit 1 is tags found, which are judged below; 2 is lintian's own failure.
status=0
output=$(lintian --info --display-info --pedantic "$package" 2>&1) || status=$?
if [ "$status" -gt 1 ]; then
    printf '%s\n' "$output" >&2
    echo "check_package: lintian could not check $package" >&2
    exit 1
fi
tags=$(printf '%s\n' "$output" | grep -E '^[EWIPX]: ' || true)
printf '%s\n' "${tags:-lintian: no tag}"
# The man pages name the version of the package that carries them.
version=$(dpkg-deb --field "$package" Version)
pages=$(mktemp -d "${TMPDIR:-/tmp}/talmedor-package-$$-XXXXXX")
trap 'rm -rf "$pages"' EXIT
dpkg-deb --extract "$package" "$pages"
for page in "$pages"/usr/share/man/man1/*.1.gz; do
    title=$(zcat "$page" | grep -m1 '^\.TH ')
    case "$title" in
        *"\"talmedor $version\""*) ;;
        *) echo "check_package: $(basename "$page") is not of version $version: $title" >&2; exit 1 ;;
    esac
done

refused=$(printf '%s\n' "$tags" | grep -E '^[EW]: ' | grep -vE '^[EW]: [^ ]+ spelling-error-in-' || true)
if [ -n "$refused" ]; then
    echo "check_package: $package has errors or warnings:" >&2
    printf '%s\n' "$refused" >&2
    exit 1
fi
echo "check_package: $package passes lintian"
