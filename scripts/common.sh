# Shared by ./run and ./test: install what the build needs when it is missing, then configure and build.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${KVDORIN_BUILD_DIR:-$ROOT/build}"
PACKAGES=(cmake ninja-build g++ qt6-base-dev qt6-base-private-dev qt6-serialport-dev libqt6sql6-sqlite libsqlite3-dev qt6-qpa-plugins qt6-translations-l10n fonts-dejavu-core fonts-liberation fonts-ipafont-gothic poppler-utils)

# install_missing_packages [package...]: the build's packages and those given.
install_missing_packages() {
    local missing=()
    for pkg in "${PACKAGES[@]}" "$@"; do
        dpkg -s "$pkg" >/dev/null 2>&1 || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# KVDORIN_CMAKE_ARGS: further options of a build directory's first configuration.
# KVDORIN_BUILD_TARGETS: the targets to build, all unless given.
configure_and_build() {
    if [ ! -f "$BUILD_DIR/build.ninja" ]; then
        # shellcheck disable=SC2086
        cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${KVDORIN_CMAKE_ARGS:-}
    fi
    # shellcheck disable=SC2086
    cmake --build "$BUILD_DIR" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" ${KVDORIN_BUILD_TARGETS:+--target $KVDORIN_BUILD_TARGETS}
}
