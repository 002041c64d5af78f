# Shared by ./run and ./test: install what the build needs when it is missing, then configure and build.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${KVDORIN_BUILD_DIR:-$ROOT/build}"
# libice-dev and libsm-dev: the system's end takes the session manager's connection lost
# (src/platform/SystemEnd.cpp); xvfb: the tests of the session's end. clang-tools and jq:
# scripts/check-event-passes reads the sources with clang-query, by the build's compile commands.
# weston and qt6-wayland: the test of the program's starts under a Wayland compositor
# (tests/shell/tst_startunderweston.cpp, whose compositors show their outputs on xvfb).
PACKAGES=(cmake ninja-build g++ qt6-base-dev qt6-base-private-dev qt6-serialport-dev libqt6sql6-sqlite libsqlite3-dev libice-dev libsm-dev qt6-qpa-plugins qt6-translations-l10n fonts-dejavu-core fonts-liberation fonts-ipafont-gothic poppler-utils xvfb clang-tools jq weston qt6-wayland)

# The locale the tests run in (./test; KVDORIN_TEST_ENVIRONMENT in CMakeLists.txt names it too).
TEST_LOCALE=en_US.UTF-8

# install_missing_packages [package...]: the build's packages and those given, and the tests' locale.
install_missing_packages() {
    install_when_missing "${PACKAGES[@]}" locales "$@"
    generate_missing_locale "$TEST_LOCALE" "$(root_command)"
}

# install_when_missing <package>...: installs those of the packages that are missing.
install_when_missing() {
    local missing=() pkg sudo
    sudo="$(root_command)"
    for pkg in "$@"; do
        dpkg -s "$pkg" >/dev/null 2>&1 || missing+=("$pkg")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        $sudo apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}

# What runs a command as root: nothing for root, sudo for another user.
root_command() {
    [ "$(id -u)" -eq 0 ] || echo sudo
}

# generate_missing_locale <locale> <sudo>: generates the locale (en_US.UTF-8) when the machine lacks
# it, as Debian does: named in /etc/locale.gen, then locale-gen.
generate_missing_locale() {
    local name="$1" sudo="$2"
    # `locale -a` writes en_US.UTF-8 as en_US.utf8.
    local listed="${name%%.*}.$(tr -d '-' <<<"${name#*.}" | tr '[:upper:]' '[:lower:]')"
    locale -a 2>/dev/null | grep -qxF "$listed" && return 0
    echo "Generating the locale $name"
    local line="$name ${name#*.}"
    if grep -qE "^#[[:space:]]*$line\$" /etc/locale.gen 2>/dev/null; then
        $sudo sed -i -E "s/^#[[:space:]]*($line)\$/\1/" /etc/locale.gen
    elif ! grep -qxF "$line" /etc/locale.gen 2>/dev/null; then
        echo "$line" | $sudo tee -a /etc/locale.gen >/dev/null
    fi
    $sudo locale-gen
}

# clang_format_version <tree>: the major version of clang-format that the tree's .clang-format is
# written for ("# Written for clang-format N"), printed; nothing when it names none.
clang_format_version() {
    sed -n 's/^# Written for clang-format \([0-9]*\).*/\1/p' "$1/.clang-format"
}

# installed_clang_format <major>: the clang-format of that major version on the PATH, printed
# (clang-format-N, or clang-format when it is that version); fails when there is none.
installed_clang_format() {
    local candidate
    for candidate in "clang-format-$1" clang-format; do
        if command -v "$candidate" >/dev/null && "$candidate" --version | grep -q "version $1\."; then
            echo "$candidate"
            return 0
        fi
    done
    return 1
}

# KVDORIN_CMAKE_ARGS: further options of a build directory's first configuration.
configure_build_folder() {
    if [ ! -f "$BUILD_DIR/build.ninja" ]; then
        # shellcheck disable=SC2086
        cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${KVDORIN_CMAKE_ARGS:-}
    fi
}

# KVDORIN_BUILD_TARGETS: the targets to build, all unless given.
configure_and_build() {
    configure_build_folder
    # shellcheck disable=SC2086
    cmake --build "$BUILD_DIR" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" ${KVDORIN_BUILD_TARGETS:+--target $KVDORIN_BUILD_TARGETS}
}
