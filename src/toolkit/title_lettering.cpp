/*
 * Plays prepared rows of segments onto the console, from the cursor's row down. Each segment sets
 * a colour, prints text, moves along the row or draws a gap, and relies on the colour and column
 * the ones before it left, so their order matters.
 */
#include "toolkit/title_lettering.h"

#include "doortext/numeric_value.h"
#include "platform/text_screen.h"
#include "toolkit/screen_primitives.h"
#include "toolkit/title_lettering_data.h"

namespace {

int SegmentColour(const TitleSegment& segment, const TitleLineColours& colours) {
    return segment.Line >= 1 && segment.Line <= 4 ? colours[static_cast<size_t>(segment.Line)] : segment.Colour;
}

void DrawSegment(const TitleSegment& segment, const TitleLineColours& colours) {
    switch (segment.Kind) {
        case SegmentKind::Colour: SetForeground(SegmentColour(segment, colours)); break;
        case SegmentKind::Text: PrintText(segment.Text); break;
        case SegmentKind::Column: Locate(CursorRow(), segment.Column); break;
        case SegmentKind::Gap: PrintHalfBlock(SegmentColour(segment, colours)); break;
    }
}

void DrawTitleRows(std::span<const TitleRow> rows, const TitleLineColours& colours) {
    for (const TitleRow& row : rows) {
        for (const TitleSegment& segment : row) DrawSegment(segment, colours);
        PrintLineEnd();
    }
}

}  // namespace

void DrawTitle(int centre, int screen_rows, const TitleLineColours& colours) {
    // With 25 rows the banner starts at row 11; uncentred, it starts at the cursor.
    if (centre == 1) Locate(static_cast<int>(RoundToWhole((screen_rows - 3) / 2.0)), 1);
    DrawTitleRows(BannerRows(), colours);
}

void DrawFontSample(int font, const TitleLineColours& colours) {
    if (font == 2) {
        DrawTitleRows(EnhancedBlock(), colours);
    } else if (font == 1) {
        DrawTitleRows(EliteFont(), colours);
    } else {
        DrawTitleRows(BoldItalicRaster(), colours);
    }
}
