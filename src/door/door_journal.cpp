/*
 * Turns a rewrite's journal into bytes and back, and judges from a file's content how far that
 * rewrite got. The bytes are a text header with the lengths, the raw old and new content, and a
 * checksum over all of it. Decoding accepts only an exact match of that layout, and the judgement
 * then compares the file with both contents.
 */
#include "door/door_journal.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "door/door_path.h"

namespace {

constexpr const char* Magic = "BVCONFIG JOURNAL 1\n";

std::uint64_t Fnv1a(const std::string& bytes, size_t length) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (size_t i = 0; i < length; ++i) {
        // Unsigned, so bytes above 127 are not sign-extended into the upper bits of the hash.
        hash ^= static_cast<unsigned char>(bytes[i]);
        hash *= 1099511628211ULL;
    }
    return hash;
}

bool ReadNumber(const std::string& bytes, size_t& at, std::uint64_t& value) {
    size_t start = at;
    value = 0;
    // At most 20 digits are taken; a further one is left for the next Expect to reject.
    while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9' && at - start < 20)
        value = value * 10 + static_cast<std::uint64_t>(bytes[at++] - '0');
    return at > start;
}

bool Expect(const std::string& bytes, size_t& at, const std::string& text) {
    if (bytes.compare(at, text.size(), text) != 0) return false;
    at += text.size();
    return true;
}

}  // namespace

std::string EncodeDoorJournal(const DoorJournal& journal) {
    std::string bytes = Magic;
    bytes += "inode " + std::to_string(journal.Inode) + "\n";
    bytes += "old " + std::to_string(journal.OldLength) + " " + std::to_string(journal.OldHead.size()) + "\n";
    bytes += "new " + std::to_string(journal.New.size()) + "\n";
    bytes += journal.OldHead;
    bytes += journal.New;
    char end[40];
    std::snprintf(end, sizeof end, "\nend %016" PRIx64 "\n", Fnv1a(bytes, bytes.size()));
    return bytes + end;
}

bool DecodeDoorJournal(const std::string& bytes, DoorJournal& journal) {
    // After a false return the journal may hold the fields parsed so far, so it counts only on
    // true.
    journal = DoorJournal{};
    size_t at = 0;
    std::uint64_t head = 0, added = 0;
    if (!Expect(bytes, at, Magic) || !Expect(bytes, at, "inode ") || !ReadNumber(bytes, at, journal.Inode) ||
        !Expect(bytes, at, "\nold ") || !ReadNumber(bytes, at, journal.OldLength) || !Expect(bytes, at, " ") ||
        !ReadNumber(bytes, at, head) || !Expect(bytes, at, "\nnew ") || !ReadNumber(bytes, at, added) ||
        !Expect(bytes, at, "\n"))
        return false;
    constexpr size_t EndLength = 22;  // "\nend " 16 hex digits "\n"
    // Each length is bounded by the buffer first, so the sum cannot wrap and the substr calls
    // below stay inside it.
    if (head > journal.OldLength || head > bytes.size() || added > bytes.size() ||
        bytes.size() - at != head + added + EndLength)
        return false;
    journal.OldHead = bytes.substr(at, head);
    journal.New = bytes.substr(at + head, added);
    char end[40];
    size_t body = at + head + added;
    std::snprintf(end, sizeof end, "\nend %016" PRIx64 "\n", Fnv1a(bytes, body));
    return bytes.compare(body, EndLength, end) == 0;
}

std::uint64_t DoorJournalReadLength(const DoorJournal& journal) {
    // The extra byte exposes a longer file: with lengths 10 and 6, reading 11 bytes shows growth
    // that 10 would hide.
    return std::max<std::uint64_t>(journal.OldLength, journal.New.size()) + 1;
}

DoorJournalState JudgeDoorJournal(const DoorJournal& journal, const std::string& file) {
    const std::string& added = journal.New;
    const std::string& head = journal.OldHead;
    const std::uint64_t old_length = journal.OldLength;
    if (file == added) return DoorJournalState::New;
    if (file.size() == old_length && file.compare(0, head.size(), head) == 0) return DoorJournalState::Old;
    // A rewrite stopped part way: the new content up to some point, the old
    // bytes behind it (room reserved past the old end reads as zeros). The old
    // tail past the head was never written, so it is not looked at.
    const std::uint64_t longest = std::max<std::uint64_t>(old_length, added.size());
    // A file shorter than the old one passes only as the whole new content, matched above.
    if (file.size() < old_length || file.size() > longest) return DoorJournalState::Other;
    size_t prefix = 0;
    while (prefix < file.size() && prefix < added.size() && file[prefix] == added[prefix]) ++prefix;
    // The last byte that is not as the old content had it must lie in that prefix.
    for (size_t i = file.size(); i-- > prefix;) {
        // With old "abcd" all in the head and new "uvwxyz", a file of "uvcd" and two zero bytes
        // has prefix 2; the zeros lie past the old end and "cd" is old, so it is Interrupted.
        bool old_byte = i < head.size() ? file[i] == head[i] : (i >= old_length ? file[i] == '\0' : true);
        if (!old_byte) return DoorJournalState::Other;
    }
    return DoorJournalState::Interrupted;
}

std::string DoorJournalPath(const std::string& target) {
    return InDirectory(DirectoryOf(target), "." + BaseOf(target) + ".bvconfig-journal");
}

// The live journal's name lacks the "-kept-" part, so a search by this prefix passes it over.
std::string DoorKeptJournalPrefix(const std::string& target) {
    return "." + BaseOf(target) + ".bvconfig-journal-kept-";
}
