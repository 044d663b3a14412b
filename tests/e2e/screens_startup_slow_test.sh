# A start-up that takes long (here a BRIVELLE.CFG of 1 GB, sparse, that takes
# seconds to read) shows itself while it runs: the title sweep, the three bars and
# the configuration being read, cell for cell as the unit test's start-up screen,
# and then the main menu. Before, the screen stayed blank until the main menu.
. "$(dirname "$0")/screens_lib.sh"
e2e_begin screens_startup_slow

mkdir "$E2E_DIR/door"
truncate -s 1G "$E2E_DIR/door/BRIVELLE.CFG"
e2e_start_in_scratch "$E2E_DIR/door" -- "$E2E_BVCONFIG"
screens_check "$SCREENS_GOLDEN/shell_startup.screen"
e2e_wait_for_text "[Q]uit BVC"
e2e_keys q
e2e_expect_end "exit 0"
