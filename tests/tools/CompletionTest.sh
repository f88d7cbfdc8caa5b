#!/usr/bin/env bash
# The bash completion of schedconv, sourced as bash-completion sources it, completing words as
# a user types them, and offering each verb exactly the options its --help lists. Usage:
# CompletionTest.sh SCRIPT TOOL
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
# Zone names come from the command being completed, typed as a path, not on PATH here.
tool=$2
expect "Europe/Berlin" "$tool" next TEXT --tz Europe/Berl
expect "Asia/Kolkata" "$tool" show --tz Asia/Kolk
expect "Every 5 minute(s), Mon, all day, Europe/Berlin" "$tool" show \
    "Every 5 minute(s), Mon, all day, Europe/Berl"
expect "Every 5 minute(s),Mon,all day, Asia/Kathmandu" "$tool" next "Every 5 minute(s),Mon,all day,Asia/Kathm"
expect "" schedconv-not-installed next TEXT --tz Europe/Berl
expect "zones" schedconv zo
expect "Europe/Berlin" "$tool" --tz Europe/Berl
expect "show" schedconv --tz Europe/Berlin sh
expect "Mon Mon-Fri" schedconv make --days Mo
expect "Sat Sat-Sun" schedconv make --every 5 --days Sa
expect "all-day" schedconv make --window al
expect "22:00-06:00" schedconv make --window 22
expect "--rules" schedconv import --r
expect "--until" schedconv next TEXT --un
expect "--texts --tz" schedconv import --t

# Each verb's options are those its --help lists, the options every verb takes aside.
for verb in show make check format next prev active export import zones; do
    listed=$("$tool" "$verb" --help | sed -n '/^Every verb also takes:/q;s/^  \(-[-a-z]*\)\(, \(--[-a-z]*\)\)\{0,1\}\( .*\)\{0,1\}$/\1 \3/p' |
        tr ' ' '\n' | grep . | sort | tr '\n' ' ')
    COMP_WORDS=(schedconv "$verb" -)
    COMP_CWORD=2
    COMP_LINE="schedconv $verb -"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _schedconv schedconv - "$verb"
    offered=$(printf '%s\n' "${COMPREPLY[@]}" | grep -vx -e --tz -e --verbose -e --help -e -h |
        sort | tr '\n' ' ')
    if [[ -z $listed || $listed != "$offered" ]]; then
        echo "$verb: the completion offers '$offered', its --help lists '$listed'" >&2
        failures=$((failures + 1))
    fi
done

# The packaging guide's way from a custom prefix: bash-completion loads the script on demand from
# XDG_DATA_DIRS.
prefix=$(mktemp -d) || exit 1
trap 'rm -rf "$prefix"' EXIT
mkdir -p "$prefix/share/bash-completion/completions"
cp "$1" "$prefix/share/bash-completion/completions/schedconv"
if ! (complete -r schedconv && XDG_DATA_DIRS="$prefix/share" __load_completion schedconv &&
    complete -p schedconv | grep -q _schedconv); then
    echo "bash-completion does not find the script under XDG_DATA_DIRS" >&2
    failures=$((failures + 1))
fi

[[ $(complete -p schedconv) == *"_schedconv"* ]] || {
    echo "no completion registered for schedconv" >&2
    failures=$((failures + 1))
}
exit $((failures != 0))
