# A UTF-8 file name in the real terminal: the viewer menu lists café.txt by its
# characters (é is a glyph of code page 437; 日本 is not and shows as ??), and the
# name typed at O, é and all, opens the file.
. "$(dirname "$0")/screens_lib.sh"
e2e_begin screens_unicode_names

mkdir "$E2E_DIR/door"
printf 'Bonjour du caf\x82\r\n' >"$E2E_DIR/door/café.txt"  # code page 437 inside
printf 'x\r\n' >"$E2E_DIR/door/日本.txt"
screens_start "$E2E_DIR/door"

e2e_keys v
e2e_wait_for_text "[O]ther Misc Text/Ascii Files"
e2e_wait_for_text "café    .txt      "
e2e_wait_for_text "??      .txt      "
e2e_keys o
e2e_wait_for_text "ASCII FileName.Ext:"
e2e_text "café.txt"
e2e_wait_for_text "ASCII FileName.Ext: café.txt"
e2e_keys Enter
e2e_wait_for_text "Keyword Search:"
e2e_keys Enter
e2e_wait_for_pattern "^Bonjour du café *\$"
e2e_wait_for_text "[BrivView 1.O]"
e2e_keys r  # ends the closing wait, and is the viewer menu's next choice
e2e_wait_for_text "[Q]uit BVC"
e2e_keys q
e2e_expect_end "exit 0"
