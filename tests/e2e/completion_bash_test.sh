# The bash completion in a real interactive bash, as a sysop presses Tab: a door
# directory whose name holds a blank (after -d, --dir and --dir=), -V, a setting
# by its name and get's --stored; the completed line then runs as it stands.
. "$(dirname "$0")/e2e_lib.sh"
e2e_begin completion_bash

mkdir -p "$E2E_DIR/bin" "$E2E_DIR/work/space dir" "$E2E_DIR/work/other"
printf 'MS:900\r\n' >"$E2E_DIR/work/space dir/BRIVELLE.CFG"
ln -s "$E2E_BVCONFIG" "$E2E_DIR/bin/bvconfig"
{
    echo "PS1='e2e\$ '"
    echo "PATH='$E2E_DIR/bin':\$PATH"
    echo ". '$E2E_SOURCE_DIR/completion/bvconfig.bash'"
} >"$E2E_DIR/bashrc"
e2e_start -- bash --noprofile --rcfile "$E2E_DIR/bashrc" -i
e2e_wait_for_text 'e2e$'

# The command line as the last prompt shows it (the pane drops trailing blanks,
# so a completion's blank after a word is not seen).
prompt_reads() {
    [ "$(e2e_tmux capture-pane -p -t e2e | grep '^e2e\$' | tail -n 1)" = "$(printf 'e2e$ %s' "$1" | sed 's/ *$//')" ]
}

# Types TEXT and Tab; the command line must then read WANTED. Ctrl-U clears it.
completes_to() {
    local typed=$1 wanted=$2
    e2e_text "$typed"
    e2e_keys Tab
    local deadline=$((SECONDS + E2E_TIMEOUT))
    until prompt_reads "$wanted"; do
        [ $SECONDS -lt $deadline ] || e2e_fail "'$typed' and Tab did not give '$wanted'"
        sleep 0.05
    done
    e2e_keys C-u
    e2e_wait_until prompt_reads ""
}

completes_to "bvconfig -d sp" 'bvconfig -d space\ dir/'
completes_to "bvconfig --dir sp" 'bvconfig --dir space\ dir/'
completes_to "bvconfig --dir=sp" 'bvconfig --dir=space\ dir/'
completes_to 'bvconfig -d space\ d' 'bvconfig -d space\ dir/'
completes_to "bvconfig -d 'sp" "bvconfig -d 'space dir'/"  # readline closes the quote
completes_to 'bvconfig --dir=space\ dir/ config g' 'bvconfig --dir=space\ dir/ config get '
completes_to 'bvconfig -d space\ dir/ config get maxi' 'bvconfig -d space\ dir/ config get MaximumTimeLimit '
completes_to "bvconfig config get --st" 'bvconfig config get --stored '
completes_to "bvconfig --vers" 'bvconfig --version '

# -V is among what a lone dash offers (Tab twice lists it).
e2e_text "bvconfig -"
e2e_keys Tab Tab
e2e_wait_for_pattern '(^| )-V( |$)'
e2e_keys C-u C-l
e2e_wait_until prompt_reads ""

# The completed line runs: the directory with the blank is the door directory.
e2e_text "bvconfig -d sp"
e2e_keys Tab
e2e_wait_until prompt_reads 'bvconfig -d space\ dir/'
e2e_text " config get MS"
e2e_keys Enter
e2e_wait_for_pattern '^900$'
