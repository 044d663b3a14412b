#include "toolkit/title_lettering.h"

#include "config/door_settings.h"
#include "platform/numeric_value.h"
#include "platform/text_screen.h"
#include "shell/shared_state.h"
#include "toolkit/screen_primitives.h"
#include "toolkit/title_lettering_data.h"

namespace {

// Line colours are looked up now, so a colour just edited shows at once.
int SegmentColour(const TitleSegment& segment) {
    return segment.Line != 0 ? LineColour(segment.Line) : segment.Colour;
}

void DrawSegment(const TitleSegment& segment) {
    switch (segment.Kind) {
        case SegmentKind::Colour: SetForeground(SegmentColour(segment)); break;
        case SegmentKind::Text: PrintText(segment.Text); break;
        case SegmentKind::Column: Locate(CursorRow(), segment.Column); break;
        case SegmentKind::Gap: PrintHalfBlock(SegmentColour(segment)); break;
    }
}

void DrawTitleRows(std::span<const TitleRow> rows) {
    for (const TitleRow& row : rows) {
        for (const TitleSegment& segment : row) DrawSegment(segment);
        PrintLineEnd();
    }
}

}  // namespace

void DrawTitle(int centre) {
    if (centre == 1) Locate(static_cast<int>(RoundToWhole((Shared.ScreenRows - 3) / 2.0)), 1);
    DrawTitleRows(BannerRows());
}

void DrawFontSample(int font) {
    if (font == 2) {
        DrawTitleRows(EnhancedBlock());
    } else if (font == 1) {
        DrawTitleRows(EliteFont());
    } else {
        DrawTitleRows(BoldItalicRaster());
    }
}
