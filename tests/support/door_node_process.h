// The door node as the tests' peer: a real process writing the door files in
// place under the same lock (tests/door_node). Header-only, for every test folder
// that defines BV_DOOR_NODE.
#pragma once
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

// The exit status of a child process (100 when it did not exit).
inline int WaitFor(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

// Runs `body` in a child process; its exit status.
template <class Body>
int InChild(Body body) {
    pid_t pid = fork();
    if (pid == 0) _exit(body());
    return WaitFor(pid);
}

// Starts the door node; returns its pid, and with `wait_for_lock` (for hold)
// only once it printed "locked".
inline pid_t StartNode(const std::vector<std::string>& arguments, bool wait_for_lock) {
    int pipe_ends[2];
    EXPECT_EQ(pipe(pipe_ends), 0);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(pipe_ends[1], STDOUT_FILENO);
        close(pipe_ends[0]);
        std::vector<char*> argv{const_cast<char*>(BV_DOOR_NODE)};
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(BV_DOOR_NODE, argv.data());
        _exit(127);
    }
    close(pipe_ends[1]);
    if (wait_for_lock) {
        char text[16] = {};
        EXPECT_GT(read(pipe_ends[0], text, sizeof text - 1), 0);
        EXPECT_STREQ(text, "locked\n");
    }
    close(pipe_ends[0]);
    return pid;
}
