// BRIVELLE.DAT, the door's automessage file: one post a line, poster~date~text,
// oldest first. The editor works on the last nine posts; the load prunes the
// ones that fail validation, and every change is written at once.
#pragma once
#include <array>
#include <functional>
#include <string>

inline constexpr const char* AutoMessageFileName = "BRIVELLE.DAT";

// The door's limits: a line is read up to 255 characters, 17 usable lines are
// kept, nine posts are listed.
inline constexpr size_t LineCut = 255;
inline constexpr int KeptLimit = 17;
inline constexpr int ShownLimit = 9;
inline constexpr size_t PosterShown = 40;
inline constexpr size_t TextCut = 76;
inline constexpr size_t DateCut = 10;

struct AutoMessage {
    std::string Poster;  // cleaned; "UNKNOWN" when blank
    std::string Date;    // MM-DD-YYYY as stored, at most 10 characters
    std::string Text;    // at most 76 characters
    float Month = 0;
    float Day = 0;
    float Year = 0;
};

struct AutoMessageListRecord {
    std::array<std::string, KeptLimit> KeptLines;   // usable lines, cut and cleaned, in file order
    int KeptCount = 0;
    std::array<std::string, KeptLimit> ShownSlots;  // slot k: the line listed as post k (1 to 9)
    int ShownCount = 0;
    std::string PendingNew;          // appended at the next save
    float ReplaceSlot = 0;           // shown slot replaced or deleted at the next save
    std::string PendingReplacement;  // its new line; empty deletes it
};

extern AutoMessageListRecord AutoMessageList;

using PostDrawing = std::function<void(const AutoMessage& post, int number)>;

// Reads the file into AutoMessageList and hands each valid post of the window
// to `draw` in file order; prunes the window's invalid posts from the file at
// once. False when there are no posts at all (no file, or an empty one).
bool LoadAutoMessages(const PostDrawing& draw);

// Splits one kept line into a post; true when it passes the door's checks.
bool ParseAutoMessage(const std::string& line, AutoMessage& post);

// Rewrites the file from the listed slots with the pending change applied.
void SaveAutoMessages();

// The kept line listed under number n, or "" when there is none.
const std::string& ShownSlotAt(float number);
