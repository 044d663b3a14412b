#include "support/golden.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

::testing::AssertionResult MatchesGoldenScreen(const std::string& name) {
    std::string path = std::string(BV_GOLDEN_DIR) + "/" + name + ".screen";
    std::string actual = ScreenAsGoldenText();
    std::ifstream in(path, std::ios::binary);
    const char* update = std::getenv("BV_UPDATE_GOLDEN");
    if (!in || (update && std::string(update) == "1")) {
        std::ofstream(path, std::ios::binary) << actual;
        return ::testing::AssertionSuccess() << "wrote " << path;
    }
    std::stringstream expected;
    expected << in.rdbuf();
    if (expected.str() == actual) return ::testing::AssertionSuccess();
    std::istringstream a(actual), e(expected.str());
    std::string line_a, line_e;
    int line = 0;
    std::ostringstream diff;
    while (std::getline(e, line_e)) {
        ++line;
        if (!std::getline(a, line_a)) line_a = "<missing>";
        if (line_a != line_e) diff << "line " << line << "\n  expected: " << line_e << "\n  actual:   " << line_a << "\n";
    }
    return ::testing::AssertionFailure() << "screen differs from " << path << " (BV_UPDATE_GOLDEN=1 rewrites it)\n"
                                         << diff.str();
}
