# The console opened with -d on a door folder that is not the current one, its
# configuration screen open while a script sets a setting: the console shows the
# folder's settings, and its later S keeps the script's setting beside its own.
. "$(dirname "$0")/e2e_lib.sh"
e2e_begin cli_console_dir

door="$E2E_DIR/door"
mkdir -p "$door"
cp -R "$E2E_SOURCE_DIR/demo/." "$door/"
e2e_start -- "$E2E_BVCONFIG" -d "$door"
e2e_wait_for_text "[Q]uit"
e2e_keys c
e2e_wait_for_text "900 seconds"

"$E2E_BVCONFIG" -d "$door" config set TS "Set by a script" || e2e_fail "config set failed"
grep -q "^TS:Set by a script" "$door/BRIVELLE.CFG" || e2e_fail "the script's setting is not in the file"

# The console changes another setting and saves.
e2e_keys a
e2e_wait_for_text "Minimum Access Level to Post"
e2e_text 25
e2e_keys Enter
e2e_wait_for_text "[S]ave"
e2e_keys s
e2e_wait_for_text "[Q]uit"
grep -q "^AC:25" "$door/BRIVELLE.CFG" || e2e_fail "the console's save did not write AC:25"
grep -q "^TS:Set by a script" "$door/BRIVELLE.CFG" || e2e_fail "the console's save lost the script's setting"
grep -q "^MS:900" "$door/BRIVELLE.CFG" || e2e_fail "the console's save lost MS:900"
e2e_keys q
e2e_expect_end "exit 0"
[ ! -e "$E2E_DIR/work/BRIVELLE.CFG" ] || e2e_fail "the console wrote into the current directory"
