// BRIVELLE.DAT of any bytes, loaded by the editor: the last 17 usable lines
// are kept, the valid posts of the window are drawn in order, and the pruning
// rewrite leaves only lines of the input, in their order, never more of them;
// a load that prunes nothing leaves the file byte for byte. Then one post is
// added, as the editor's Add does, to the file as the load left it, and what
// that save wrote is loaded again: cleaning a cleaned line changes nothing, so
// the posts nobody touched are kept, and written back, byte for byte.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "automsg/automessage_file.h"
#include "fuzz_support.h"
#include "doortext/text_cleaning.h"

namespace {

// What the load should keep: cut to 255, cleaned, holding a '~'.
std::vector<std::string> UsableLines(const std::vector<std::string>& lines) {
    std::vector<std::string> usable;
    for (const std::string& raw : lines) {
        std::string line = CleanedText(raw.substr(0, LineTruncateLength));
        if (!line.empty() && line.find('~') != std::string::npos) usable.push_back(line);
    }
    if (usable.size() > static_cast<size_t>(ListedLineLimit)) usable.erase(usable.begin(), usable.end() - ListedLineLimit);
    return usable;
}

bool IsSubsequence(const std::vector<std::string>& part, const std::vector<std::string>& whole) {
    size_t at = 0;
    for (const std::string& line : whole)
        if (at < part.size() && part[at] == line) ++at;
    return at == part.size();
}

struct Drawn {
    int Number;
    AutoMessage Post;
};

// `on_disk`: the lines the file holds after the load, all of them usable.
void CheckAdd(const std::vector<std::string>& on_disk, const std::string& before_add) {
    const std::string added = "Fuzz~12-22-2026~Added";
    size_t kept = std::min(on_disk.size(), static_cast<size_t>(ListedLineLimit));
    size_t window = std::min(kept, static_cast<size_t>(ShownLimit));
    std::vector<std::string> listed(on_disk.begin() + static_cast<std::ptrdiff_t>(kept - window),
                                    on_disk.begin() + static_cast<std::ptrdiff_t>(kept));
    if (listed.size() > static_cast<size_t>(ShownLimit - 1)) listed.erase(listed.begin());
    listed.push_back(added);
    FuzzCheck(SaveAutoMessages(FuzzConsole(), AddChange(added)), "the addition is written", before_add);
    bool exists = false, exact = false;
    std::string file = ReadWholeFile(AutoMessageFileName, exists);
    const std::vector<std::string> written = SplitWrittenLines(file, exact);
    FuzzCheck(written == listed && exact, "an addition writes the listed posts and the new one", before_add);

    FuzzCheck(LoadAutoMessages(FuzzConsole(), [](const AutoMessage&, int) {}), "the saved posts are listed", file);
    FuzzCheck(FuzzConsole().AutoMessages.List.LastLines == written, "a saved post is kept as it was written", file);
    // Lines the window did not validate before (older than it) may be pruned now.
    bool all_valid = true;
    for (const std::string& line : written) {
        AutoMessage post;
        all_valid = all_valid && ParseAutoMessage(line, post);
    }
    if (all_valid)
        FuzzCheck(ReadWholeFile(AutoMessageFileName, exists) == file,
                  "a load of saved valid posts leaves them byte for byte", file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    EnterFuzzDirectory();
    std::string bytes(reinterpret_cast<const char*>(data), size);
    WriteWholeFile(AutoMessageFileName, bytes);
    const std::vector<std::string> input = SplitDoorLines(bytes);
    const std::vector<std::string> usable = UsableLines(input);

    std::vector<Drawn> drawn;
    bool any = LoadAutoMessages(FuzzConsole(), [&drawn](const AutoMessage& post, int number) { drawn.push_back({number, post}); });
    bool exists = false;
    std::string after = ReadWholeFile(AutoMessageFileName, exists);
    FuzzCheck(StrayEntries(AutoMessageFileName).empty(), "no journal is left", bytes);
    FuzzCheck(any == !bytes.empty(), "only an empty file means no posts", bytes);
    if (bytes.empty()) {
        FuzzCheck(!exists, "an empty file is deleted");
        return 0;
    }
    FuzzCheck(exists, "a file with content stays", bytes);

    const AutoMessageListing& list = FuzzConsole().AutoMessages.List;
    const int kept_count = static_cast<int>(list.LastLines.size());
    FuzzCheck(list.LastLines.size() == usable.size(), "the last 17 usable lines are kept", bytes);
    for (size_t i = 0; i < usable.size(); ++i) FuzzCheck(list.LastLines[i] == usable[i], "a kept line", usable[i]);
    const int window = std::min<int>(kept_count, ShownLimit);
    FuzzCheck(list.ShownCount == window, "every window line takes a number", bytes);

    std::vector<std::string> expected;  // the kept lines less the window's invalid ones
    for (int i = 0; i < kept_count; ++i) {
        bool in_window = i >= kept_count - window;
        AutoMessage post;
        if (!in_window || ParseAutoMessage(list.LastLines[static_cast<size_t>(i)], post))
            expected.push_back(list.LastLines[static_cast<size_t>(i)]);
    }
    int last = 0;
    for (const Drawn& d : drawn) {
        FuzzCheck(d.Number > last && d.Number <= window, "posts are drawn in order under numbers 1 to 9", bytes);
        last = d.Number;
        AutoMessage again;
        FuzzCheck(ParseAutoMessage(list.ShownSlots[static_cast<size_t>(d.Number)], again), "a drawn post is valid");
        FuzzCheck(again.Poster == d.Post.Poster && again.Text == d.Post.Text, "the drawn post is its slot's");
    }
    FuzzCheck(static_cast<int>(drawn.size() + (usable.size() - expected.size())) == window,
              "every window post is either drawn or pruned", bytes);

    if (expected.size() == usable.size()) {
        FuzzCheck(after == bytes, "a load that prunes nothing leaves the file as it was", bytes);
    } else {
        bool exact = false;
        std::vector<std::string> written = SplitWrittenLines(after, exact);
        FuzzCheck(exact, "the rewrite ends every line with CR LF", after);
        FuzzCheck(written.size() <= input.size(), "the rewrite holds no more lines than the input", after);
        FuzzCheck(IsSubsequence(written, usable), "the rewrite holds lines of the input in order", after);
        FuzzCheck(written == expected, "the rewrite drops exactly the invalid posts", after);
    }
    CheckAdd(expected, bytes);
    FuzzCheck(StrayEntries(AutoMessageFileName).empty(), "no temporary file is left after the addition", bytes);
    return 0;
}
