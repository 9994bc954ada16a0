#!/usr/bin/env bash
# Checks the Debian 12 packages that building and starting the program need and, with --tests,
# also what only the tests and benchmarks need, with the locale de_DE.UTF-8:
#   bash scripts/install-deps.sh           the program (scripts/run.sh)
#   bash scripts/install-deps.sh --tests   the program, the tests and benchmarks (scripts/test.sh)
# With everything in place it changes nothing, needs no network and works for any user. What is
# missing is installed when run as root; any other user is told what is missing and the commands
# that add it, and the script stops. Without dpkg-query (not Debian) nothing can be checked: the
# script names what is needed and lets the build go on, and CMake names what it cannot find.
# It finds dpkg-query, id, locale, apt-get and locale-gen on PATH only; tests/scripts puts
# stand-ins for them there.
set -euo pipefail

# The names of real packages, not names that another package provides (dpkg knows a package
# only under its own name: qt6-serialport-dev, not libqt6serialport6-dev).
# Building and starting the program; socat joins the demo GPS to COM1 and xvfb-run starts the
# program without a display.
program_packages=(
    cmake g++ make pkg-config
    qt6-base-dev qt6-serialport-dev libgl-dev qt6-translations-l10n
    libsqlite3-dev fonts-dejavu-core
    socat xvfb xauth
)
# Only the tests and benchmarks: GoogleTest, Google Benchmark, xmllint (the GPX schema),
# pdftotext (the printed flight plan) and the German locale.
test_packages=(
    libgtest-dev libgmock-dev libbenchmark-dev
    libxml2-utils poppler-utils locales
)

case "${1:-}" in
"") for_tests=false ;;
--tests) for_tests=true ;;
*)
    echo "usage: bash scripts/install-deps.sh [--tests]" >&2
    exit 2
    ;;
esac
packages=("${program_packages[@]}")
command_line="bash scripts/install-deps.sh"
if [ "$for_tests" = true ]; then
    packages+=("${test_packages[@]}")
    command_line+=" --tests"
fi

if ! command -v dpkg-query >/dev/null 2>&1; then
    {
        echo "install-deps.sh: packages can be checked only on Debian (no dpkg-query here)."
        echo "What is needed, by the names of the Debian 12 packages that hold it:"
        echo "    the program: ${program_packages[*]}"
        if [ "$for_tests" = true ]; then
            echo "    the tests also: ${test_packages[*]}, and the locale de_DE.UTF-8"
        fi
        echo "Going on with the build; CMake names what it cannot find."
    } >&2
    exit 0
fi

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
    [ "$status" = installed ] || missing+=("$p")
done

# The German locale: the tests that check numbers keep their "." under a decimal comma need it.
has_locale() { locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; }
locale_missing=false
if [ "$for_tests" = true ] && ! has_locale; then
    locale_missing=true
fi

if [ ${#missing[@]} -eq 0 ] && [ "$locale_missing" = false ]; then
    exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
    {
        what="the program needs"
        if [ "$for_tests" = true ]; then what="the tests need"; fi
        echo "install-deps.sh: something $what is missing, and only root can add it."
        if [ ${#missing[@]} -gt 0 ]; then
            echo "Missing packages: ${missing[*]}"
            echo "Install them as root (for example with sudo before each command):"
            echo "    apt-get update"
            echo "    apt-get install -y --no-install-recommends ${missing[*]}"
        fi
        if [ "$locale_missing" = true ]; then
            echo "Missing locale: de_DE.UTF-8 (the tests need it)"
            echo "Generate it as root (for example with sudo), once the package locales is there:"
            echo "    sh -c \"echo 'de_DE.UTF-8 UTF-8' >> /etc/locale.gen && locale-gen\""
        fi
        echo "Or run \"sudo $command_line\" once. Then run this command again."
    } >&2
    exit 1
fi

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ "$locale_missing" = true ]; then
    echo "Generating the locale de_DE.UTF-8"
    grep -q '^de_DE\.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null ||
        echo 'de_DE.UTF-8 UTF-8' >>/etc/locale.gen
    locale-gen
fi
