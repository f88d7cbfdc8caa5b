# bash completion for schedconv: the verbs.
_schedconv() {
    local cur="${COMP_WORDS[COMP_CWORD]}"
    if [ "$COMP_CWORD" -eq 1 ]; then
        mapfile -t COMPREPLY < <(compgen -W "show make check next --help --version" -- "$cur")
    fi
}
complete -F _schedconv schedconv
