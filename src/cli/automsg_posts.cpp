/*
 * Formats one post as a text line or a JSON object: both cut the poster to PosterShown bytes
 * before cleaning it with OutputText, and a number of 0 or less prints as "-" or null.
 */
#include "cli/automsg_posts.h"

#include "cli/cli_text.h"

std::string PostOutputLine(int number, const AutoMessage& post) {
    return (number > 0 ? std::to_string(number) : std::string("-")) + "  " + OutputText(post.Date) + "  " +
           OutputText(post.Poster.substr(0, PosterShown)) + ": " + OutputText(post.Text) + "\n";
}

nlohmann::ordered_json PostOutputObject(int number, const AutoMessage& post) {
    return {{"number", number > 0 ? nlohmann::ordered_json(number) : nlohmann::ordered_json(nullptr)},
            {"poster", OutputText(post.Poster.substr(0, PosterShown))},
            {"date", OutputText(post.Date)},
            {"text", OutputText(post.Text)}};
}
