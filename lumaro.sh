#!/usr/bin/env bash
# Lumaro: install what is needed, build, run or test.
#   ./lumaro.sh run     install, build and start LumaroMain
#   ./lumaro.sh test    install, build and run every test
#   ./lumaro.sh build   install and build only
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
BUILD="${LUMARO_BUILD_DIR:-$ROOT/build}"

PACKAGES=(
    build-essential cmake ninja-build pkg-config
    libsqlite3-dev libcrypto++-dev libjsoncpp-dev
    qt6-base-dev qt6-charts-dev qt6-serialport-dev libgl-dev
    libcurl4-openssl-dev libarchive-dev libsodium-dev libcpp-httplib-dev
    libxlsxwriter-dev libfreexl-dev libzip-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-arphic-uming fonts-wqy-zenhei
)

install_packages() {
    local missing=()
    for package in "${PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return
    fi
    echo "Installing: ${missing[*]}"
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        sudo="sudo"
    fi
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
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

case "${1:-}" in
    run)
        install_packages
        build
        if [ -x "$BUILD/bin/LumaroMain" ]; then
            exec "$BUILD/bin/LumaroMain"
        fi
        echo "Built everything; the main program LumaroMain does not exist yet."
        ;;
    test)
        # Every test, then the platform and business-logic tests again under
        # AddressSanitizer and UBSan (LUMARO_SKIP_SANITIZE=1 skips that pass).
        install_packages
        build
        run_tests
        if [ "${LUMARO_SKIP_SANITIZE:-0}" != "1" ]; then
            sanitize
        fi
        ;;
    sanitize)
        install_packages
        sanitize
        ;;
    build)
        install_packages
        build
        ;;
    *)
        echo "usage: $0 run|test|build|sanitize" >&2
        exit 2
        ;;
esac
