// The 22 door settings in the order BRIVELLE.CFG is written: each one's file
// key, name, kind, cut length, what its editor accepts, default and the rule of
// when its line is written. The reader, the writer, every editor and the
// command line take each rule from here.
#pragma once
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "door/door_settings_record.h"

enum class SettingKind { Number, Text };

// When the writer gives a setting its line.
enum class WrittenWhen {
    NotEmpty,           // a text that is not empty
    AboveZero,          // the access level, the font
    AboveDefaultBelowHighest,  // the delay: above its default (3), below the editor's 11
    NotDefault,         // the time limit: not 300
    NotDefaultNorZero,  // a colour: neither its default nor 0
};

// Whether a bound of the editor's range is itself accepted.
enum class Bound { Excluded, Included };

// What SAME, typed in any case, does at a text's editor.
enum class SameTyped { Stored, KeepsTheText };

// How the reader takes a number's line.
enum class NumberRead {
    AsWritten,
    WholeSizeClamped,  // the whole part's size, clamped to Lowest..Highest
};

// One row of the table, written with designated initialisers; a field a row
// leaves out takes the value given here.
struct SettingRule {
    const char* Key = "";       // "MS:", as the file writes it
    const char* Name = "";      // "MaximumTimeLimit", "Colours3", "MacroKeys1"
    SettingKind Kind = SettingKind::Text;
    std::size_t StoredLength = 0;  // a text is kept to this length; a number's text is cut to it before it is read
    std::size_t TypedLength = 0;   // the length of the editor's field
    SameTyped Same = SameTyped::Stored;
    // The editor's accepted numbers, checked on the value as read and as stored.
    double Lowest = 0;
    Bound LowestBound = Bound::Excluded;
    double Highest = 0;
    Bound HighestBound = Bound::Excluded;
    NumberRead Read = NumberRead::AsWritten;
    float Default = 0;          // the value in use when no line sets it
    WrittenWhen Written = WrittenWhen::NotEmpty;
    float& (*Number)(DoorSettingsRecord&) = nullptr;
    std::string& (*Text)(DoorSettingsRecord&) = nullptr;
};

std::span<const SettingRule> SettingsTable();

// What an empty answer gives: the default's text for a number, "" for a text.
std::string DefaultAnswer(const SettingRule& rule);
// The whole numbers the editor accepts, smallest and largest (1 and 15 for a colour).
long long LowestWhole(const SettingRule& rule);
long long HighestWhole(const SettingRule& rule);
// "(120-60000)", as the prompts show it.
std::string AcceptedRangeText(const SettingRule& rule);
// A setting the program names in code, by its key or name; a key missing from
// the table is the program's own fault and throws std::logic_error.
const SettingRule& RequiredSetting(std::string_view name_or_key);

// A setting by its name ("MaximumTimeLimit") or key ("MS", "ms:"), ignoring case; null if none.
const SettingRule* FindSetting(std::string_view name_or_key);
// A setting by the first three characters of a file line, ignoring case; null if none.
const SettingRule* SettingForKey(std::string_view key);

float SettingNumber(const SettingRule& rule, const DoorSettingsRecord& settings);
const std::string& SettingText(const SettingRule& rule, const DoorSettingsRecord& settings);
// The text the door uses in place of a text setting left empty: its own chat
// entrance message for SY; "" where an empty text means none.
std::string_view DoorTextWhenEmpty(const SettingRule& rule);
// The text the door uses: the stored one, or the door's own where it is empty.
std::string TextInUse(const SettingRule& rule, const DoorSettingsRecord& settings);
bool SameSettingValue(const SettingRule& rule, const DoorSettingsRecord& a, const DoorSettingsRecord& b);
void CopySetting(const SettingRule& rule, const DoorSettingsRecord& from, DoorSettingsRecord& to);
// The value as the program shows and writes it: NumberText of a number, the text itself.
std::string SettingValueText(const SettingRule& rule, const DoorSettingsRecord& settings);

// Whether the writer gives this setting its line.
bool SettingIsWritten(const SettingRule& rule, const DoorSettingsRecord& settings);

// A number's check as every editor makes it: in the range as read and as stored.
bool NumberAccepted(const SettingRule& rule, double value);

// An answer typed at the setting's editor (or given on the command line):
// cleaned, refused when longer than the field, then taken by the setting's rule.
struct SettingAnswer {
    bool Accepted = false;
    bool Unchanged = false;  // SAME: the setting stays as it is
    float Number = 0;
    std::string Text;
};
SettingAnswer AcceptSettingAnswer(const SettingRule& rule, std::string_view typed);
// Stores an accepted answer into the record; false, with nothing changed, when refused.
bool StoreSettingAnswer(const SettingRule& rule, std::string_view typed, DoorSettingsRecord& settings);
// What the setting accepts, for a message: "a number from 120 to 60000",
// "a text of at most 69 characters (SAME keeps the current one)".
std::string AcceptedAnswers(const SettingRule& rule);

// Every setting at the value the door uses when no line sets it.
DoorSettingsRecord DefaultSettings();
// Every setting at the value that leaves no line in the file.
DoorSettingsRecord UnwrittenSettings();
