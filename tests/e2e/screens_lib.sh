# Screens of the real program held against the golden screens of the unit tests.
# Source it instead of e2e_lib.sh.
#
#   screens_start DOOR [e2e_start options]   bvconfig in a copy of DOOR, at its main menu
#   screens_check GOLDEN [MASK...] [-- e2e_screen options]
#                      polls until the pane shows GOLDEN; the MASKs name the cells
#                      a real run may draw otherwise, and what they may hold:
#        date          row 1, columns 55-65: today's date (or the start's) in the short form
#        gauge         row 1, columns 72-79: the idle gauge, each block in colour 8,
#                      Colours[1] or Colours[2] (those of the golden's row 2)
#        rules         the middles (columns 4-77) of every frame rule of the golden:
#                      each cell in one of the two speckle colours of that rule
#        text:R:C1-C2  row R, columns C1 to C2: any characters, in the golden's colours
#        title         row 25 as start-up leaves it (the golden's of the main menu): for
#                      golden screens drawn by tests that skipped the start-up
#        cells:R:C1-C2 row R, columns C1 to C2: anything (the test checks them itself)
#        scrolled      not a mask: the pane shows the screen one row higher (the program
#                      has ended and the prompt below it scrolled it), so the masked
#                      cells are looked up one row higher; pass --rows to compare
#   screens_golden_years GOLDEN OUT       GOLDEN with its years 2O25, 2O26 moved to this year
#   screens_golden_row FILE ROW TEXT FOREGROUND BACKGROUND
#                      rewrites row ROW of the golden file FILE (layers padded as by
#                      screens_check_row)
#   screens_check_row ROW TEXT FOREGROUND BACKGROUND [e2e_screen options]
#                      polls until the pane's row ROW shows TEXT in those colours
#                      (digit layers as in the golden files, padded to 80 with blanks)
#   screens_colour_text TEXT LETTERS DIGITS PUNCTUATION OTHER
#                      the foreground layer that ColourText gives TEXT
#   screens_menu_colours TEXT HOT         the foreground layer MenuBar gives TEXT: brackets 7,
#                      the letter inside them HOT, the rest 15
#   screens_repeat TEXT N                 TEXT N times
#   screens_length TEXT                   the number of characters of a UTF-8 TEXT
#   screens_row N      row N of the pane, as text
#   screens_seen_matches ROW text|foreground|background REGEX
#                      row ROW of that layer of the pane (the golden format) matches REGEX
#   screens_settled FILE                  captures into FILE until two captures in a row agree
#   screens_door_bytes the door folder's files and their checksums, for a before and after
#   screens_year_shift years from the golden screens' 2026 to this year
. "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"

SCREENS_GOLDEN="$E2E_SOURCE_DIR/tests/golden"
SCREENS_START_DATE=""

# The short form of a date: three-letter month, day, year, zeros as the letter O.
screens_short_date() { LC_ALL=C date "$@" +%b.%d.%Y | tr 0 O; }

# The long form: full month, the day as a number, the year with zeros as O.
screens_long_date() {
    local year
    year=$(date "$@" +%Y | tr 0 O)
    echo "$(LC_ALL=C date "$@" +%B) $(date "$@" +%-d), $year"
}

screens_year_shift() { echo $(($(date +%Y) - 2026)); }

screens_start() {
    local door=$1
    shift
    SCREENS_START_DATE=$(screens_short_date)
    e2e_start_in_scratch "$door" "$@" -- "$E2E_BVCONFIG"
    e2e_wait_for_text "[Q]uit BVC"
}

screens_repeat() {
    local i out=""
    for ((i = 0; i < $2; i++)); do out+=$1; done
    printf '%s' "$out"
}

screens_length() (
    LC_ALL=C.UTF-8
    echo ${#1}
)

screens_row() { e2e_tmux capture-pane -p -t e2e | sed -n "${1}p"; }

screens_seen_matches() {
    local row=$1 layer=$2 regex=$3 offset
    case $layer in text) offset=0 ;; foreground) offset=26 ;; background) offset=52 ;; esac
    e2e_capture "$E2E_DIR/seen-capture.txt"
    "$E2E_SCREEN" decode "$E2E_DIR/seen-capture.txt" | sed -n "$((offset + row))p" | grep -qE -- "$regex"
}

screens_settled() {
    local file=$1 deadline=$((SECONDS + E2E_TIMEOUT))
    e2e_capture "$file"
    for (( ; ; )); do
        sleep 0.1
        e2e_capture "$file.next"
        cmp -s "$file" "$file.next" && return 0
        mv "$file.next" "$file"
        [ $SECONDS -lt $deadline ] || e2e_fail "the screen does not settle"
    done
}

screens_door_bytes() { (cd "$E2E_DIR/work" && find . -type f -print0 | sort -z | xargs -0 -r sha256sum); }

# GOLDEN with the years of its listing (2O25, 2O26) taken to last year and this year,
# so that posts of the fixtures keep their place when the test runs in another year.
screens_golden_years() {
    local golden=$1 out=$2 shift last this
    shift=$(screens_year_shift)
    last=$(echo $((2025 + shift)) | tr 0 O)
    this=$(echo $((2026 + shift)) | tr 0 O)
    awk -v last="$last" -v this="$this" '
        /^-- foreground$/ { layers = 1 }
        !layers && NR > 1 { gsub(/2O25/, "\001"); gsub(/2O26/, this); gsub(/\001/, last) }
        { print }' "$golden" >"$out"
}

screens_golden_row() {
    local file=$1 row=$2 text foreground background
    text=$(screens_pad "$3" " ")
    foreground=$(screens_pad "$4" 7)
    background=$(screens_pad "$5" 0)
    # Through the environment: awk -v would take backslashes as escapes.
    ROW_TEXT=$text ROW_FG=$foreground ROW_BG=$background awk -v row="$row" '
        NR == row { print ENVIRON["ROW_TEXT"]; next }
        NR == row + 26 { print ENVIRON["ROW_FG"]; next }
        NR == row + 52 { print ENVIRON["ROW_BG"]; next }
        { print }' "$file" >"$file.new" && mv "$file.new" "$file"
}

# Builds the screen to expect: GOLDEN, with the masked cells taken from SEEN (the
# capture in the golden format) where SEEN holds what they may hold.
screens_expected() (
    LC_ALL=C.UTF-8
    local golden=$1 seen=$2 out=$3
    shift 3
    local -a gt gf gb st sf sb lines
    mapfile -t lines <"$golden"
    local part=0 line
    for line in "${lines[@]}"; do
        case $line in
            "-- foreground") part=1 ;;
            "-- background") part=2 ;;
            "-- cursor") part=3 ;;
            *) case $part in 0) gt+=("$line") ;; 1) gf+=("$line") ;; 2) gb+=("$line") ;; esac ;;
        esac
    done
    mapfile -t lines <"$seen"
    part=0
    for line in "${lines[@]}"; do
        case $line in
            "-- foreground") part=1 ;;
            "-- background") part=2 ;;
            *) case $part in 0) st+=("$line") ;; 1) sf+=("$line") ;; 2) sb+=("$line") ;; esac ;;
        esac
    done
    # put LAYER ROW COLUMN TEXT: overwrites cells of a layer (rows and columns from 1)
    put() {
        local -n layer=$1
        local row=$(($2 - 1)) column=$3 text=$4
        local old=${layer[$row]}
        layer[$row]=${old:0:column-1}$text${old:column-1+${#text}}
    }
    # allow ROW FIRST LAST ALLOWED: the seen foreground where it is one of ALLOWED
    allow() {
        local row=$(($1 - 1)) first=$2 last=$3 allowed=$4 column seen_colour
        for ((column = first; column <= last; column++)); do
            seen_colour=${sf[$row]:column-1:1}
            [ -n "$seen_colour" ] && [[ $allowed == *"$seen_colour"* ]] && put gf $((row + 1)) "$column" "$seen_colour"
        done
    }
    local mask row first last rule_row middle colours
    for mask in "$@"; do
        case $mask in
            date)
                local now
                now=$(screens_short_date)
                if [ "${st[0]:54:11}" = "$SCREENS_START_DATE" ]; then now=$SCREENS_START_DATE; fi
                put gt 1 55 "$now"
                ;;
            gauge)
                allow 1 72 79 "8${gf[1]:0:1}${gf[1]:1:1}"
                ;;
            rules)
                for ((rule_row = 0; rule_row < ${#gt[@]}; rule_row++)); do
                    [ "${gt[$rule_row]}" = "$(printf '─%.0s' {1..80})" ] || continue
                    middle=${gf[$rule_row]:3:74}
                    colours=$(printf '%s' "$middle" | fold -w1 | sort -u | tr -d '\n')
                    [ ${#colours} = 2 ] || continue  # a solid middle has nothing random
                    allow $((rule_row + 1)) 4 77 "$colours"
                done
                ;;
            text:*)
                IFS=':-' read -r _ row first last <<<"$mask"
                put gt "$row" "$first" "${st[row-1]:first-1:last-first+1}"
                ;;
            title)
                local title=$SCREENS_GOLDEN/shell_main_menu.screen
                gt[24]=$(sed -n 25p "$title")
                gf[24]=$(sed -n 51p "$title")
                gb[24]=$(sed -n 77p "$title")
                ;;
            cells:*)
                IFS=':-' read -r _ row first last <<<"$mask"
                put gt "$row" "$first" "${st[row-1]:first-1:last-first+1}"
                put gf "$row" "$first" "${sf[row-1]:first-1:last-first+1}"
                put gb "$row" "$first" "${sb[row-1]:first-1:last-first+1}"
                ;;
            *) echo "screens_expected: unknown mask $mask" >&2; exit 2 ;;
        esac
    done
    {
        printf '%s\n' "${gt[@]}"
        echo "-- foreground"
        printf '%s\n' "${gf[@]}"
        echo "-- background"
        printf '%s\n' "${gb[@]}"
    } >"$out"
)

screens_check() {
    local golden=$1
    shift
    local -a masks=() options=() decoding=()
    while [ $# -gt 0 ]; do
        if [ "$1" = -- ]; then
            shift
            options=("$@")
            break
        fi
        if [ "$1" = scrolled ]; then decoding=(--rows 1:0:25); else masks+=("$1"); fi
        shift
    done
    local capture="$E2E_DIR/capture.txt" seen="$E2E_DIR/seen.screen" expected="$E2E_DIR/expected.screen"
    local deadline=$((SECONDS + E2E_TIMEOUT)) result
    for (( ; ; )); do
        e2e_capture "$capture"
        "$E2E_SCREEN" decode "$capture" "${decoding[@]}" >"$seen"
        screens_expected "$golden" "$seen" "$expected" "${masks[@]}" || e2e_fail "bad mask"
        result=$("$E2E_SCREEN" compare "$expected" "$capture" "${options[@]}") && return 0
        if [ $SECONDS -ge $deadline ]; then
            printf '%s\n' "$result"
            e2e_fail "the terminal does not show $(basename "$golden") (masks: ${masks[*]:-none}; ${options[*]:-})"
        fi
        sleep 0.05
    done
}

screens_colour_text() (
    LC_ALL=C.UTF-8
    local text=$1 letters=$2 digits=$3 punctuation=$4 other=$5 out="" c i code
    for ((i = 0; i < ${#text}; i++)); do
        c=${text:i:1}
        printf -v code '%d' "'$c"
        # The classes of ASCII: every glyph beyond it is "other".
        if ((code >= 65 && code <= 90 || code >= 97 && code <= 122)); then out+=$letters
        elif ((code >= 48 && code <= 57)); then out+=$digits
        elif ((code >= 32 && code <= 126)); then out+=$punctuation
        else out+=$other
        fi
    done
    printf '%s' "$out"
)

screens_menu_colours() (
    LC_ALL=C.UTF-8
    local text=$1 hot=$2 out="" c i inside=0
    for ((i = 0; i < ${#text}; i++)); do
        c=${text:i:1}
        case $c in
            "[") out+=7; inside=1 ;;
            "]") out+=7; inside=0 ;;
            *) if [ $inside = 1 ]; then out+=$hot; else out+=f; fi ;;
        esac
    done
    printf '%s' "$out"
)

# Pads TEXT (and the layers) to 80 cells: blanks, foreground 7, background 0.
screens_pad() (
    LC_ALL=C.UTF-8
    local text=$1 fill=$2
    while [ ${#text} -lt 80 ]; do text+=$fill; done
    printf '%s' "$text"
)

screens_check_row() {
    local row=$1 text=$2 foreground=$3 background=$4
    shift 4
    local golden="$E2E_DIR/row.screen"
    {
        screens_pad "$text" " "
        printf '\n-- foreground\n'
        screens_pad "$foreground" 7
        printf '\n-- background\n'
        screens_pad "$background" 0
        printf '\n'
    } >"$golden"
    local capture="$E2E_DIR/capture.txt" deadline=$((SECONDS + E2E_TIMEOUT)) result
    for (( ; ; )); do
        e2e_capture "$capture"
        result=$("$E2E_SCREEN" compare "$golden" "$capture" --rows "1:$row:1" "$@") && return 0
        if [ $SECONDS -ge $deadline ]; then
            printf '%s\n' "$result" | sed "s/^row 1 /row $row /"
            e2e_fail "row $row does not show: $text"
        fi
        sleep 0.05
    done
}
