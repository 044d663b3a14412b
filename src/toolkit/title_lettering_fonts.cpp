// The door's three title fonts, each spelling its name.
#include "toolkit/title_lettering_data.h"

namespace {

// Font 0: the bold italic raster, as in the banner. Row 1 holds only what
// rises above the small letters: the top of the B and the dot of the i.
constexpr TitleSegment Raster1[] = {
    InColour(13), Glyphs("0."), InLineColour(1),
    ToColumn(8), Glyphs(u8"▀▀▀▀▀▀▀"_cp437),
    ToColumn(27), Glyphs(u8"▄█▄"_cp437),
};
constexpr TitleSegment Raster2[] = {
    InLineColour(1),
    Glyphs(u8"      ▀▀▀  ▀▀▀  ▀▀▀ ▀▀▀▀ ▀▀▀  ▀▀▀  ▀▀▀ ▀▀▀▀▀▀▀  ▀▀▀    ▀▀▀    ▀▀▀▀▀▀▀"_cp437),
};
constexpr TitleSegment Raster3[] = {
    InLineColour(2),
    Glyphs(u8"     ▀▀▀▀▀▀▀   ▀▀▀▀     ▀▀▀   ▀▀▀ ▀▀  ▀▀▀"_cp437),
    InLineColour(3),
    Glyphs(u8"▄▄"_cp437),
    InLineColour(2),
    Glyphs(u8"▀▀  ▀▀▀    ▀▀▀    ▀▀▀"_cp437),
    InLineColour(3),
    Glyphs(u8"▄▄"_cp437),
    InLineColour(2),
    Glyphs(u8"▀▀"_cp437),
};
constexpr TitleSegment Raster4[] = {
    InLineColour(3),
    Glyphs(u8"    ▀▀▀  ▀▀▀  ▀▀▀      ▀▀▀    ▀▀▀▀▀  ▀▀▀      ▀▀▀    ▀▀▀    ▀▀▀"_cp437),
};
constexpr TitleSegment Raster5[] = {
    InLineColour(3),
    Glyphs(u8"   ▀▀▀▀▀▀▀   ▀▀▀      ▀▀▀     ▀▀▀   ▀▀▀▀▀▀▀  ▀▀▀▀▀  ▀▀▀▀▀  ▀▀▀▀▀▀▀"_cp437),
};
constexpr TitleRow Raster[] = {Raster1, Raster2, Raster3, Raster4, Raster5};

// Font 1: outlined capitals, each topped with a run of underscores and a
// peak; the lower half stands one column further left.
constexpr TitleSegment Elite1[] = {
    InColour(13), Glyphs("1."), InLineColour(1),
    Glyphs(R"(     ____/\  ____/\  __/\ _______/\ ____/\  ____/\  ____/\  ____/\)"),
};
constexpr TitleSegment Elite2[] = {
    InLineColour(1), ToColumn(8),
    Glyphs(u8R"(│  . \  │  . \  │  | \  \ / /  │  __|  │   |   │   |   │  __|)"_cp437),
};
constexpr TitleSegment Elite3[] = {
    InLineColour(2), ToColumn(8),
    Glyphs(u8R"(│  _ /  │  __/  │  |  \  \/ /  │  _|   │   |   │   |   │  _|)"_cp437),
};
constexpr TitleSegment Elite4[] = {
    InLineColour(3), ToColumn(7),
    Glyphs(u8R"(│  . \  │  |\ \ │  |   \    /  │  |__  │   |__ │   |__ │  |__)"_cp437),
};
constexpr TitleSegment Elite5[] = {
    InLineColour(3), ToColumn(7),
    Glyphs(u8R"(│____/  │__| \_\│__|    \__/   │_____| │_____/ │_____/ │_____|)"_cp437),
};
constexpr TitleRow Elite[] = {Elite1, Elite2, Elite3, Elite4, Elite5};

// Font 2: upright blocks whose B rises two rows above the rest; the B's bowls
// stand apart from its stem except at the foot. Every stretch of lettering
// that has blank cells after it ends in a black gap (· below):
//
//   2. ▀███▀
//       ███·
//       ███·█▀█▄·███▀▀█▄· ███· ███·  ███· ███▀▀▀· ███·    ███·    ███▀▀▀·
//       ███·█▄█▀·███▄▄█▀· ███· ▐██▌·▐██▌· ███▄▄·  ███·    ███·    ███▄▄·
//       ███·█·██·███·▀█▄· ███·  ███·███·  ███·    ███·    ███·    ███·
//      ▄███▄█▄█▀·███· ██· ███·   ▀███▀·   ███▄▄▄· ███▄▄▄· ███▄▄▄· ███▄▄▄·
//
// Rows are blanked on to column 77.
constexpr TitleSegment Block1[] = {
    InColour(13),
    Glyphs("2. "),
    InLineColour(3),
    Glyphs(u8"▀███▀"_cp437),
    Glyphs(BlankRun(69)),
};
constexpr TitleSegment Block2[] = {
    InLineColour(3),
    Glyphs(u8"    ███"_cp437),
    BlackGap(3),
    Glyphs(BlankRun(69)),
};
constexpr TitleSegment Block3[] = {
    InLineColour(3),
    Glyphs(u8"    ███"_cp437),
    BlackGap(3),
    Glyphs(u8"█▀█▄"_cp437),
    BlackGap(3),
    Glyphs(u8"███▀▀█▄"_cp437),
    BlackGap(3),
    Glyphs(u8" ███"_cp437),
    BlackGap(3),
    Glyphs(u8" ███"_cp437),
    BlackGap(3),
    Glyphs(u8"  ███"_cp437),
    BlackGap(3),
    Glyphs(u8" ███▀▀▀"_cp437),
    BlackGap(3),
    Glyphs(u8" ███"_cp437),
    BlackGap(3),
    Glyphs(u8"    ███"_cp437),
    BlackGap(3),
    Glyphs(u8"    ███▀▀▀"_cp437),
    BlackGap(3),
    Glyphs(BlankRun(8)),
};
constexpr TitleSegment Block4[] = {
    InLineColour(2),
    Glyphs(u8"    ███"_cp437),
    BlackGap(2),
    Glyphs(u8"█▄█▀"_cp437),
    BlackGap(2),
    Glyphs(u8"███▄▄█▀"_cp437),
    BlackGap(2),
    Glyphs(u8" ███"_cp437),
    BlackGap(2),
    Glyphs(u8" ▐██▌"_cp437),
    BlackGap(2),
    Glyphs(u8"▐██▌"_cp437),
    BlackGap(2),
    Glyphs(u8" ███▄▄"_cp437),
    BlackGap(2),
    Glyphs(u8"  ███"_cp437),
    BlackGap(2),
    Glyphs(u8"    ███"_cp437),
    BlackGap(2),
    Glyphs(u8"    ███▄▄"_cp437),
    BlackGap(2),
    Glyphs(BlankRun(9)),
};
constexpr TitleSegment Block5[] = {
    InLineColour(3),
    Glyphs(u8"    ███"_cp437),
    BlackGap(3),
    Glyphs(u8"█"_cp437),
    BlackGap(3),
    Glyphs(u8"██"_cp437),
    BlackGap(3),
    Glyphs(u8"███"_cp437),
    BlackGap(3),
    Glyphs(u8"▀█▄"_cp437),
    BlackGap(3),
    Glyphs(u8" ███"_cp437),
    BlackGap(3),
    Glyphs(u8"  ███"_cp437),
    BlackGap(3),
    Glyphs(u8"███"_cp437),
    BlackGap(3),
    Glyphs(u8"  ███"_cp437),
    BlackGap(3),
    Glyphs(u8"    ███"_cp437),
    BlackGap(3),
    Glyphs(u8"    ███"_cp437),
    BlackGap(3),
    Glyphs(u8"    ███"_cp437),
    BlackGap(3),
    Glyphs(BlankRun(11)),
};
constexpr TitleSegment Block6[] = {
    InLineColour(3),
    Glyphs(u8"   ▄███▄█▄█▀"_cp437),
    BlackGap(3),
    Glyphs(u8"███"_cp437),
    BlackGap(3),
    Glyphs(u8" ██"_cp437),
    BlackGap(3),
    Glyphs(u8" ███"_cp437),
    BlackGap(3),
    Glyphs(u8"   ▀███▀"_cp437),
    BlackGap(3),
    Glyphs(u8"   ███▄▄▄"_cp437),
    BlackGap(3),
    Glyphs(u8" ███▄▄▄"_cp437),
    BlackGap(3),
    Glyphs(u8" ███▄▄▄"_cp437),
    BlackGap(3),
    Glyphs(u8" ███▄▄▄"_cp437),
    BlackGap(3),
    Glyphs(BlankRun(8)),
};
constexpr TitleRow Block[] = {Block1, Block2, Block3, Block4, Block5, Block6};

}  // namespace

std::span<const TitleRow> BoldItalicRaster() { return Raster; }
std::span<const TitleRow> EliteFont() { return Elite; }
std::span<const TitleRow> EnhancedBlock() { return Block; }
