// The program's banner: BVConfig in the bold italic raster lettering between
// two double rules, the version set into the lower one.
#include "bvconfig_version.h"
#include "toolkit/title_lettering_data.h"

namespace {

// The lower rule is drawn around a version of three characters, to 80 columns.
static_assert(sizeof(BV_SHOWN_VERSION) - 1 == 3, "the version rule needs its rule lengths changed");

constexpr TitleSegment TopRule[] = {
    InLineColour(4),
    Glyphs(u8"════════════════════════════════════════════════════════════════════════════════"_cp437),
};
constexpr TitleSegment Lettering1[] = {
    InLineColour(1),
    Glyphs(u8"           ▀▀▀▀▀▀▀  ▀▀▀  ▀▀▀  ▀▀▀▀▀▀▀                         ▄█▄"_cp437),
};
constexpr TitleSegment Lettering2[] = {
    InLineColour(1),
    Glyphs(u8"          ▀▀▀  ▀▀▀ ▀▀▀  ▀▀▀ ▀▀▀      ▀▀▀▀▀▀▀ ▀▀▀▀  ▀▀▀ ▀▀▀▀▀▀  ▀  ▀▀▀▀▀▀▀"_cp437),
};
// The accents are the crossbars of the f and the g.
constexpr TitleSegment Lettering3[] = {
    InLineColour(2),
    Glyphs(u8"         ▀▀▀▀▀▀▀   ▀▀▀ ▀▀  ▀▀▀      ▀▀▀ ▀▀▀ ▀▀▀▀▀ ▀▀▀ ▀▀"_cp437),
    InLineColour(3),
    Glyphs(u8"▄▄"_cp437),
    InLineColour(2),
    Glyphs(u8"   ▀▀▀ ▀▀ "_cp437),
    InLineColour(3),
    Glyphs(u8"▄▄▄"_cp437),
};
constexpr TitleSegment Lettering4[] = {
    InLineColour(3),
    Glyphs(u8"        ▀▀▀  ▀▀▀   ▀▀▀▀▀  ▀▀▀      ▀▀▀ ▀▀▀ ▀▀▀ ▀▀▀▀▀ ▀▀     ▀▀▀ ▀▀   ▀▀"_cp437),
};
constexpr TitleSegment Lettering5[] = {
    InLineColour(3),
    Glyphs(u8"       ▀▀▀▀▀▀▀     ▀▀▀    ▀▀▀▀▀▀▀ ▀▀▀▀▀▀▀ ▀▀▀  ▀▀▀▀ ▀▀     ▀▀▀ ▀▀▀▀▀▀▀"_cp437),
};
// Exactly 80 characters, so the line end after it is taken up by the wrap.
constexpr TitleSegment VersionRule[] = {
    InLineColour(4),
    Glyphs(u8"═══════════════════════════════════════════════════════════════════════ "_cp437),
    InLineColour(2),
    Glyphs("v"),
    InLineColour(1),
    Glyphs(BV_SHOWN_VERSION),
    InLineColour(4),
    Glyphs(u8" ═══"_cp437),
};

constexpr TitleRow Banner[] = {TopRule, Lettering1, Lettering2, Lettering3, Lettering4, Lettering5, VersionRule};

}  // namespace

std::span<const TitleRow> BannerRows() { return Banner; }
