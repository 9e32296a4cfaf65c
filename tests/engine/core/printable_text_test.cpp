#include "engine/core/printable_text.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

struct TextCase {
    const char* what;
    std::string text;
    std::string oneLine;
    std::string keepingLines;
};

TEST(PrintableTextTest, ControlCharactersAndBrokenUtf8AreEscapedAndLettersStay) {
    const std::vector<TextCase> cases = {
        {"plain text", "level 3: apple", "level 3: apple", "level 3: apple"},
        {"empty", "", "", ""},
        {"a clear-screen sequence", "\x1b[2J", "\\x1b[2J", "\\x1b[2J"},
        {"a chunk type that clears the screen", "\x1b[2J PNG chunk not known",
         "\\x1b[2J PNG chunk not known", "\\x1b[2J PNG chunk not known"},
        {"a bell and a delete", "a\x07z\x7f", "a\\x07z\\x7f", "a\\x07z\\x7f"},
        {"a nul byte", std::string("a\0b", 3), "a\\x00b", "a\\x00b"},
        {"line breaks and tabs", "one\ntwo\tthree", "one\\x0atwo\\x09three", "one\ntwo\tthree"},
        {"a carriage return that would overwrite the line", "ok\rforged", "ok\\x0dforged",
         "ok\\x0dforged"},
        {"letters beyond ASCII", "Crème brûlée, 苹果, 🍎", "Crème brûlée, 苹果, 🍎",
         "Crème brûlée, 苹果, 🍎"},
        // U+009B is a one-character CSI on terminals that read C1 controls.
        {"a C1 control in UTF-8",
         "a\xc2\x9b"
         "2Jb",
         "a\\xc2\\x9b2Jb", "a\\xc2\\x9b2Jb"},
        {"a raw C1 byte",
         "a\x9b"
         "2J",
         "a\\x9b2J", "a\\x9b2J"},
        {"a cut-off character at the end", "caf\xc3", "caf\\xc3", "caf\\xc3"},
        {"an overlong slash", "\xc0\xaf", "\\xc0\\xaf", "\\xc0\\xaf"},
        {"an encoded surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80", "\\xed\\xa0\\x80"},
        {"beyond the last code point", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80",
         "\\xf4\\x90\\x80\\x80"},
        {"a lead byte without its continuation", "\xe2(x", "\\xe2(x", "\\xe2(x"},
        {"a backslash stays as it is", "a\\x1b", "a\\x1b", "a\\x1b"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PrintableText::OneLine(c.text), c.oneLine);
        EXPECT_EQ(PrintableText::KeepingLines(c.text), c.keepingLines);
    }
}

}  // namespace
