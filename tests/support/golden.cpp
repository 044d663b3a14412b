/*
 * Compares the simulated screen with a stored text picture, or rewrites that picture when the
 * environment asks for it. Both paths use the same capture of the screen, so a rewritten file
 * matches the next run of an unchanged screen. The comparison is byte for byte; the texts are
 * split into lines only for the report of a failure.
 */
#include "support/golden.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

bool UpdateRequested() {
    const char* update = std::getenv("BV_UPDATE_GOLDEN");
    // Only the exact value 1 counts; an unset variable or 0 leaves the files alone.
    return update && std::string(update) == "1";
}

// Through a temporary file and a rename, so a failed write leaves no half file.
bool WriteGolden(const std::string& path, const std::string& text) {
    std::string temporary = path + ".new";
    {
        std::ofstream out(temporary, std::ios::binary);
        out << text;
        // Flushing before the check brings out errors of writes still in the buffer, such as a
        // full disk.
        if (!out.flush()) {
            std::remove(temporary.c_str());
            return false;
        }
    }
    // The temporary file lies in the same directory, so the rename replaces the old picture in one
    // step.
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

std::string LineDifferences(const std::string& expected, const std::string& actual) {
    std::istringstream e(expected), a(actual);
    std::ostringstream diff;
    std::string line_e, line_a;
    for (int line = 1;; ++line) {
        // Both texts advance together, so a row inserted in one of them shifts the lines compared
        // after it.
        bool more_e = static_cast<bool>(std::getline(e, line_e));
        bool more_a = static_cast<bool>(std::getline(a, line_a));
        if (!more_e && !more_a) break;
        if (!more_e) line_e = "<missing>";
        if (!more_a) line_a = "<missing>";
        if (line_a != line_e) diff << "line " << line << "\n  expected: " << line_e << "\n  actual:   " << line_a << "\n";
    }
    return diff.str();
}

}  // namespace

::testing::AssertionResult MatchesGoldenScreenIn(const std::string& directory, const std::string& name) {
    std::string path = directory + "/" + name + ".screen";
    std::string actual = ScreenAsGoldenText();
    if (UpdateRequested()) {
        if (!WriteGolden(path, actual)) return ::testing::AssertionFailure() << "cannot write " << path;
        return ::testing::AssertionSuccess() << "wrote " << path;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return ::testing::AssertionFailure() << "no golden screen " << path
                                             << " (BV_UPDATE_GOLDEN=1 or `make golden` writes it)";
    std::stringstream expected;
    expected << in.rdbuf();
    if (expected.str() == actual) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "screen differs from " << path
                                         << " (BV_UPDATE_GOLDEN=1 or `make golden` rewrites it)\n"
                                         << LineDifferences(expected.str(), actual);
}

::testing::AssertionResult MatchesGoldenScreen(const std::string& name) {
    return MatchesGoldenScreenIn(BV_GOLDEN_DIR, name);
}
