#!/usr/bin/env bash
# The bash completion of schedconv, sourced as bash-completion sources it, completing words as
# a user types them. Usage: CompletionTest.sh SCRIPT
set -u
if [[ ! -r /usr/share/bash-completion/bash_completion ]]; then
    echo "bash-completion is not installed" >&2
    exit 1
fi
source /usr/share/bash-completion/bash_completion
source "$1" || exit 1

failures=0
# expect "WANTED" WORD... : completing the last word gives exactly WANTED.
expect() {
    local wanted=$1
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="${COMP_WORDS[*]}"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _schedconv schedconv "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    local got="${COMPREPLY[*]}"
    if [[ $got != "$wanted" ]]; then
        echo "completing '${COMP_LINE}': got '$got', expected '$wanted'" >&2
        failures=$((failures + 1))
    fi
}

expect "export" schedconv ex
expect "active" schedconv --verbose ac
expect "format" schedconv fo
expect "cron systemd rrule" schedconv export --to ""
expect "cron systemd" schedconv import --from ""
expect "--strict" schedconv check --s
expect "--from" schedconv next --f
expect "--in-place" schedconv format --in
expect "Europe/Berlin" schedconv next TEXT --tz Europe/Berl
expect "Asia/Kolkata" schedconv show --tz Asia/Kolk
expect "Every 5 minute(s), Mon, all day, Europe/Berlin" schedconv show \
    "Every 5 minute(s), Mon, all day, Europe/Berl"
expect "Every 5 minute(s),Mon,all day, Asia/Kathmandu" schedconv next "Every 5 minute(s),Mon,all day,Asia/Kathm"
expect "zones" schedconv zo

[[ $(complete -p schedconv) == *"_schedconv"* ]] || {
    echo "no completion registered for schedconv" >&2
    failures=$((failures + 1))
}
exit $((failures != 0))
