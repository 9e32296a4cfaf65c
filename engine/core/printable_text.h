#pragma once

#include <string>
#include <string_view>

namespace engine {

// Text from files (a level's name, a PNG coder's complaint about a chunk)
// may hold any byte. Printed as it is, an escape sequence in it would clear
// or recolour the player's terminal, and a line break would forge a log
// line. These copies show every control character (C0, DEL and the C1 range
// of UTF-8) and every byte that is not part of valid UTF-8 as "\xHH", and
// leave the rest, international letters included, as it was.
class PrintableText {
public:
    // One line: line breaks and tabs are escaped too.
    static std::string OneLine(std::string_view text);
    // Line breaks and tabs stay, for messages that are several lines.
    static std::string KeepingLines(std::string_view text);
};

}  // namespace engine
