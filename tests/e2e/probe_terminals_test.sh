# Terminals of fewer means: 8 colours (bright as bold), none, and a locale
# without UTF-8 (ASCII stand-ins for the glyphs).
. "$(dirname "$0")/probe_lib.sh"
e2e_begin terminals

probe_start TERM=screen
probe_check_screen --colours 8
e2e_tmux kill-session -t e2e

# xterm's entry has back colour erase, so ncurses blanks row ends with an erase.
probe_start TERM=xterm
probe_check_screen --colours 8 --erased-any-background
e2e_tmux kill-session -t e2e

# No colours at all: bright as bold, a background as reverse video.
probe_start TERM=vt100
probe_check_screen --colours 0
e2e_tmux kill-session -t e2e

probe_start LC_ALL=C
probe_check_screen --ascii
e2e_screen_has "###|++++++|+++++" || e2e_fail "the shades and box lines have no stand-ins"
e2e_keys q
e2e_expect_end "exit 0"
e2e_check_terminal_restored
e2e_check_screen "$E2E_DIR/final.screen" --ascii --rows 2:1:24
