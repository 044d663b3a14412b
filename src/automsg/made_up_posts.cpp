/*
 * Shows a made-up post and redraws parts of it by key until it is saved or left. The post is kept
 * as three list indexes, not as text. The screen and the save look the poster and tagline up
 * through the same functions, so the words saved are the words last shown.
 */
#include "automsg/made_up_posts.h"

#include <string>
#include <vector>

#include "automsg/automessage_file.h"
#include "automsg/command_prompts.h"
#include "doortext/numeric_value.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/random.h"
#include "platform/text_screen.h"
#include "shell/console.h"
#include "shell/frame.h"
#include "toolkit/menu_bar.h"
#include "toolkit/screen_primitives.h"

namespace {

constexpr const char* GeneratorMenu =
    "[A]utoMessage  [B]oth Names  [F]irst Name  [L]ast Name  [S]ave Message  [R]eturn";

struct MadeUpPost {
    long long Tagline = 1;
    long long Surname = 1;
    long long FirstName = 1;
};

// The lists are indexed from 1; entry 0 is unused.
size_t EntriesOf(const std::vector<std::string>& list) { return list.empty() ? 0 : list.size() - 1; }

// An empty list has no valid index, but the draw still returns a number; EntryOf then gives empty
// text for it.
long long DrawFrom(RandomGenerator& random, const std::vector<std::string>& list) {
    return DrawListIndex(random, EntriesOf(list));
}

// Returns a reference, so the empty text for a bad index is static and outlives the call.
const std::string& EntryOf(const std::vector<std::string>& list, long long index) {
    static const std::string none;
    // The test for less than 1 is what stops 0: the second test alone would let it through to the
    // unused entry.
    if (index < 1 || static_cast<size_t>(index) > EntriesOf(list)) return none;
    return list[static_cast<size_t>(index)];
}

// The space is added whatever the lookups give, so two failed lookups make a poster of one space.
std::string PosterOf(const Console& console, const MadeUpPost& post) {
    const NameListsRecord& lists = console.NameLists;
    return EntryOf(lists.FirstNames, post.FirstName) + " " + EntryOf(lists.Surnames, post.Surname);
}

const std::string& TaglineOf(const Console& console, const MadeUpPost& post) {
    return EntryOf(console.NameLists.Taglines, post.Tagline);
}

// Each call draws from the same position over the last post, so the rest of the row is cleared: a
// short tagline would otherwise leave the tail of a longer one.
void ShowMadeUpPost(Console& console, const MadeUpPost& post) {
    Locate(5, 1);
    SetColours(15, 0);
    PrintText("Posted By");
    SetForeground(7);
    PrintText(": ");
    SetForeground(14);
    PrintText(PosterOf(console, post));
    SetForeground(15);
    PrintText(" on ");
    SetForeground(10);
    ShowDate(console, "", DateForm::Long);
    SetForeground(11);
    PrintText(TaglineOf(console, post));
    ClearToColumn(RightEdge(console));
    PrintLineEnd();
}

}  // namespace

// With 10 entries and r = 0.25 the steps give 0.25 x 9 = 2.25, then 3.25, so index 3. With 4
// entries and r = 0.5 they give 1.5, then 2.5, which rounds to the even 2.
long long DrawListIndex(RandomGenerator& random, size_t entries) {
    float r = RandomNumber(random);
    // Single precision step by step, as the door's arithmetic did it.
    float multiplier = static_cast<float>(entries) - 1.0f;
    float scaled = r * multiplier;
    float index = scaled + 1.0f;
    return RoundToWhole(index);
}

void FakeAutoMessageGenerator(Console& console) {
    ClearWorkArea(console);
    ClearPromptRow(console);
    MenuBar(GeneratorMenu, LineColour(console, 2), 0);
    const NameListsRecord& lists = console.NameLists;
    MadeUpPost post;
    // The three draws take their numbers from one generator, so their order decides which list
    // gets which number.
    post.Tagline = DrawFrom(console.Random, lists.Taglines);
    post.Surname = DrawFrom(console.Random, lists.Surnames);
    post.FirstName = DrawFrom(console.Random, lists.FirstNames);
    std::string key;
    for (;;) {
        ShowMadeUpPost(console, post);
        WaitMenuKey(console, key);
        if (key == Key::Escape || key == "R") return;
        if (key == "A") {
            post.Tagline = DrawFrom(console.Random, lists.Taglines);
        } else if (key == "B") {
            post.Surname = DrawFrom(console.Random, lists.Surnames);
            post.FirstName = DrawFrom(console.Random, lists.FirstNames);
        } else if (key == "F") {
            post.FirstName = DrawFrom(console.Random, lists.FirstNames);
        } else if (key == "L") {
            post.Surname = DrawFrom(console.Random, lists.Surnames);
        } else if (key == "S") {
            // The line is built from the indexes still on screen, and the save ends the generator.
            // A key that matches no branch only shows the same post again.
            const std::string line = PostLine(PosterOf(console, post), DateText(), TaglineOf(console, post));
            SaveAutoMessages(console, AddChange(line));
            return;
        }
    }
}
