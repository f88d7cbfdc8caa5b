# bash completion for schedconv: verbs, options, the values of --to and --from where they
# are names, day ranges for --days, windows for --window, zone names for --tz and --zone,
# and a zone name as the last field of a schedule text.

_schedconv_zones() {
    # The names the tool accepts, as the command being completed lists them (words is the
    # completion's own); nothing where it cannot be run.
    local tool=${words[0]:-schedconv}
    tool=${tool/#\~/$HOME}
    command -v "$tool" >/dev/null 2>&1 || return 0
    "$tool" zones 2>/dev/null
}

_schedconv() {
    local cur prev words cword
    _init_completion || return

    local verbs="show make check format next prev active export import zones"
    local common="--tz --verbose --help -h"

    # The verb is the first word after the tool's own options (--tz takes a value).
    local verb="" i
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
            --tz) ((i++)) ;;
            -*) ;;
            *)
                verb=${words[i]}
                break
                ;;
        esac
    done

    if [[ $prev == --tz ]]; then
        COMPREPLY=($(compgen -W "$(_schedconv_zones)" -- "$cur"))
        return
    fi
    if [[ -z $verb ]]; then
        COMPREPLY=($(compgen -W "$verbs --verbose --tz --help -h --version" -- "$cur"))
        return
    fi

    case $prev in
        --zone)
            COMPREPLY=($(compgen -W "$(_schedconv_zones)" -- "$cur"))
            return
            ;;
        --to)
            [[ $verb == export ]] && COMPREPLY=($(compgen -W "cron systemd rrule" -- "$cur"))
            return
            ;;
        --from)
            [[ $verb == import ]] && COMPREPLY=($(compgen -W "cron systemd" -- "$cur"))
            return
            ;;
        --days)
            COMPREPLY=($(compgen -W "Sun Mon Tue Wed Thu Fri Sat Mon-Fri Sat-Sun all-week" -- "$cur"))
            return
            ;;
        --window)
            COMPREPLY=($(compgen -W "all-day 08:00-17:00 09:00-17:00 22:00-06:00" -- "$cur"))
            return
            ;;
        --rules)
            _filedir
            return
            ;;
        -n | --at | --until | --every | --gmt)
            return
            ;;
    esac

    # The options of each verb, as its --help lists them (a test holds the two together).
    local options=""
    case $verb in
        show) options="--at --local --utc --json" ;;
        make) options="--every --days --window --gmt --zone --json" ;;
        check) options="--strict --json" ;;
        format) options="-i --in-place --json" ;;
        next | prev) options="-n --from --until --local --utc --json" ;;
        active) options="--at --local --utc --json" ;;
        export) options="--to --from --local --utc --json" ;;
        import) options="--from --gmt --zone --at --rules --texts --json" ;;
        zones) options="--json" ;;
        *) return ;;
    esac

    if [[ $cur == *,* && $cur != -* ]]; then
        # A schedule text: the zone names that continue its last field.
        local head=${cur%,*} field=${cur##*,} name
        field=${field#"${field%%[! ]*}"}
        local IFS=$'\n'
        for name in $(compgen -W "$(_schedconv_zones)" -- "$field"); do
            COMPREPLY+=("$head, $name")
        done
    elif [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options $common" -- "$cur"))
    elif [[ $verb == check || $verb == format ]]; then
        _filedir
    fi
} &&
    complete -F _schedconv schedconv
