/*
 * Lays the current directory out as rows of padded cells, between its path and the free space.
 * Each name is filtered in its raw UTF-8 form, turned into code page 437 with one byte per
 * character, padded and printed, so byte counts serve as column counts.
 */
#include "viewer/directory_listing.h"

#include <algorithm>

#include "doortext/codepage437.h"
#include "platform/directory.h"
#include "platform/text_screen.h"

namespace {

constexpr size_t CellWidth = 18;
constexpr size_t NameWidth = 8;
constexpr size_t ExtensionWidth = 4;  // the full stop and three characters
constexpr size_t TagWidth = 6;

void PrintCell(const std::string& cell) {
    int column = CursorColumn();
    // At column 1 no break is made, so a cell wider than the screen leaves no empty row. On 80
    // columns cells start at 1, 19, 37 and 55; a fifth would end at 90, so it wraps.
    if (column != 1 && column + static_cast<int>(cell.size()) - 1 > Screen().Columns) PrintLineEnd();
    PrintText(cell);
}

}  // namespace

std::string ListingCell(std::string_view name, bool directory) {
    std::string_view base = name;
    std::string extension;
    size_t dot = name.rfind('.');
    // A leading dot starts no extension; ".." needs its own test because its last dot is at index
    // 1.
    bool has_extension = dot != std::string_view::npos && dot > 0 && name != "..";
    if (has_extension) {
        base = name.substr(0, dot);
        extension = "." + std::string(name.substr(dot + 1));
    }
    size_t name_width = std::max(NameWidth, base.size());
    size_t extension_width = std::max(ExtensionWidth, extension.size());
    size_t needed = name_width + extension_width + TagWidth;
    // A base of 10 with an extension part of 4 needs 20 columns, so the name part gains 16 and the
    // cell is 36 wide.
    name_width += (needed + CellWidth - 1) / CellWidth * CellWidth - needed;

    std::string cell(base);
    cell.resize(name_width, ' ');
    extension.resize(extension_width, ' ');
    cell += extension;
    cell += directory ? "<DIR> " : "      ";
    return cell;
}

std::string ShownName(std::string_view name) { return Utf8ToCp437Replacing(name, '?'); }

bool IsListed(std::string_view name) { return name == "." || name == ".." || (!name.empty() && name[0] != '.'); }

void PrintDirectoryListing() {
    PrintText(ShownName(CurrentDirectoryPath()));
    PrintLineEnd();
    bool listed = false;
    for (const DirectoryEntry& entry : CurrentDirectoryEntries()) {
        if (!IsListed(entry.Name)) continue;
        PrintCell(ListingCell(ShownName(entry.Name), entry.Directory));
        listed = true;
    }
    if (listed) PrintLineEnd();
    PrintText(" " + std::to_string(FreeBytes()) + " Bytes free");
    PrintLineEnd();
}
