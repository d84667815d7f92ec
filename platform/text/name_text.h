#pragma once
#include <string>
#include <string_view>

// Archive names are bytes and are written back exactly as read. For display
// they are decoded: UTF-8 when valid, otherwise Windows-1252. A name typed by
// the user is stored as UTF-8.
namespace quarry {

bool IsValidUtf8(std::string_view bytes);

// The name as UTF-8 text for showing to the user.
std::string DecodeNameForDisplay(std::string_view bytes);

// The ASCII control characters, NUL included.
bool IsControlByte(char c);

// The text with each control byte written as an escape ("\\t", "\\0",
// "\\x1b"), so that a message naming it shows what it holds and a terminal
// shows it safely.
std::string EscapeControls(std::string_view text);

// The bytes to store for a name the user typed (UTF-8 text).
std::string EncodeTypedName(std::string_view utf8);

}  // namespace quarry
