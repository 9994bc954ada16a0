#!/usr/bin/env bash
# Checks the Debian 12 packages that building, testing and running the program need, and the
# locale de_DE.UTF-8 that the tests need. With everything in place it changes nothing, needs no
# network and works for any user. What is missing is installed when run as root; any other user
# is told what is missing and the command that installs it, and the script stops.
set -euo pipefail
# The names of real packages, not names that another package provides (dpkg knows a package
# only under its own name: qt6-serialport-dev, not libqt6serialport6-dev).
packages=(
    cmake g++ make pkg-config
    qt6-base-dev qt6-serialport-dev libgl-dev qt6-translations-l10n
    libsqlite3-dev libgtest-dev libgmock-dev libbenchmark-dev
    socat xvfb xauth fonts-dejavu-core
    libxml2-utils locales poppler-utils
)
missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
    [ "$status" = installed ] || missing+=("$p")
done

# The German locale: the tests that check numbers keep their "." under a decimal comma need it.
has_locale() { locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; }
locale_missing=false
has_locale || locale_missing=true

if [ ${#missing[@]} -eq 0 ] && [ "$locale_missing" = false ]; then
    exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
    {
        echo "install-deps.sh: something the program needs is missing, and only root can add it."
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
        echo "Then run this command again."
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
