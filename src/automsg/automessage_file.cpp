#include "automsg/automessage_file.h"

#include <algorithm>
#include <vector>

#include "platform/files.h"
#include "platform/numeric_value.h"
#include "platform/program_end.h"
#include "toolkit/screen_primitives.h"

AutoMessageListRecord AutoMessageList;

namespace {

// Closes the reader however the load ends, an error report included.
struct ReaderHold {
    LineReader Reader;
    ~ReaderHold() { CloseLineReader(Reader); }
};

// Only the first 17 usable lines are read; the rest of the file is never touched.
void ReadKeptLines(AutoMessageListRecord& list) {
    std::string path = DoorFilePath(AutoMessageFileName);
    ReaderHold hold;
    if (int error = OpenLineReader(hold.Reader, path)) FailFile("read", path, error);
    std::string line;
    while (list.KeptCount < KeptLimit && ReadLine(hold.Reader, line, LineCut)) {
        CleanText(line);
        if (line.empty() || line.find('~') == std::string::npos) continue;
        list.KeptLines[static_cast<size_t>(list.KeptCount++)] = line;
    }
}

void RewriteWithout(const AutoMessageListRecord& list, const std::array<bool, KeptLimit>& failed) {
    std::vector<std::string> lines;
    for (int i = 0; i < list.KeptCount; ++i)
        if (!failed[static_cast<size_t>(i)]) lines.push_back(list.KeptLines[static_cast<size_t>(i)]);
    ReplaceFileLines(AutoMessageFileName, lines);
}

}  // namespace

bool LoadAutoMessages(const PostDrawing& draw) {
    AutoMessageListRecord& list = AutoMessageList;
    list.KeptLines.fill({});
    list.ShownSlots.fill({});
    list.KeptCount = 0;
    list.ShownCount = 0;
    if (!DoorFileHasContent(AutoMessageFileName)) return false;
    ReadKeptLines(list);

    std::array<bool, KeptLimit> failed{};
    for (int i = std::max(list.KeptCount - ShownLimit, 0); i < list.KeptCount; ++i) {
        const std::string& line = list.KeptLines[static_cast<size_t>(i)];
        // The number is used up before the check, so a failed post leaves a gap.
        list.ShownSlots[static_cast<size_t>(++list.ShownCount)] = line;
        AutoMessage post;
        if (ParseAutoMessage(line, post)) {
            draw(post, list.ShownCount);
            continue;
        }
        failed[static_cast<size_t>(i)] = true;
        RewriteWithout(list, failed);
    }
    return true;
}

void SaveAutoMessages() {
    AutoMessageListRecord& list = AutoMessageList;
    // A tenth post pushes out the oldest listed one.
    int first = !list.PendingNew.empty() && list.ShownCount > ShownLimit - 1 ? 2 : 1;
    std::vector<std::string> lines;
    for (int k = first; k <= ShownLimit; ++k) {
        if (static_cast<float>(k) == list.ReplaceSlot) {
            if (!list.PendingReplacement.empty()) lines.push_back(list.PendingReplacement);
            list.ReplaceSlot = 0;
            list.PendingReplacement.clear();
        } else if (const std::string& line = list.ShownSlots[static_cast<size_t>(k)]; !line.empty()) {
            lines.push_back(line);
        }
    }
    if (!list.PendingNew.empty()) lines.push_back(list.PendingNew);
    list.PendingNew.clear();
    list.PendingReplacement.clear();
    list.ReplaceSlot = 0;
    ReplaceFileLines(AutoMessageFileName, lines);
}

const std::string& ShownSlotAt(float number) {
    static const std::string none;
    long long index = RoundToWhole(number);
    if (index < 0 || index >= KeptLimit) return none;
    return AutoMessageList.ShownSlots[static_cast<size_t>(index)];
}
