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

// BRIVELLE.CFG with all 22 settings, two variants that differ only in the
// topic, each exactly as the writer gives it.
inline std::vector<std::string> KillConfigLines(char topic) {
    std::vector<std::string> lines;
    for (int k = 1; k <= 9; ++k) lines.push_back("F" + std::to_string(k) + ":macro " + std::string(62, static_cast<char>('a' + k)));
    lines.push_back("TS:" + std::string(69, topic));
    lines.push_back("CL:/QUICK " + std::string(120, 'c'));
    lines.push_back("AC:10");
    lines.push_back("DE:5");
    lines.push_back("SY:" + std::string(71, 's'));
    lines.push_back("MS:600");
    for (int i = 1; i <= 6; ++i) lines.push_back("C" + std::to_string(i) + ":" + std::to_string(i));
    lines.push_back("TT:2");
    return lines;
}

inline std::string KillConfigBytes(char topic) {
    std::string bytes;
    for (const std::string& line : KillConfigLines(topic)) bytes += line + "\r\n";
    return bytes;
}
