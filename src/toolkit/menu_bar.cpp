/*
 * Prints a line in which an opening bracket turns the text after it to the caller's colour and a
 * closing one of whatever kind turns it back to 15, the brackets themselves in 7.
 */
#include "toolkit/menu_bar.h"

#include "platform/text_screen.h"

void MenuBar(std::string_view text, int hot_colour, int line_end) {
    int current = 15;
    for (char c : text) {
        bool opener = c == '[' || c == '(' || c == '<';
        bool closer = c == ']' || c == ')' || c == '>';
        if (opener || closer) {
            SetForeground(7);
            PrintGlyph(static_cast<unsigned char>(c));
            current = opener ? hot_colour : 15;
        } else {
            SetForeground(current);
            PrintGlyph(static_cast<unsigned char>(c));
        }
    }
    if (line_end == 1) PrintLineEnd();
}
