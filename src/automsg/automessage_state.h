// The automessage editor's one state record: what the last listing showed and
// what the editor knows beside it. Nothing else of the editor outlives a call.
#pragma once
#include <string>

#include "automsg/date_entry.h"
#include "door/automessage_listing.h"
#include "door/door_file_stamp.h"

// A post typed at Add or Edit whose save the file refused (no lock in time, no
// space, no right): the next Add, or the next Edit of the same post, offers it
// as its defaults, so Enter through the prompts saves it.
struct TypedPost {
    std::string Poster;
    DateAnswers Date;
    std::string Text;
    std::string EditedLine;  // the line of the post edited; "" for an Add
};

// A text this editor put on the status row.
struct StatusText {
    std::string Text;  // "" when none
    int Colour = 0;
};

struct AutoMessageStateRecord {
    AutoMessageListing List;  // what the last listing showed
    // A change that could not be written leaves the listing as it was on
    // screen: the file would only be locked again, or unreadable.
    bool ListingKept = false;
    StatusText Shown;       // the editor's own text on the status row
    StatusText BeforeWait;  // the text a lock wait covered, to come back after it
    bool TypedPostKept = false;
    TypedPost KeptPost;
    DoorFileStamp Listed;  // the file as the listing read it, to see another program's change
};

extern AutoMessageStateRecord AutoMessageState;
// The editor's in-memory list: what the last listing showed.
inline AutoMessageListing& AutoMessageList = AutoMessageState.List;
