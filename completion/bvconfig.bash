# bash completion for bvconfig: commands, actions, options and setting keys.

# The directories that begin with the word typed, one reply each however many
# blanks a name holds; readline quotes them as file names when it puts one in.
_bvconfig_directories() {
    local word=$1
    case $word in
        \'*) word=${word#\'} ;;
        \"*) word=${word#\"} ;;
        *) word=${word//\\/} ;;  # the backslashes that quote blanks
    esac
    compopt -o filenames 2>/dev/null
    mapfile -t COMPREPLY < <(compgen -d -- "$word")
}

_bvconfig() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
    local keys="AC C1 C2 C3 C4 C5 C6 DE F1 F2 F3 F4 F5 F6 F7 F8 F9 MS SY TS TT CL"
    local names="MacroKeys1 MacroKeys2 MacroKeys3 MacroKeys4 MacroKeys5 MacroKeys6 MacroKeys7 MacroKeys8 MacroKeys9 TopicSentence AutoCommandLine MinimumAccessLevel StartupDelay ChatEntranceMessage MaximumTimeLimit Colours1 Colours2 Colours3 Colours4 Colours5 Colours6 TitleFont"
    local words=() i word command="" action="" help=""
    COMPREPLY=()
    # The command and its action, skipping -d DIR wherever it stands.
    # An option's value follows it as a word of its own, or after "=", which bash
    # makes a word of its own too (--dir=x is --dir, =, x).
    for ((i = 1; i < COMP_CWORD; i++)); do
        case ${COMP_WORDS[i]} in
            -d|--dir|--name|--date|--text|--poster|--max-findings|--interval)
                if [[ ${COMP_WORDS[i+1]} == = ]]; then ((i += 2)); else ((i++)); fi ;;
            -*) ;;
            help) if [[ -z $command && -z $help ]]; then help=1;
                  elif [[ -z $command ]]; then command=help;
                  elif [[ -z $action ]]; then action=help; fi ;;
            *) if [[ -z $command ]]; then command=${COMP_WORDS[i]};
               elif [[ -z $action ]]; then action=${COMP_WORDS[i]}; fi ;;
        esac
    done
    local option=$prev
    if [[ $prev == = && $COMP_CWORD -ge 2 ]]; then
        option=${COMP_WORDS[COMP_CWORD-2]}
    elif [[ $cur == = ]]; then
        option=$prev cur=""
    fi
    case $option in
        -d|--dir) _bvconfig_directories "$cur"; return ;;
        --date|--name|--text|--poster|--max-findings|--interval) return ;;
    esac
    if [[ -n $help ]]; then
        # bvconfig help [COMMAND [ACTION]]
        case $command/$action in
            /) words=(config automsg check) ;;
            config/) words=(list get set unset) ;;
            automsg/) words=(list post delete kill watch) ;;
        esac
        COMPREPLY=($(compgen -W "${words[*]}" -- "$cur"))
        return
    fi
    case $command/$action in
        /) words=(config automsg check help -d --dir --only-this-machine --force-local-locks --help -V --version) ;;
        config/) words=(list get set unset --help) ;;
        config/list|automsg/list) words=(--json --help) ;;
        check/) words=(--json --max-findings --help) ;;
        config/get|config/set|config/unset)
            if [[ $cur == -* ]]; then
                words=(--help -d --dir --only-this-machine --force-local-locks)
                [[ $action == get ]] && words=(--stored "${words[@]}")
                [[ $action == get ]] || words=(--create "${words[@]}")
                COMPREPLY=($(compgen -W "${words[*]}" -- "$cur"))
                return
            fi
            # Only the KEY is completed; a value is the sysop's own.
            # The KEY is the first word after the action that is no option.
            local position=0 seen=""
            for ((i = 1; i < COMP_CWORD; i++)); do
                case ${COMP_WORDS[i]} in
                    -d|--dir) if [[ ${COMP_WORDS[i+1]} == = ]]; then ((i += 2)); else ((i++)); fi ;;
                    -*) ;;
                    *) if [[ -n $seen ]]; then ((position++));
                       elif [[ ${COMP_WORDS[i]} == "$action" ]]; then seen=1; fi ;;
                esac
            done
            if [[ -n $seen && $position -eq 0 ]]; then
                # Keys and names in either case, as config takes them; a key
                # keeps the case it is typed in.
                for word in $keys $names; do
                    [[ ${word,,} == "${cur,,}"* ]] || continue
                    if [[ ${#word} -eq 2 && $cur == [a-z]* ]]; then COMPREPLY+=("${word,,}"); else COMPREPLY+=("$word"); fi
                done
            fi
            return ;;
        automsg/) words=(list post delete kill watch --help) ;;
        automsg/post) words=(--name --date --create --help) ;;
        automsg/delete) words=(1 2 3 4 5 6 7 8 9 --text --poster --help) ;;
        automsg/kill) words=(--yes --help) ;;
        automsg/watch) words=(--json --once --interval --help) ;;
    esac
    # The door directory and the sharing rule stand on every command.
    [[ $cur == -* && -n $command ]] && words+=(-d --dir --only-this-machine --force-local-locks)
    COMPREPLY=($(compgen -W "${words[*]}" -- "$cur"))
}
complete -F _bvconfig bvconfig
