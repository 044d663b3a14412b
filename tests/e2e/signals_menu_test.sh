# Signals at the main menu.
. "$(dirname "$0")/signals_lib.sh"
e2e_begin signals_menu

at_main_menu() { :; }
signals_at at_main_menu
