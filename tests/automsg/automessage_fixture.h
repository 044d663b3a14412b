// The automessage editor as the main menu opens it: the frame drawn on
// 12-22-2026, BRIVELLE.DAT written from lines, keys scripted with the settling
// pause after each answer.
#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "automsg/automessage_editor.h"
#include "automsg/automessage_file.h"
#include "platform/simulation.h"
#include "support/golden.h"
#include "support/run_outcome.h"
#include "support/screen_checks.h"
#include "support/shell_fixture.h"
#include "support/temp_directory.h"

inline std::string PostLine(const std::string& poster, const std::string& date, const std::string& text) {
    return poster + "~" + date + "~" + text;
}

// Post n of a numbered series, all dated this month.
inline std::string NumberedPost(int n) {
    return PostLine("Poster " + std::to_string(n), "12-01-2026", "Text of post " + std::to_string(n));
}

inline std::vector<std::string> NumberedPosts(int first, int last) {
    std::vector<std::string> posts;
    for (int n = first; n <= last; ++n) posts.push_back(NumberedPost(n));
    return posts;
}

inline std::string CrLfLines(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    return bytes;
}

inline void WriteAutoMessages(const std::vector<std::string>& lines) {
    WriteFileBytes("BRIVELLE.DAT", CrLfLines(lines));
}

inline std::vector<std::string> AutoMessageLines() {
    std::string bytes = ReadFileBytes("BRIVELLE.DAT");
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(bytes.substr(start, end - start));
    if (start < bytes.size()) lines.push_back(bytes.substr(start) + "<no line end>");
    return lines;
}

// Each answer is followed by a pause in the operator's typing, so the
// settling pause after it has nothing to swallow.
inline void Answers(std::initializer_list<std::string> answers) {
    for (const std::string& answer : answers) {
        ScriptKeys(answer);
        ScriptWait(0.2);
    }
}

class AutoMessageTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        DrawStartingFrame();
        TheConsole.AutoMessages = {};
    }
    void UseDate(int year, int month, int day, double seconds = 12 * 3600 + 0.5) {
        Start = SimulationStart{25, year, month, day, seconds};
        ResetProgramState(TheConsole, Start);
        DrawStartingFrame();
        TheConsole.AutoMessages = {};
    }
    RunOutcome RunEditor() { return RunScreen(TheConsole, AutoMessageEditor); }
    // The prompt on row 3 up to its colon, without the answer box.
    std::string Prompt() {
        std::string row = RowText(3);
        return row.substr(0, row.find(':') + 1);
    }
    // The posts listed on screen, one text per row pair: "n poster|text".
    std::vector<std::string> ListedPosts() {
        std::vector<std::string> posts;
        for (int row = 5; row + 1 <= 22; row += 2) {
            std::string head = TrimmedRow(row);
            if (head.size() < 2 || head[1] != '\xC2') break;
            posts.push_back(head.substr(0, 1) + " " + head.substr(13, head.rfind(" on ") - 13) + "|" +
                            TrimmedRow(row + 1).substr(2));
        }
        return posts;
    }
};
