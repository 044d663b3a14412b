/*
 * Describes the settings in one table, where a rule holds a setting's key, limits, writing
 * condition and a pointer to the function that reaches its field in a DoorSettingsRecord. The
 * functions below work from a rule, so checking, copying, comparing and wording need almost no
 * code for single settings. A typed answer is cleaned, measured, read and checked against the
 * range before anything is stored. A rule sets only the accessor of its Kind, Text or Number, so
 * Kind must be looked at before either is called.
 */
#include "door/settings_table.h"

#include <array>
#include <cmath>
#include <stdexcept>

#include "door/number_text.h"
#include "doortext/numeric_value.h"
#include "doortext/text_cleaning.h"
#include "textscan/letter_case.h"

namespace {

// The index is a template argument, so that each macro key gets a plain function whose address
// fits the rule's pointer; a lambda capturing an index would not convert to one.
template <std::size_t I>
std::string& Macro(DoorSettingsRecord& s) { return s.MacroKeys[I]; }
template <std::size_t I>
float& Colour(DoorSettingsRecord& s) { return s.Colours[I]; }
float& AccessLevel(DoorSettingsRecord& s) { return s.MinimumAccessLevel; }
float& Delay(DoorSettingsRecord& s) { return s.StartupDelay; }
float& TimeLimit(DoorSettingsRecord& s) { return s.MaximumTimeLimit; }
float& Font(DoorSettingsRecord& s) { return s.TitleFont; }
std::string& Topic(DoorSettingsRecord& s) { return s.TopicSentence; }
std::string& CommandLine(DoorSettingsRecord& s) { return s.AutoCommandLine; }
std::string& Entrance(DoorSettingsRecord& s) { return s.ChatEntranceMessage; }

// Numbers are cut to ten characters before they are read.
constexpr std::size_t NumberCharacters = 10;

// Same is left at its default here, while TextRule sets KeepsTheText.
constexpr SettingRule MacroRule(const char* key, const char* name, std::string& (*text)(DoorSettingsRecord&)) {
    return {.Key = key, .Name = name, .Kind = SettingKind::Text, .StoredLength = 70, .TypedLength = 70,
            .Written = WrittenWhen::NotEmpty, .Text = text};
}
constexpr SettingRule TextRule(const char* key, const char* name, std::size_t length,
                               std::string& (*text)(DoorSettingsRecord&)) {
    return {.Key = key, .Name = name, .Kind = SettingKind::Text, .StoredLength = length, .TypedLength = length,
            .Same = SameTyped::KeepsTheText, .Written = WrittenWhen::NotEmpty, .Text = text};
}
// A colour of 0 is left unwritten just as the standard one is. The typed answer may have two
// characters, though up to ten are read.
constexpr SettingRule ColourRule(const char* key, const char* name, float standard,
                                 float& (*number)(DoorSettingsRecord&)) {
    return {.Key = key, .Name = name, .Kind = SettingKind::Number, .StoredLength = NumberCharacters,
            .TypedLength = 2, .Lowest = 0, .Highest = 16, .Default = standard,
            .Written = WrittenWhen::NotDefaultNorZero, .Number = number};
}

// Lookups return the first match and callers of SettingsTable see this order. The size is fixed:
// removing an entry without lowering 22 would leave a default-made rule at the end.
const std::array<SettingRule, 22> Table{{
    MacroRule("F1:", "MacroKeys1", Macro<1>),
    MacroRule("F2:", "MacroKeys2", Macro<2>),
    MacroRule("F3:", "MacroKeys3", Macro<3>),
    MacroRule("F4:", "MacroKeys4", Macro<4>),
    MacroRule("F5:", "MacroKeys5", Macro<5>),
    MacroRule("F6:", "MacroKeys6", Macro<6>),
    MacroRule("F7:", "MacroKeys7", Macro<7>),
    MacroRule("F8:", "MacroKeys8", Macro<8>),
    MacroRule("F9:", "MacroKeys9", Macro<9>),
    TextRule("TS:", "TopicSentence", 69, Topic),
    TextRule("CL:", "AutoCommandLine", 127, CommandLine),
    {.Key = "AC:", .Name = "MinimumAccessLevel", .Kind = SettingKind::Number, .StoredLength = NumberCharacters,
     .TypedLength = 10, .Lowest = -1, .Highest = 2000000000, .HighestBound = Bound::Included, .Default = 0,
     .Written = WrittenWhen::AboveZero, .Number = AccessLevel},
    // No line, or a delay below 3, is taken as 3 by the door and by the summary.
    {.Key = "DE:", .Name = "StartupDelay", .Kind = SettingKind::Number, .StoredLength = NumberCharacters,
     .TypedLength = 2, .Lowest = 2, .Highest = 11, .Default = 3, .Written = WrittenWhen::AboveDefaultBelowHighest,
     .Number = Delay},
    TextRule("SY:", "ChatEntranceMessage", 71, Entrance),
    {.Key = "MS:", .Name = "MaximumTimeLimit", .Kind = SettingKind::Number, .StoredLength = NumberCharacters,
     .TypedLength = 5, .Lowest = 120, .LowestBound = Bound::Included, .Highest = 60000,
     .HighestBound = Bound::Included, .Read = NumberRead::WholeSizeClamped, .Default = 300,
     .Written = WrittenWhen::NotDefault, .Number = TimeLimit},
    ColourRule("C1:", "Colours1", DefaultColours[1], Colour<1>),
    ColourRule("C2:", "Colours2", DefaultColours[2], Colour<2>),
    ColourRule("C3:", "Colours3", DefaultColours[3], Colour<3>),
    ColourRule("C4:", "Colours4", DefaultColours[4], Colour<4>),
    ColourRule("C5:", "Colours5", DefaultColours[5], Colour<5>),
    ColourRule("C6:", "Colours6", DefaultColours[6], Colour<6>),
    {.Key = "TT:", .Name = "TitleFont", .Kind = SettingKind::Number, .StoredLength = NumberCharacters,
     .TypedLength = 1, .Lowest = -1, .Highest = 3, .Default = 0, .Written = WrittenWhen::AboveZero, .Number = Font},
}};

// The cast drops a fraction; the limits in the table are whole numbers, so none is lost.
std::string Whole(double value) { return std::to_string(static_cast<long long>(value)); }

}  // namespace

std::span<const SettingRule> SettingsTable() { return Table; }

// For a number, the text that an empty answer stands for: "300" for the time limit.
std::string DefaultAnswer(const SettingRule& rule) {
    return rule.Kind == SettingKind::Text ? std::string() : NumberText(rule.Default);
}

// The smallest whole number inside the lower bound. An excluded whole bound moves up by one (2
// gives 3); an excluded 2.5 is already past the bound once rounded up to 3.
long long LowestWhole(const SettingRule& rule) {
    double lowest = std::ceil(rule.Lowest);
    return static_cast<long long>(rule.LowestBound == Bound::Included || lowest != rule.Lowest ? lowest : lowest + 1);
}

// The mirror of LowestWhole: an excluded 11 gives 10, an included 60000 stays, and 10.5 gives 10
// either way.
long long HighestWhole(const SettingRule& rule) {
    double highest = std::floor(rule.Highest);
    return static_cast<long long>(rule.HighestBound == Bound::Included || highest != rule.Highest ? highest : highest - 1);
}

// For the time limit, with both bounds included, this is "(120-60000)".
std::string AcceptedRangeText(const SettingRule& rule) {
    return "(" + std::to_string(LowestWhole(rule)) + "-" + std::to_string(HighestWhole(rule)) + ")";
}

// For names that must exist: a miss throws. Use FindSetting where a miss is an ordinary outcome.
const SettingRule& RequiredSetting(std::string_view name_or_key) {
    const SettingRule* rule = FindSetting(name_or_key);
    if (!rule) throw std::logic_error("no setting " + std::string(name_or_key) + " in the settings table");
    return *rule;
}

// Takes the name, the key, or the key without its colon, in any letter case: "TopicSentence",
// "TS:" and "ts" find the same rule. The pointer leads into the static table, so the caller does
// not free it; null means no match.
const SettingRule* FindSetting(std::string_view name_or_key) {
    for (const SettingRule& rule : Table) {
        std::string_view key = rule.Key;
        if (SameIgnoringCase(name_or_key, rule.Name) || SameIgnoringCase(name_or_key, key) ||
            SameIgnoringCase(name_or_key, key.substr(0, 2)))
            return &rule;
    }
    return nullptr;
}

// Stricter than FindSetting: the colon is required, so "TS" finds nothing here.
const SettingRule* SettingForKey(std::string_view key) {
    for (const SettingRule& rule : Table)
        if (SameIgnoringCase(key, rule.Key)) return &rule;
    return nullptr;
}

// The accessor takes a changeable record so that one pointer serves reading and writing. The cast
// only lets it be called on a const record; nothing is changed through it. The rule must be of
// Kind Number.
float SettingNumber(const SettingRule& rule, const DoorSettingsRecord& settings) {
    return rule.Number(const_cast<DoorSettingsRecord&>(settings));
}

// An empty view means the rule has no such text. The views point at literals, so they outlive the
// call.
std::string_view DoorTextWhenEmpty(const SettingRule& rule) {
    static constexpr struct {
        std::string_view Key;
        std::string_view Text;
    } door_texts[] = {{"SY:", "SysOp Breaking in for Chat..."}};
    for (const auto& door_text : door_texts)
        if (rule.Key == door_text.Key) return door_text.Text;
    return {};
}

// The substitute is only returned, not stored: the record's text stays empty, and SettingIsWritten
// still says no for it.
std::string TextInUse(const SettingRule& rule, const DoorSettingsRecord& settings) {
    const std::string& text = SettingText(rule, settings);
    return text.empty() ? std::string(DoorTextWhenEmpty(rule)) : text;
}

// The reference leads into the record itself, so it must not outlive the record and it shows later
// changes. The rule must be of Kind Text.
const std::string& SettingText(const SettingRule& rule, const DoorSettingsRecord& settings) {
    return rule.Text(const_cast<DoorSettingsRecord&>(settings));
}

// Texts are compared byte for byte, so letter case counts, and numbers exactly, without a
// tolerance.
bool SameSettingValue(const SettingRule& rule, const DoorSettingsRecord& a, const DoorSettingsRecord& b) {
    if (rule.Kind == SettingKind::Text) return SettingText(rule, a) == SettingText(rule, b);
    return SettingNumber(rule, a) == SettingNumber(rule, b);
}

void CopySetting(const SettingRule& rule, const DoorSettingsRecord& from, DoorSettingsRecord& to) {
    if (rule.Kind == SettingKind::Text) {
        rule.Text(to) = SettingText(rule, from);
    } else {
        rule.Number(to) = SettingNumber(rule, from);
    }
}

// The value as held: an empty text stays empty here, unlike in TextInUse.
std::string SettingValueText(const SettingRule& rule, const DoorSettingsRecord& settings) {
    if (rule.Kind == SettingKind::Text) return SettingText(rule, settings);
    return NumberText(SettingNumber(rule, settings));
}

// For a text only emptiness decides, and rule.Written is not looked at.
bool SettingIsWritten(const SettingRule& rule, const DoorSettingsRecord& settings) {
    if (rule.Kind == SettingKind::Text) return !SettingText(rule, settings).empty();
    float value = SettingNumber(rule, settings);
    switch (rule.Written) {
        // A condition for texts, which have returned above; no number in the table uses it.
        case WrittenWhen::NotEmpty: return false;
        case WrittenWhen::AboveZero: return value > 0;
        // For the delay, with default 3 and highest 11, a 4 is written, while 3 and 11 are not.
        case WrittenWhen::AboveDefaultBelowHighest: return value > rule.Default && value < rule.Highest;
        // A 0 differs from the time limit's 300 and so counts as written, which is why
        // UnwrittenSettings fills in that default.
        case WrittenWhen::NotDefault: return value != rule.Default;
        case WrittenWhen::NotDefaultNorZero: return value != rule.Default && value != 0;
    }
    return false;
}

bool NumberAccepted(const SettingRule& rule, double value) {
    return HoldsAsStored(value, [&rule](double v) {
        // Each side follows its own bound: an included 120 lets 120 pass, an excluded one would
        // need more. A NaN fails both comparisons.
        bool above = rule.LowestBound == Bound::Included ? v >= rule.Lowest : v > rule.Lowest;
        bool below = rule.HighestBound == Bound::Included ? v <= rule.Highest : v < rule.Highest;
        return above && below;
    });
}

// Changes no record. A refused answer comes back as a default SettingAnswer, and a number out of
// range is refused, not moved to the nearest limit.
SettingAnswer AcceptSettingAnswer(const SettingRule& rule, std::string_view typed) {
    SettingAnswer answer;
    std::string cleaned = CleanedText(std::string(typed));
    // Measured after cleaning, and an answer that is too long is refused whole, not cut.
    if (cleaned.size() > rule.TypedLength) return answer;
    if (rule.Kind == SettingKind::Text) {
        answer.Accepted = true;
        // Text still receives the typed word, so a caller has to look at Unchanged before using
        // it.
        answer.Unchanged = rule.Same == SameTyped::KeepsTheText && UpperCase(cleaned) == "SAME";
        answer.Text = cleaned.substr(0, rule.StoredLength);
        return answer;
    }
    // This follows the length check, so the default's own text is not held to TypedLength; it
    // still has to pass the range check.
    if (cleaned.empty()) cleaned = DefaultAnswer(rule);
    double value = NumericValue(std::string_view(cleaned).substr(0, rule.StoredLength));
    if (!NumberAccepted(rule, value)) return answer;
    answer.Accepted = true;
    answer.Number = SingleValue(value);
    return answer;
}

// False means refused, with the record untouched. True does not prove a change, since SAME is
// accepted too.
bool StoreSettingAnswer(const SettingRule& rule, std::string_view typed, DoorSettingsRecord& settings) {
    SettingAnswer answer = AcceptSettingAnswer(rule, typed);
    if (!answer.Accepted) return false;
    // Must come before the store, or the word SAME itself would replace the current text.
    if (answer.Unchanged) return true;
    if (rule.Kind == SettingKind::Text) {
        rule.Text(settings) = answer.Text;
    } else {
        rule.Number(settings) = answer.Number;
    }
    return true;
}

// For the time limit: "a number from 120 to 60000, of at most 5 characters".
std::string AcceptedAnswers(const SettingRule& rule) {
    std::string length = std::to_string(rule.TypedLength) + (rule.TypedLength == 1 ? " character" : " characters");
    if (rule.Kind == SettingKind::Text)
        return "a text of at most " + length + (rule.Same == SameTyped::KeepsTheText ? " (SAME keeps the current one)" : "");
    std::string range;
    if (rule.LowestBound == Bound::Included && rule.HighestBound == Bound::Included) {
        range = "from " + Whole(rule.Lowest) + " to " + Whole(rule.Highest);
    } else {
        // With at least one bound excluded each side gets its own words, so an excluded 2 and 11
        // read "above 2 and below 11".
        range = (rule.LowestBound == Bound::Included ? "at least " : "above ") + Whole(rule.Lowest) + " and " +
                (rule.HighestBound == Bound::Included ? "at most " : "below ") + Whole(rule.Highest);
    }
    return "a number " + range + ", of at most " + length;
}

// Texts stay empty, and so does the first colour, which no rule reaches, at 0.
DoorSettingsRecord DefaultSettings() {
    DoorSettingsRecord settings;
    for (const SettingRule& rule : Table)
        if (rule.Kind == SettingKind::Number) rule.Number(settings) = rule.Default;
    return settings;
}

// A record for which SettingIsWritten is false for every rule. Zero already gives that under the
// other number conditions; only NotDefault, used by the time limit, needs its default of 300 set.
DoorSettingsRecord UnwrittenSettings() {
    DoorSettingsRecord settings;
    for (const SettingRule& rule : Table)
        if (rule.Kind == SettingKind::Number && rule.Written == WrittenWhen::NotDefault) rule.Number(settings) = rule.Default;
    return settings;
}
