#!/usr/bin/env bash
# The package check of lumaro.sh must name every package of its list that dpkg does not
# list as installed, and pass when all are there. A stand-in dpkg-query on PATH plays the
# machine: it reports as missing the packages named in $ABSENT.
set -uo pipefail
LUMARO_SH="$1"
SCRATCH="$(mktemp -d)"
trap 'rm -rf "$SCRATCH"' EXIT
cat > "$SCRATCH/dpkg-query" <<'SHIM'
#!/usr/bin/env bash
package="${!#}"
for absent in $ABSENT; do
    if [ "$package" = "$absent" ]; then
        echo "dpkg-query: no packages found matching $package" >&2
        exit 1
    fi
done
printf 'install ok installed'
SHIM
chmod +x "$SCRATCH/dpkg-query"

failures=0
check() { # name, absent packages, expected exit (0 or 1), text that must appear
    local name="$1" absent="$2" want="$3" text="$4" out rc
    out="$(ABSENT="$absent" PATH="$SCRATCH:$PATH" bash "$LUMARO_SH" check-packages 2>&1)"
    rc=$?
    [ "$rc" -ne 0 ] && rc=1
    if [ "$rc" != "$want" ] || ! grep -qF -- "$text" <<<"$out"; then
        echo "FAIL $name: exit $rc (want $want), output: $out"
        failures=$((failures + 1))
    else
        echo "ok   $name"
    fi
}
check "all installed" "" 0 ""
check "Qt OpenGL removed" "libqt6opengl6-dev" 1 "libqt6opengl6-dev"
check "XKB removed" "libxkbcommon-dev" 1 "libxkbcommon-dev"
check "test-only package removed" "xvfb" 1 "xvfb"
check "two removed, both named" "libzip-dev clang" 1 "libzip-dev clang"

# Only the missing ones are named.
out="$(ABSENT="libzip-dev" PATH="$SCRATCH:$PATH" bash "$LUMARO_SH" check-packages 2>&1)"
if grep -q "libsqlite3-dev" <<<"$out"; then
    echo "FAIL an installed package was named: $out"
    failures=$((failures + 1))
fi
echo "package check cases failed: $failures"
[ "$failures" -eq 0 ]
