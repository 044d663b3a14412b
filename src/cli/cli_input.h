// Everything the arguments of one run can give, as typed; the runs make the
// commands' requests of it.
#pragma once
#include <cstddef>
#include <optional>
#include <string>

struct CliInput {
    std::string Directory;  // -d
    bool OnlyThisMachine = false;  // --only-this-machine, or its older name --force-local-locks
    bool Create = false;           // --create
    bool Json = false;
    bool Stored = false;  // config get
    std::string Key, Value;
    std::optional<std::string> Name, Date;  // automsg post
    std::string Text;
    std::string Number;                              // automsg delete
    std::optional<std::string> MustHold, MustHavePoster;
    bool Yes = false;
    bool Once = false;
    std::string IntervalText = "1";
    double Interval = 1;
    std::string MostFindingsText = "100";
    size_t MostFindings = 0;
};
