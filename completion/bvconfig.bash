# bash completion for bvconfig: commands, actions and setting keys.
_bvconfig() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    COMPREPLY=($(compgen -W "config automsg check --dir --help --version" -- "$cur"))
}
complete -F _bvconfig bvconfig
