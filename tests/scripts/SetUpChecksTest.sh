#!/usr/bin/env bash
# The set-up checks of scripts/run.sh and scripts/test.sh (scripts/install-deps.sh), run with
# stand-ins and nothing else on PATH: dpkg-query reports the packages named in STANDIN_MISSING
# as missing, id -u prints STANDIN_UID, locale -a lists de_DE.utf8 unless STANDIN_NO_GERMAN is
# set, and apt-get, locale-gen and cmake only write down how they were called. cmake then fails,
# so each script stops where its build would begin: nothing is built, installed or started, and
# the checks need no root, whoever runs them.
#   bash tests/scripts/SetUpChecksTest.sh SOURCE_DIR
set -uo pipefail
src=${1:?usage: SetUpChecksTest.sh SOURCE_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# PATH for the scripts: the stand-ins, and of the real tools only those the scripts may use.
bash_path=$(command -v bash)
mkdir "$work/bin" "$work/bin-nodpkg"
for tool in grep dirname nproc; do
    ln -s "$(command -v "$tool")" "$work/bin/$tool"
done
ln -s "$bash_path" "$work/bin/bash"
standin() { # NAME BODY: a stand-in in bin/
    printf '#!%s\n%s\n' "$bash_path" "$2" >"$work/bin/$1"
    chmod +x "$work/bin/$1"
}
standin dpkg-query 'p=${!#}
for m in $STANDIN_MISSING; do
    if [ "$m" = "$p" ]; then echo "dpkg-query: no packages found matching $p" >&2; exit 1; fi
done
printf installed'
standin id '[ "$1" = -u ] && echo "$STANDIN_UID"'
standin locale 'printf "C\nC.utf8\nPOSIX\n"; [ -n "${STANDIN_NO_GERMAN:-}" ] || echo de_DE.utf8'
for tool in apt-get locale-gen cmake; do
    standin "$tool" "echo \"$tool \$*\" >>\"\$STANDIN_LOG\"; [ $tool != cmake ]"
done
# The same without dpkg-query: not Debian.
for tool in "$work"/bin/*; do
    [ "${tool##*/}" = dpkg-query ] || ln -s "$tool" "$work/bin-nodpkg/${tool##*/}"
done

failures=0
# CASE "SCRIPT [ARG]" PATHDIR UID MISSING NO_GERMAN EXPECT_RC, then: +TEXT must be in what the
# script printed or in the log of calls, -TEXT in neither, and !TOOL was not called.
check() {
    local name=$1 script=$2 dir=$3 uid=$4 missing=$5 no_german=$6 want_rc=$7
    shift 7
    local log="$work/$name.log" out="$work/$name.out" command
    read -ra command <<<"$script"
    : >"$log"
    env -i PATH="$work/$dir" HOME="$work" STANDIN_LOG="$log" STANDIN_UID="$uid" \
        STANDIN_MISSING="$missing" STANDIN_NO_GERMAN="$no_german" \
        "$bash_path" "$src/scripts/${command[0]}" "${command[@]:1}" >"$out" 2>&1
    local rc=$?
    local all
    all=$(cat "$out" "$log")
    local bad=""
    [ "$rc" -eq "$want_rc" ] || bad+=" exit $rc, not $want_rc;"
    for want in "$@"; do
        case $want in
        +*) grep -qF -- "${want:1}" <<<"$all" || bad+=" lacks '${want:1}';" ;;
        -*) ! grep -qF -- "${want:1}" <<<"$all" || bad+=" has '${want:1}';" ;;
        !*) ! grep -q "^${want:1} " "$log" || bad+=" called ${want:1};" ;;
        esac
    done
    if [ -n "$bad" ]; then
        echo "FAIL $name:$bad"
        sed 's/^/    | /' <<<"$all"
        failures=$((failures + 1))
    else
        echo "ok   $name"
    fi
}

# cmake fails on purpose: a script that reaches it stops with its exit status 1, as does one
# whose check stops it; the log of calls tells which.
test_only="libbenchmark-dev poppler-utils"

# A user, not root, on Debian.
check run-without-test-tools run.sh bin 1000 "$test_only" 1 1 \
    "+cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo" \
    "+-DTRAMVIK_BUILD_TESTS=OFF -DTRAMVIK_BUILD_BENCH=OFF" -missing !apt-get !locale-gen
check test-without-test-tools test.sh bin 1000 "$test_only" 1 1 \
    "+Missing packages: libbenchmark-dev poppler-utils" \
    "+apt-get install -y --no-install-recommends libbenchmark-dev poppler-utils" \
    "+Missing locale: de_DE.UTF-8" "+sudo bash scripts/install-deps.sh --tests" \
    !cmake !apt-get !locale-gen
check run-without-qt run.sh bin 1000 "qt6-base-dev poppler-utils" "" 1 \
    "+Missing packages: qt6-base-dev" "+sudo bash scripts/install-deps.sh\"" \
    -poppler-utils !cmake !apt-get
check test-with-everything test.sh bin 1000 "" "" 1 \
    "+cmake -S . -B build -DTRAMVIK_BUILD_TESTS=ON -DTRAMVIK_BUILD_BENCH=ON" \
    -install-deps.sh !apt-get !locale-gen

# Root installs what is missing itself, and only what the script that called it needs.
check root-test-installs test.sh bin 0 "$test_only" "" 1 \
    "+apt-get update -qq" \
    "+apt-get install -y -qq --no-install-recommends libbenchmark-dev poppler-utils" \
    "+cmake -S . -B build -DTRAMVIK_BUILD_TESTS=ON"
check root-run-leaves-test-tools run.sh bin 0 "$test_only" "" 1 \
    "+cmake -S . -B build" !apt-get

# Not Debian: what is needed is named and the build goes on, for root as for any user.
check run-not-debian run.sh bin-nodpkg 1000 "" 1 1 \
    "+packages can be checked only on Debian" "+qt6-base-dev" "+socat" \
    "+cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRAMVIK_BUILD_TESTS=OFF" \
    -poppler-utils -libbenchmark-dev -de_DE !apt-get
check test-not-debian test.sh bin-nodpkg 0 "" 1 1 \
    "+packages can be checked only on Debian" "+qt6-base-dev" "+poppler-utils" \
    "+libbenchmark-dev" "+locale de_DE.UTF-8" "+cmake -S . -B build -DTRAMVIK_BUILD_TESTS=ON" \
    !apt-get !locale-gen

[ "$failures" -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }
