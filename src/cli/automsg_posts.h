// A post as the automsg commands print it, the same for list and watch: a line
// "N  MM-DD-YYYY  POSTER: TEXT", or an object {number, poster, date, text}.
#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "door/automessage_post.h"

// `number` is the post's number in the listing, 0 for one not among the nine.
std::string PostOutputLine(int number, const AutoMessage& post);
nlohmann::ordered_json PostOutputObject(int number, const AutoMessage& post);
