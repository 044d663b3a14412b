#!/bin/sh
# The configure step fails for a source file under src/ that no library builds:
# a copy of the tree with an orphan folder, and with a file of a folder also
# listed by a second library, must both be refused. And the build holds the
# layers: a door file that includes a screen's header, or a screen that
# includes another screen's, does not compile; nor does a door test that
# includes a header of a layer its test program does not link. The door core
# and the commands may link no curses library, however deep.
# Usage: build_check_test.sh SOURCE_DIR
set -eu
source_dir=$1
scratch=$(mktemp -d /tmp/bvconfig-build-check.XXXXXX)
trap 'rm -rf "$scratch"' EXIT

copy_tree() {
    mkdir -p "$scratch/$1"
    (cd "$source_dir" && tar --exclude='./build*' --exclude=./.git -cf - .) | tar -C "$scratch/$1" -xf -
}

expect_refused() {  # NAME WORDS
    if cmake -S "$scratch/$1" -B "$scratch/$1/build" -DBUILD_TESTING=OFF >"$scratch/$1.log" 2>&1; then
        echo "FAIL: $1: the configure step succeeded"
        exit 1
    fi
    if ! grep -q "$2" "$scratch/$1.log"; then
        echo "FAIL: $1: the configure step failed for another reason:"
        cat "$scratch/$1.log"
        exit 1
    fi
}

copy_tree orphan
mkdir -p "$scratch/orphan/src/stray"
printf 'int Stray() { return 1; }\n' >"$scratch/orphan/src/stray/stray.cpp"
expect_refused orphan "src/stray/stray.cpp belongs to no target"

copy_tree twice
printf 'target_sources(bv_toolkit PRIVATE src/shell/frame.cpp)\n' >>"$scratch/twice/CMakeLists.txt"
expect_refused twice "src/shell/frame.cpp belongs to several targets"

copy_tree curses
printf 'target_link_libraries(bv_door PUBLIC bv_terminal)\n' >>"$scratch/curses/CMakeLists.txt"
expect_refused curses "bv_door links bv_terminal"

copy_tree curses_deep
printf 'target_link_libraries(bv_platform PUBLIC ${BV_CURSES_LIBRARIES})\n' >>"$scratch/curses_deep/CMakeLists.txt"
expect_refused curses_deep "bv_cli links .*ncursesw"

# The untouched copy configures: the check itself refuses nothing of ours.
copy_tree clean
cmake -S "$scratch/clean" -B "$scratch/clean/build" -DBUILD_TESTING=OFF >"$scratch/clean.log" 2>&1 ||
    { echo "FAIL: the tree as it is does not configure:"; cat "$scratch/clean.log"; exit 1; }
# One object each, so the probe costs a compile, not a build.
expect_not_compiled() {  # NAME SOURCE OBJECT INCLUDE [TESTING]
    copy_tree "$1"
    sed -i "1i #include \"$4\"" "$scratch/$1/$2"
    cmake -S "$scratch/$1" -B "$scratch/$1/build" -DBUILD_TESTING="${5:-OFF}" >"$scratch/$1.log" 2>&1 ||
        { echo "FAIL: $1: the tree does not configure:"; cat "$scratch/$1.log"; exit 1; }
    objects="$scratch/$1/build"
    [ "${5:-OFF}" = ON ] && objects="$objects/tests"  # a test's object is the tests folder's target
    if make -C "$objects" "$3" >>"$scratch/$1.log" 2>&1; then
        echo "FAIL: $1: $2 compiled with #include \"$4\""
        exit 1
    fi
    grep -q "$4: No such file" "$scratch/$1.log" ||
        { echo "FAIL: $1: the compile failed for another reason:"; cat "$scratch/$1.log"; exit 1; }
}
make -C "$scratch/clean/build" src/door/number_text.o >"$scratch/clean-compile.log" 2>&1 ||
    { echo "FAIL: the tree as it is does not compile src/door/number_text.cpp:"; cat "$scratch/clean-compile.log"; exit 1; }
expect_not_compiled upward src/door/number_text.cpp src/door/number_text.o viewer/text_viewer.h
expect_not_compiled sideways src/config/config_save.cpp src/config/config_save.o automsg/automessage_file.h
expect_not_compiled test_upward tests/door/settings_table_test.cpp door/settings_table_test.o shell/console.h ON
echo "ok"
