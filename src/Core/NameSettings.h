// The name other players see when the command line gives none, kept in
// "name.settings" in the working directory: the name's characters (1 to 16
// letters, digits, '_' or '-') and one line feed. A player who never chose a
// name gets "Player" and four digits, drawn once and then kept, so two such
// players on one server are told apart.
//
// The file is outside input: anything but a valid name, with or without
// its line feed, is ignored, and a new name is drawn and written over it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace kw {

inline constexpr const char* NAME_SETTINGS_FILE = "name.settings";
// A valid file is never longer: sixteen characters and the line feed.
constexpr size_t NAME_SETTINGS_MAX_BYTES = 17;

// The name the bytes hold; nullopt for anything else.
std::optional<std::string> parseNameSettings(const unsigned char* bytes, size_t length);
// The file's bytes for a valid name.
std::string encodeNameSettings(const std::string& name);
// "Player" and the four digits of draw % 10000, leading zeros kept.
std::string drawnPlayerName(uint32_t draw);

// The kept name, or, when the file holds none, drawnPlayerName(draw),
// written crash-safely (a file that cannot be written still gives the name
// for this run).
std::string loadOrDrawPlayerName(uint32_t draw);

}  // namespace kw
