#include "door/door_journal.h"

#include <algorithm>

#include "platform/content_hash.h"
#include "platform/files.h"

namespace {

constexpr const char* Magic = "BVCONFIG JOURNAL 2\n";
// The first version: the old head, no tail, an FNV-1a checksum.
constexpr const char* FirstMagic = "BVCONFIG JOURNAL 1\n";
constexpr size_t HashLength = 64;

bool ReadNumber(const std::string& bytes, size_t& at, std::uint64_t& value) {
    size_t start = at;
    value = 0;
    while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9' && at - start < 19)
        value = value * 10 + static_cast<std::uint64_t>(bytes[at++] - '0');
    return at > start;
}

bool Expect(const std::string& bytes, size_t& at, const std::string& text) {
    if (bytes.compare(at, text.size(), text) != 0) return false;
    at += text.size();
    return true;
}

bool ReadHash(const std::string& bytes, size_t& at, std::string& hash) {
    if (bytes.size() - at < HashLength) return false;
    hash = bytes.substr(at, HashLength);
    if (hash.find_first_not_of("0123456789abcdef") != std::string::npos) return false;
    at += HashLength;
    return true;
}

std::uint64_t Fnv1a(const std::string& bytes, size_t length) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (size_t i = 0; i < length; ++i) {
        // Unsigned, so bytes above 127 are not sign-extended into the upper bits of the hash.
        hash ^= static_cast<unsigned char>(bytes[i]);
        hash *= 1099511628211ULL;
    }
    return hash;
}

bool DecodeFirstVersion(const std::string& bytes, DoorJournal& journal) {
    size_t at = 0;
    std::uint64_t head = 0, added = 0;
    if (!Expect(bytes, at, FirstMagic) || !Expect(bytes, at, "inode ") || !ReadNumber(bytes, at, journal.Inode) ||
        !Expect(bytes, at, "\nold ") || !ReadNumber(bytes, at, journal.OldLength) || !Expect(bytes, at, " ") ||
        !ReadNumber(bytes, at, head) || !Expect(bytes, at, "\nnew ") || !ReadNumber(bytes, at, added) ||
        !Expect(bytes, at, "\n"))
        return false;
    constexpr size_t EndLength = 22;  // "\nend " 16 hex digits "\n"
    if (head > journal.OldLength || head > bytes.size() || added > bytes.size() ||
        bytes.size() - at != head + added + EndLength)
        return false;
    journal.OldHead = bytes.substr(at, head);
    journal.New = bytes.substr(at + head, added);
    const size_t body = at + head + added;
    static const char Hex[] = "0123456789abcdef";
    std::string end = "\nend ";
    for (int shift = 60; shift >= 0; shift -= 4) end += Hex[(Fnv1a(bytes, body) >> shift) & 15];
    return bytes.compare(body, EndLength, end + "\n") == 0;
}

// Whether `file`, up to `length`, holds at each place the old or (with
// `mixed`) the new byte, or (without) the new bytes up to some place and the
// old ones after it; `head` is the file's first bytes, as many as the new
// content has (fewer when the file is shorter).
bool OldOrNewBytes(const DoorJournal& journal, const std::string& head, bool mixed) {
    const std::string& added = journal.New;
    const std::string& old = journal.OldHead;
    size_t prefix = 0;
    while (prefix < head.size() && prefix < added.size() && head[prefix] == added[prefix]) ++prefix;
    for (size_t i = prefix; i < head.size(); ++i) {
        bool old_byte = i < old.size() && head[i] == old[i];
        bool new_byte = i < added.size() && head[i] == added[i];
        if (!old_byte && !(mixed && new_byte)) return false;
    }
    return true;
}

}  // namespace

std::string EncodeDoorJournal(const DoorJournal& journal) {
    std::string bytes = Magic;
    bytes += "inode " + std::to_string(journal.Inode) + "\n";
    bytes += "old " + std::to_string(journal.OldLength) + " " + std::to_string(journal.OldHead.size()) + " " +
             journal.OldTailHash + " " + std::to_string(journal.OldTailStored ? journal.OldTail.size() : 0) + "\n";
    bytes += "new " + std::to_string(journal.New.size()) + "\n";
    bytes += journal.OldHead;
    if (journal.OldTailStored) bytes += journal.OldTail;
    bytes += journal.New;
    return bytes + "\nend " + ContentHash(bytes) + "\n";
}

bool DecodeDoorJournal(const std::string& bytes, DoorJournal& journal) {
    journal = DoorJournal{};
    if (bytes.compare(0, std::string(FirstMagic).size(), FirstMagic) == 0) return DecodeFirstVersion(bytes, journal);
    size_t at = 0;
    std::uint64_t head = 0, tail = 0, added = 0;
    if (!Expect(bytes, at, Magic) || !Expect(bytes, at, "inode ") || !ReadNumber(bytes, at, journal.Inode) ||
        !Expect(bytes, at, "\nold ") || !ReadNumber(bytes, at, journal.OldLength) || !Expect(bytes, at, " ") ||
        !ReadNumber(bytes, at, head) || !Expect(bytes, at, " ") || !ReadHash(bytes, at, journal.OldTailHash) ||
        !Expect(bytes, at, " ") || !ReadNumber(bytes, at, tail) || !Expect(bytes, at, "\nnew ") ||
        !ReadNumber(bytes, at, added) || !Expect(bytes, at, "\n"))
        return false;
    const size_t EndLength = 6 + HashLength;  // "\nend " hash "\n"
    if (head > journal.OldLength || tail > journal.OldLength - head || (tail != 0 && head + tail != journal.OldLength) ||
        head > bytes.size() || tail > bytes.size() || added > bytes.size() ||
        bytes.size() - at != head + tail + added + EndLength)
        return false;
    journal.OldHead = bytes.substr(at, head);
    journal.OldTailStored = tail != 0 || head == journal.OldLength;
    journal.OldTail = bytes.substr(at + head, tail);
    journal.New = bytes.substr(at + head + tail, added);
    const size_t body = at + head + tail + added;
    if (bytes.compare(body, EndLength, "\nend " + ContentHash(std::string_view(bytes).substr(0, body)) + "\n") != 0)
        return false;
    // The tail kept must be the one its hash names.
    return !journal.OldTailStored || ContentHash(journal.OldTail) == journal.OldTailHash;
}

DoorFileState DoorFileStateOf(const DoorJournal& journal, const std::string& content) {
    DoorFileState file;
    file.Length = content.size();
    const size_t shown = std::min(content.size(), journal.New.size());
    file.Head = content.substr(0, shown);
    if (content.size() == journal.OldLength && content.size() > shown)
        file.TailHash = ContentHash(std::string_view(content).substr(shown));
    return file;
}

int ReadDoorFileState(int fd, std::uint64_t length, const DoorJournal& journal, DoorFileState& file) {
    file = DoorFileState{};
    file.Length = length;
    const std::uint64_t shown = std::min<std::uint64_t>(length, journal.New.size());
    if (int error = ReadFileStart(fd, shown, file.Head)) return error;
    if (file.Head.size() != shown) return EIO;
    if (length == journal.OldLength && length > shown) return FileRangeHash(fd, shown, length, file.TailHash);
    return 0;
}

DoorJournalState JudgeDoorJournal(const DoorJournal& journal, const DoorFileState& file) {
    const std::uint64_t old_length = journal.OldLength, new_length = journal.New.size();
    if (file.Length == new_length && file.Head == journal.New) return DoorJournalState::New;
    // A journal of the first version knows nothing of the old tail: it may
    // only be dropped when the rewrite is whole.
    if (journal.OldTailHash.empty()) return DoorJournalState::Other;
    // Behind the new content's length, a file as long as the old one holds the old tail.
    const std::string empty_tail = ContentHash("");
    const std::string& tail = file.TailHash.empty() ? empty_tail : file.TailHash;
    const bool old_tail = file.Length == old_length && tail == journal.OldTailHash;
    if (old_tail && file.Head == journal.OldHead) return DoorJournalState::Old;
    // An interrupted rewrite is as long as the old content (its tail not yet
    // cut), or, for a longer content, written past the old end; a shorter
    // content is cut only once it is written whole, so a file of its length
    // that is not it was written since, or (undo) a write-back failed on it.
    const bool longer = new_length > old_length;
    const bool as_long_as_old = file.Length == old_length && old_tail;
    const bool past_old_end = longer && file.Length > old_length && file.Length <= new_length;
    const bool truncated = !longer && file.Length == new_length;
    if ((as_long_as_old || past_old_end) && OldOrNewBytes(journal, file.Head, false))
        return DoorJournalState::Interrupted;
    if ((as_long_as_old || past_old_end || truncated) && OldOrNewBytes(journal, file.Head, true))
        return DoorJournalState::Mixed;
    return DoorJournalState::Other;
}

std::string DoorJournalName(const std::string& base) { return "." + base + ".bvconfig-journal"; }
std::string DoorUndoName(const std::string& base) { return "." + base + ".bvconfig-undo"; }
std::string DoorKeptJournalPrefix(const std::string& base) { return DoorJournalName(base) + "-kept-"; }
std::string DoorKeptUndoPrefix(const std::string& base) { return DoorUndoName(base) + "-kept-"; }
