#!/usr/bin/env bash
# Lumaro: install what is needed, build, run or test.
#   ./lumaro.sh run     install, build and start LumaroMain
#   ./lumaro.sh test    install, build and run every test
#   ./lumaro.sh build   install and build only
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
BUILD="${LUMARO_BUILD_DIR:-$ROOT/build}"

# What building and running the program needs (ca-certificates: the system's CAs for https hosts).
PACKAGES=(
    build-essential cmake ninja-build pkg-config python3
    libsqlite3-dev libcrypto++-dev libjsoncpp-dev
    qt6-base-dev qt6-charts-dev qt6-serialport-dev libqt6opengl6-dev libgl-dev
    libxkbcommon-dev
    libcurl4-openssl-dev libarchive-dev libsodium-dev libcpp-httplib-dev
    libxlsxwriter-dev libfreexl-dev libzip-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-arphic-uming fonts-wqy-zenhei fonts-liberation fonts-liberation2
    fonts-dejavu-core qt6-translations-l10n
    libx11-dev libxcb1-dev libxi-dev qt6-webengine-dev ca-certificates
)
# What only the tests need: fuzzers, screenshots and keys under a virtual X server, and
# the shop's day driven through the accessibility tree (AT-SPI over D-Bus, XTest, clipboard);
# openssl makes the certificate of the TLS login test.
TEST_PACKAGES=(
    clang libclang-rt-14-dev xvfb xauth openbox x11-utils libxtst-dev poppler-utils rclone
    python3-openpyxl at-spi2-core dbus-daemon dbus-x11 python3-pyatspi python3-xlib xclip
    openssl
)

# Prints the packages of the arguments that dpkg does not list as installed.
missing_packages() {
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            echo "$package"
        fi
    done
}

# Installs what is missing, then checks that every package of the list is there, so a
# machine that had a package installed by hand cannot hide a gap in the list.
install_packages() {
    local missing
    mapfile -t missing < <(missing_packages "$@")
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        local sudo=""
        if [ "$(id -u)" -ne 0 ]; then
            sudo="sudo"
        fi
        $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
        $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
            "${missing[@]}"
    fi
    check_packages "$@"
}

check_packages() {
    local missing
    mapfile -t missing < <(missing_packages "$@")
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Packages still missing after the install step: ${missing[*]}" >&2
        return 1
    fi
}

build() {
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    cmake --build "$BUILD" --parallel "$(nproc)"
}

run_tests() {
    ctest --test-dir "$BUILD" --output-on-failure --parallel "$(nproc)" --timeout 600
}

sanitize() {
    BUILD="${BUILD}-asan"
    build -DLUMARO_SANITIZE=ON -DLUMARO_PLATFORM_BLL_ONLY=ON -DLUMARO_BUILD_BENCH=OFF \
        -DCMAKE_BUILD_TYPE=Debug
    run_tests
}

# Starts the program. Under sudo the packages and the build need root, the program does
# not: it runs as the user who called sudo, on that user's display and session bus, with
# the build's program folder (its data, settings and logs) handed to that user. Only a real
# root login (no SUDO_USER) runs it as root; the program then starts its browser engine
# without the sandbox and logs that.
run_program() {
    local program="$BUILD/bin/LumaroMain"
    local user="${SUDO_USER:-}"
    if [ "$(id -u)" -ne 0 ] || [ -z "$user" ] || [ "$user" = "root" ]; then
        exec "$program"
    fi
    local uid home
    uid="$(id -u "$user")"
    home="$(getent passwd "$user" | cut -d: -f6)"
    chown -R "$user:$(id -g "$user")" "$BUILD/bin"
    local environment=(HOME="$home" USER="$user" LOGNAME="$user" PATH="/usr/local/bin:/usr/bin:/bin"
                       SHELL="$(getent passwd "$user" | cut -d: -f7)")
    local name
    for name in DISPLAY XAUTHORITY DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY LANG LANGUAGE TERM \
                $(compgen -e | grep -E '^(LC_|QT_|LUMARO_)' || true); do
        if [ -n "${!name:-}" ]; then
            environment+=("$name=${!name}")
        fi
    done
    # sudo drops the session's folder and bus; the user's own ones are where logind keeps them.
    if [ -n "${XDG_RUNTIME_DIR:-}" ] && [ "$(stat -c %u "$XDG_RUNTIME_DIR" 2>/dev/null)" = "$uid" ]; then
        environment+=("XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR")
    elif [ -d "/run/user/$uid" ]; then
        environment+=("XDG_RUNTIME_DIR=/run/user/$uid")
    fi
    if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && [ -S "/run/user/$uid/bus" ]; then
        environment+=("DBUS_SESSION_BUS_ADDRESS=unix:path=/run/user/$uid/bus")
    fi
    # Without XAUTHORITY the user's own ~/.Xauthority applies.
    exec runuser -u "$user" -- env -i "${environment[@]}" "$program"
}

case "${1:-}" in
    run)
        install_packages "${PACKAGES[@]}"
        build
        if [ -x "$BUILD/bin/LumaroMain" ]; then
            run_program
        fi
        echo "Built everything; the main program LumaroMain does not exist yet."
        ;;
    test)
        # Every test, then each fuzz target for a bounded time (LUMARO_SKIP_FUZZ=1 skips
        # it), then the platform and business-logic tests again under AddressSanitizer
        # and UBSan (LUMARO_SKIP_SANITIZE=1 skips that pass).
        install_packages "${PACKAGES[@]}" "${TEST_PACKAGES[@]}"
        build
        run_tests
        if [ "${LUMARO_SKIP_FUZZ:-0}" != "1" ]; then
            bash "$ROOT/tools/run_fuzz.sh" "${BUILD}-fuzz"
        fi
        if [ "${LUMARO_SKIP_SANITIZE:-0}" != "1" ]; then
            sanitize
        fi
        ;;
    sanitize)
        install_packages "${PACKAGES[@]}"
        sanitize
        ;;
    build)
        install_packages "${PACKAGES[@]}"
        build
        ;;
    check-packages)
        # check-packages [package...]: names what of the list (or the given ones) is missing.
        shift
        if [ $# -eq 0 ]; then
            set -- "${PACKAGES[@]}" "${TEST_PACKAGES[@]}"
        fi
        check_packages "$@"
        ;;
    *)
        echo "usage: $0 run|test|build|sanitize|check-packages" >&2
        exit 2
        ;;
esac
