// bvconfig automsg list|post|delete|kill: BRIVELLE.DAT through the door core,
// with the editor's numbers and the rules of its Add.
#include <nlohmann/json.hpp>

#include "cli/automsg_posts.h"
#include "cli/cli_commands.h"
#include "cli/cli_door.h"
#include "cli/cli_text.h"
#include "door/automessage_changes.h"
#include "door/automessage_date.h"
#include "door/automessage_listing.h"
#include "doortext/numeric_value.h"
#include "doortext/text_cleaning.h"
#include "platform/clock.h"

namespace {

// A status other than 0 means the listing must not be used: either the directory was refused or
// the read failed. Callers pass the use they intend, Read for a list and Change for a delete.
int ReadListing(AutoMessageListing& listing, DoorFileUse use, CliStreams streams) {
    if (int status = RequireDoorDirectory(AutoMessageFileName, use, false, streams)) return status;
    DoorResult read = ReadAutoMessages(listing, DoorRunOf(streams));
    return ReportDoorOutcome(read, streams);
}

int Refuse(CliStreams streams, const std::string& text) {
    PrintMessage(streams.Err, text);
    return ExitStatus::Refused;
}

// The file outcome comes first, so a missing post is reported only when the save itself brought no
// failure.
int ReportSave(const AutoMessageSaved& saved, CliStreams streams) {
    if (int status = ReportDoorOutcome(saved.Result, streams)) return status;
    if (saved.PostMissing) return Refuse(streams, "the " + PostMissingReason(saved));
    return ExitStatus::Done;
}

// The listed post `number` names, as the editor's one-key prompt takes it.
const ListedPost* NumberedPost(const AutoMessageListing& listing, const std::string& number) {
    // Exactly one digit from 1 to 9 is taken: "0", "03" and "10" name no post. The pointer
    // returned points into the listing, so it is good only while the listing lives and is
    // unchanged.
    if (number.size() != 1 || number[0] < '1' || number[0] > '9') return nullptr;
    for (const ListedPost& post : listing.Posts)
        if (post.Number == number[0] - '0') return &post;
    return nullptr;
}

// A field of a post given on the command line: a text the prompts take,
// cleaned, refused when longer than the prompt takes (never cut). False with
// the reason, or with none when it is blank.
bool PostField(const std::string& what, const std::string& argument, const char* holder, size_t limit,
               std::string& field, std::string& refusal) {
    // Emptied first because an empty refusal has a meaning: together with false it tells the
    // caller the field was blank, and the caller then words its own message.
    refusal.clear();
    std::string typed;
    if (!DoorTextArgument(argument, typed, refusal)) {
        refusal = what + " " + refusal;
        return false;
    }
    // Cleaned before it is measured, so both the blank test and the limit apply to the text that
    // would be stored, not to what was typed.
    CleanText(typed);
    if (typed.empty()) return false;
    if (typed.size() > limit) {
        refusal = what + " has " + std::to_string(typed.size()) + " characters: " +
                  holder + " has at most " + std::to_string(limit);
        return false;
    }
    // Written only on success; a failed call leaves the caller's default in place.
    field = typed;
    return true;
}

}  // namespace

// Text lines go out as the loop runs, while JSON is gathered and written once at the end. With no
// posts, JSON output is an empty array and text output is nothing.
int AutomsgList(bool json, CliStreams streams) {
    AutoMessageListing listing;
    if (int status = ReadListing(listing, DoorFileUse::Read, streams)) return status;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const ListedPost& listed : listing.Posts) {
        if (json)
            list.push_back(PostOutputObject(listed.Number, listed.Post));
        else
            streams.Out << PostOutputLine(listed.Number, listed.Post);
    }
    if (json) streams.Out << list.dump(2) << "\n";
    return ExitStatus::Done;
}

// The name, date and text are all checked before the directory is looked at or the file is saved,
// so a refused argument leaves the door file as it was.
int AutomsgPost(const PostRequest& request, CliStreams streams) {
    std::string refusal;
    std::string poster = UnknownPoster;
    // The message can name the default poster because PostField has not touched it when the name
    // is blank.
    if (request.Name && !PostField("--name", *request.Name, "a poster", PosterTruncateLength, poster, refusal))
        return Refuse(streams, refusal.empty() ? "--name is empty: leave --name out to post as " + poster : refusal);
    std::string date = DateText();
    if (request.Date) {
        // Read once, so the check and the range in the message use the same year.
        int year = CurrentYear();
        if (request.Date->empty()) return Refuse(streams, "--date is empty: leave --date out for today's date");
        if (!CheckedDate(*request.Date, year, date))
            return Refuse(streams, "--date " + QuotedArgument(*request.Date) + " is no date the prompts take: MM-DD-YYYY, month 1-12, day up to the month's days (February 29), year " +
                                       std::to_string(LowestYear(year)) + "-" + std::to_string(HighestYear(year)));
    }
    std::string text;
    // A text that passes PostField but is not usable leaves the refusal empty too, and so gets the
    // same message as a blank one.
    if (!PostField("TEXT", request.Text, "a post", TextTruncateLength, text, refusal) || !PostTextUsable(text))
        return Refuse(streams, refusal.empty() ? "TEXT is blank: a post needs a text" : refusal);
    if (int status = RequireDoorDirectory(AutoMessageFileName, DoorFileUse::Make, request.Create, streams)) return status;
    return ReportSave(SaveAutoMessages(AddChange(PostLine(poster, date, text)), DoorRunOf(streams)), streams);
}

// Works in two steps: the number is looked up in a listing read now, then the save is given that
// listing with the number. A post reported missing by the save ends as a refusal through
// ReportSave.
int AutomsgDelete(const DeleteRequest& request, CliStreams streams) {
    AutoMessageListing listing;
    if (int status = ReadListing(listing, DoorFileUse::Change, streams)) return status;
    const ListedPost* post = NumberedPost(listing, request.Number);
    if (!post)
        return Refuse(streams, "no post is listed as " + QuotedArgument(request.Number) +
                                   " (see 'bvconfig automsg list'); nothing was deleted");
    // Posts of other nodes renumber the listing between a script's list and its
    // delete: the post given by its text must be the one under that number now.
    const std::string text = OutputText(post->Post.Text), poster = OutputText(post->Post.Poster.substr(0, PosterShown));
    // Only what the request gives is compared; with neither text nor poster the number alone
    // decides. The comparison is with the output form, and the poster is cut to PosterShown
    // characters first, so a longer one must be given in its cut form.
    if ((request.Text && *request.Text != text) || (request.Poster && *request.Poster != poster))
        return Refuse(streams, "post " + std::to_string(post->Number) + " is now \"" + poster + ": " + text + "\" of " +
                                   OutputText(post->Post.Date) + ", not the post given; nothing was deleted");
    return ReportSave(SaveAutoMessages(DeleteChange(listing, post->Number), DoorRunOf(streams)), streams);
}

int AutomsgKill(bool confirmed, CliStreams streams) {
    // Asked before anything else, so without the confirmation neither the directory nor the file
    // is looked at.
    if (!confirmed) return Refuse(streams, "automsg kill deletes every post: give --yes to confirm");
    if (int status = RequireDoorDirectory(AutoMessageFileName, DoorFileUse::Change, false, streams)) return status;
    DoorResult killed = KillAutoMessages(DoorRunOf(streams));
    return ReportDoorOutcome(killed, streams);
}
