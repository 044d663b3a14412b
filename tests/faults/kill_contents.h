// The two contents the kill test's saver writes in turn: nine long posts that
// differ only in post 2, so a torn write could not pass for either.
#pragma once
#include <string>
#include <vector>

inline std::string KillPost(int n, char variant) {
    return "Poster " + std::to_string(n) + "~12-01-2026~" + std::string(1, variant) + " " +
           std::string(230, static_cast<char>('a' + n));
}

inline std::vector<std::string> KillPosts(char variant_of_post_2) {
    std::vector<std::string> posts;
    for (int n = 1; n <= 9; ++n) posts.push_back(KillPost(n, n == 2 ? variant_of_post_2 : 'A'));
    return posts;
}

inline std::string KillFileBytes(char variant_of_post_2) {
    std::string bytes;
    for (const std::string& post : KillPosts(variant_of_post_2)) bytes += post + "\r\n";
    return bytes;
}
