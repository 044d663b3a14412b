# bash completion for bvconfig: commands, actions, options and setting keys.
_bvconfig() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
    local keys="AC C1 C2 C3 C4 C5 C6 DE F1 F2 F3 F4 F5 F6 F7 F8 F9 MS SY TS TT CL"
    local words=() i command="" action=""
    # The command and its action, skipping -d DIR wherever it stands.
    for ((i = 1; i < COMP_CWORD; i++)); do
        case ${COMP_WORDS[i]} in
            -d|--dir) ((i++)) ;;
            -*) ;;
            *) if [[ -z $command ]]; then command=${COMP_WORDS[i]};
               elif [[ -z $action ]]; then action=${COMP_WORDS[i]}; fi ;;
        esac
    done
    case $prev in
        -d|--dir) COMPREPLY=($(compgen -d -- "$cur")); return ;;
        --date|--name) return ;;
    esac
    case $command/$action in
        /) words=(config automsg check -d --dir --help --version) ;;
        config/) words=(list get set unset --help) ;;
        config/list|automsg/list|check/) words=(--json --help) ;;
        config/get|config/set|config/unset)
            # Only the KEY is completed; a value is the sysop's own.
            local position=0
            for ((i = 1; i < COMP_CWORD; i++)); do
                [[ ${COMP_WORDS[i]} == "$action" ]] && position=$((COMP_CWORD - i))
            done
            [[ $position -eq 1 ]] && words=($keys) ;;
        automsg/) words=(list post delete kill --help) ;;
        automsg/post) words=(--name --date --help) ;;
        automsg/delete) words=(1 2 3 4 5 6 7 8 9) ;;
        automsg/kill) words=(--yes --help) ;;
    esac
    COMPREPLY=($(compgen -W "${words[*]}" -- "$cur"))
}
complete -F _bvconfig bvconfig
