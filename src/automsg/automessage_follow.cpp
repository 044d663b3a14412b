#include "automsg/automessage_follow.h"

#include <map>

#include "door/door_file_stamp.h"
#include "platform/change_watch.h"

namespace {

std::string Counted(size_t count, const char* one, const char* many) {
    return std::to_string(count) + (count == 1 ? one : many);
}

// The file holds what the listing was drawn from, or that less the lines the
// listing pruned itself.
bool AsListed(const AutoMessageListing& peek, const AutoMessageListing& listed) {
    if (peek.HasPosts == listed.HasPosts && peek.LastLines == listed.LastLines) return true;
    if (listed.Pruned.empty()) return false;
    std::vector<std::string> pruned;
    for (size_t i = 0, next = 0; i < listed.LastLines.size(); ++i) {
        if (next < listed.Pruned.size() && listed.Pruned[next] == i) {
            ++next;
            continue;
        }
        pruned.push_back(listed.LastLines[i]);
    }
    // A file pruned of every line is left empty: it lists no posts.
    return peek.LastLines == pruned && (peek.HasPosts == listed.HasPosts || pruned.empty());
}

}  // namespace

void NoteListedFile(AutoMessageStateRecord& editor) { editor.Listed = StampDoorFile(AutoMessageFileName); }

bool ListedFileChanged(AutoMessageStateRecord& editor, const DoorRun& run, ChangeWatch& watch) {
    const AutoMessageListing& listed = editor.List;
    DoorFileStamp now = StampDoorFile(AutoMessageFileName);
    WatchChangesOf(watch, now.Path);
    if (now == editor.Listed || DoorFileBeingChanged(AutoMessageFileName)) return false;
    AutoMessageListing peek;
    // No notice: the listing that follows a change shows its own wait.
    if (!ReadAutoMessages(peek, run).Ok) return false;  // looked at again at the next change
    if (AsListed(peek, listed)) {
        editor.Listed = now;  // touched, written back alike, or pruned by the listing itself
        return false;
    }
    return true;
}

std::string ListingChangeText(const AutoMessageListing& before, const AutoMessageListing& after) {
    // Posts are told apart by their lines; equal lines count one each.
    std::map<std::string, long> count;
    for (const ListedPost& post : after.Posts) ++count[post.Line];
    for (const ListedPost& post : before.Posts) --count[post.Line];
    size_t added = 0, gone = 0;
    for (const auto& [line, n] : count) (n > 0 ? added : gone) += static_cast<size_t>(n > 0 ? n : -n);
    std::string text;
    if (added) text = Counted(added, " new post", " new posts");
    if (gone) text += (text.empty() ? "" : ", ") + Counted(gone, " post gone", " posts gone");
    return text;
}
