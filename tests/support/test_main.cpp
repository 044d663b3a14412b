// The main of every test program. Each test owns what it changes of the
// platform (its simulation, its file faults, its door settings), so the tests
// pass in one process and in any order with nothing reset between them.
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
