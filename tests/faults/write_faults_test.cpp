// Every way the program writes a door file, failing at every step of the write
// with every usual reason: the old file stays byte for byte, no journal is
// left, and either the program ends with a report that names the file and
// why, or (a change of BRIVELLE.DAT) the status line names them and the editor
// goes on.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "app/main_menu.h"
#include "automsg/automessage_file.h"
#include "platform/backend.h"
#include "platform/file_faults.h"
#include "platform/files.h"
#include "platform/simulation.h"
#include "shell/console.h"
#include "support/run_outcome.h"
#include "support/screen_checks.h"
#include "support/shell_fixture.h"
#include "support/temp_directory.h"

namespace {

// When the fault is set: as the last scripted key is read (nothing is written
// between that key and the save), or once the listing has drawn a post (the
// load has closed its reader, so the fault falls on the pruning rewrite).
enum class Moment { LastKey, PostDrawn };

struct WritePath {
    const char* Name;
    const char* File;
    std::string OldBytes;
    void (*Script)();
    Moment When;
    const char* Action;  // the word of the report
    std::vector<FileStep> Steps;
    bool Ends = true;  // false: the status line reports it and the program goes on
};

struct FaultCase {
    const WritePath* Path;
    FileStep Step;
    int Error;
};

std::string CrLf(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    return bytes;
}

const std::string ThreePosts = CrLf({"Ann~12-01-2026~first", "Bob~12-02-2026~second", "Cy~12-03-2026~third"});
const std::string WithAnOldPost = CrLf({"Ann~12-01-2026~first", "Old~01-01-2020~gone", "Cy~12-03-2026~third"});

// An answer, then the operator's pause that outlasts the settling pause after it.
void Answer(const char* keys) {
    ScriptKeys(keys);
    ScriptWait(0.2);
}

void SaveEditedTopic() { ScriptKeys("CTnew topic\rS"); }
void AddPost() {
    ScriptKeys("AA");
    for (const char* answer : {"Dee\r", "\r", "\r", "\r"}) Answer(answer);
    ScriptKeys("Hello\r");
}
void DeletePost() { ScriptKeys("AD2"); }
void EditPost() {
    ScriptKeys("AE1");
    for (const char* answer : {"Ann\r", "\r", "\r", "\r"}) Answer(answer);
    ScriptKeys("changed\r");
}
void SaveMadeUpPost() { ScriptKeys("AFS"); }
void OpenListing() { ScriptKeys("A"); }
void KillAll() { ScriptKeys("AMY"); }
void ReloadSettings() { ScriptKeys("CL"); }

const std::vector<FileStep> RewriteSteps{FileStep::Write, FileStep::Sync};

const WritePath Paths[] = {
    {"ConfigSave", "BRIVELLE.CFG", "TS:old topic\r\nMS:600\r\n", SaveEditedTopic, Moment::LastKey, "write", RewriteSteps, false},
    {"Add", "BRIVELLE.DAT", ThreePosts, AddPost, Moment::LastKey, "write", RewriteSteps, false},
    {"Delete", "BRIVELLE.DAT", ThreePosts, DeletePost, Moment::LastKey, "write", RewriteSteps, false},
    {"Edit", "BRIVELLE.DAT", ThreePosts, EditPost, Moment::LastKey, "write", RewriteSteps, false},
    {"GeneratorSave", "BRIVELLE.DAT", ThreePosts, SaveMadeUpPost, Moment::LastKey, "write", RewriteSteps, false},
    {"Pruning", "BRIVELLE.DAT", WithAnOldPost, OpenListing, Moment::PostDrawn, "write", RewriteSteps, false},
    {"MassKill", "BRIVELLE.DAT", ThreePosts, KillAll, Moment::LastKey, "write", RewriteSteps, false},
    // An empty door file is deleted when it is read.
    {"EmptyConfigReload", "BRIVELLE.CFG", "", ReloadSettings, Moment::LastKey, "delete", {FileStep::Remove}},
    {"EmptyPostsListing", "BRIVELLE.DAT", "", OpenListing, Moment::LastKey, "delete", {FileStep::Remove}},
};

// Names in the test listing in place of addresses.
void PrintTo(const WritePath* path, std::ostream* out) { *out << path->Name; }

std::vector<FaultCase> AllCases() {
    std::vector<FaultCase> cases;
    for (const WritePath& path : Paths)
        for (FileStep step : path.Steps)
            for (int error : {ENOSPC, EACCES, EROFS, EIO}) cases.push_back({&path, step, error});
    return cases;
}

const char* StepName(FileStep step) {
    switch (step) {
        case FileStep::Open: return "Open";
        case FileStep::Write: return "Write";
        case FileStep::Sync: return "Sync";
        case FileStep::Truncate: return "Truncate";
        case FileStep::Remove: return "Remove";
        case FileStep::DoorOpen: return "DoorOpen";
        case FileStep::DoorStat: return "DoorStat";
        case FileStep::DoorLock: return "DoorLock";
        case FileStep::DoorRead: return "DoorRead";
        case FileStep::Count: break;
    }
    return "?";
}

const char* ErrorName(int error) {
    switch (error) {
        case ENOSPC: return "ENOSPC";
        case EACCES: return "EACCES";
        case EROFS: return "EROFS";
        case EIO: return "EIO";
    }
    return "other";
}

// The simulated machine with two taps that set the armed fault at its moment.
struct ArmedFault {
    bool Armed = false;
    Moment When = Moment::LastKey;
    FileStep Step = FileStep::Open;
    int Error = 0;
    PlatformBackend Simulated;
    const Console* Watched = nullptr;  // the console the run draws
};
ArmedFault Armed;

void FireFault() {
    InjectFileFault(Armed.Step, Armed.Error);
    Armed.Armed = false;
}

std::string TappedReadKey() {
    std::string key = Armed.Simulated.ReadKey();
    if (Armed.Armed && Armed.When == Moment::LastKey && !key.empty() && ScriptFinished()) FireFault();
    return key;
}

void TappedBusy() {
    if (Armed.Armed && Armed.When == Moment::PostDrawn && Armed.Watched->AutoMessages.List.ShownCount >= 1) FireFault();
}

void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << c.Path->Name << " " << StepName(c.Step) << " " << ErrorName(c.Error);
}

std::set<std::string> DirectoryEntries() {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(".")) names.insert(entry.path().filename().string());
    return names;
}

class WriteFaultTest : public ShellTest, public ::testing::WithParamInterface<FaultCase> {
protected:
    // The main menu from its first drawing, with the fault armed for its moment.
    RunOutcome RunWithFault(const FaultCase& c) {
        TheConsole.AutoMessages.List = AutoMessageListing{};
        Armed = ArmedFault{true, c.Path->When, c.Step, c.Error, Backend(), &TheConsole};
        PlatformBackend tapped = Armed.Simulated;
        tapped.ReadKey = TappedReadKey;
        tapped.Busy = TappedBusy;
        AttachBackend(tapped);
        c.Path->Script();
        return RunScreen(TheConsole, MainMenu);
    }
};

TEST_P(WriteFaultTest, TheOldFileStaysAndTheProgramEndsWithAReport) {
    const FaultCase& c = GetParam();
    WriteFileBytes(c.Path->File, c.Path->OldBytes);
    const std::set<std::string> before = DirectoryEntries();

    RunOutcome outcome = RunWithFault(c);
    EXPECT_FALSE(Armed.Armed) << "the script never reached the moment of the fault";
    if (c.Path->Ends) {
        EXPECT_TRUE(outcome.Ended);
        EXPECT_NE(outcome.Status, 0);
        EXPECT_NE(outcome.Report.find(std::string("cannot ") + c.Path->Action + " " + c.Path->File), std::string::npos)
            << outcome.Report;
        EXPECT_NE(outcome.Report.find(std::strerror(c.Error)), std::string::npos) << outcome.Report;
    } else {
        EXPECT_TRUE(outcome.WaitingForKey) << outcome.Report;
        const std::string status = RowText(TheConsole.ScreenRows);
        EXPECT_NE(status.find(std::string("Cannot ") + c.Path->Action + " " + c.Path->File), std::string::npos)
            << status;
        EXPECT_NE(status.find(std::strerror(c.Error)), std::string::npos) << status;
    }
    EXPECT_EQ(ReadFileBytes(c.Path->File), c.Path->OldBytes);
    EXPECT_EQ(DirectoryEntries(), before) << "no journal is left";
}

INSTANTIATE_TEST_SUITE_P(EveryWritePath, WriteFaultTest, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<FaultCase>& test) {
                             return std::string(test.param.Path->Name) + "_" + StepName(test.param.Step) + "_" +
                                    ErrorName(test.param.Error);
                         });

// The same scripts without a fault do write: each case above fails a real save.
class WritePathTest : public ShellTest, public ::testing::WithParamInterface<const WritePath*> {};

TEST_P(WritePathTest, WithoutAFaultTheFileChanges) {
    const WritePath& path = *GetParam();
    WriteFileBytes(path.File, path.OldBytes);
    TheConsole.AutoMessages.List = AutoMessageListing{};
    path.Script();
    RunOutcome outcome = RunScreen(TheConsole, MainMenu);
    EXPECT_TRUE(outcome.WaitingForKey);
    EXPECT_FALSE(FileExists(path.File) && ReadFileBytes(path.File) == path.OldBytes);
    std::set<std::string> after = DirectoryEntries();
    after.erase(path.File);
    EXPECT_EQ(after, std::set<std::string>{});
}

std::vector<const WritePath*> AllPaths() {
    std::vector<const WritePath*> paths;
    for (const WritePath& path : Paths) paths.push_back(&path);
    return paths;
}

INSTANTIATE_TEST_SUITE_P(EveryWritePath, WritePathTest, ::testing::ValuesIn(AllPaths()),
                         [](const ::testing::TestParamInfo<const WritePath*>& test) { return test.param->Name; });

}  // namespace
