#pragma once

#include <filesystem>
#include <fstream>
#include <string>

// A generated level of many colours for the scripted player: one block of
// 3 x 3 cells per ball colour, four blocks a row, so that each colour is
// one region of 45 balls. It is written as a level of its own into a copy
// of the tree's assets folder, to be played with `--assets`.
class ColourChartLevel {
public:
    // The game's ball colours, in the order the level files list them, and
    // a picture character for each.
    static constexpr const char* kColourNames[] = {"red",   "orange", "yellow", "green",
                                                   "teal",  "blue",   "purple", "pink",
                                                   "brown", "white",  "black"};
    static constexpr char kCharacters[] = "roygtbpknwx";
    static constexpr int kMostColours = 11;

    // The level file's text: level `number` with the first `colours` ball
    // colours (1 to 11).
    static std::string Text(int colours, int number) {
        std::string palette, picture;
        for (int colour = 0; colour < colours; ++colour) {
            palette += std::string(colour == 0 ? "" : ", ") + "\"" + kCharacters[colour] +
                       "\": \"" + kColourNames[colour] + "\"";
        }
        const int blockRows = (colours + kBlocksARow - 1) / kBlocksARow;
        for (int blockRow = 0; blockRow < blockRows; ++blockRow) {
            std::string row;
            for (int block = 0; block < kBlocksARow; ++block) {
                const int colour = blockRow * kBlocksARow + block;
                row += std::string(kBlockCells, colour < colours ? kCharacters[colour] : '.');
            }
            for (int line = 0; line < kBlockCells; ++line) {
                picture += std::string(picture.empty() ? "" : ",\n    ") + "\"" + row + "\"";
            }
        }
        return "{\n  \"number\": " + std::to_string(number) + ",\n  \"name\": \"" +
               std::to_string(colours) + " Colours\",\n  \"product\": \"Colour Chart\",\n" +
               "  \"palette\": {" + palette + "},\n  \"picture\": [\n    " + picture +
               "\n  ],\n  \"theme\": \"lilac\"\n}\n";
    }

    // A copy of the tree's assets in `assets` with the level added as
    // levels/<number>_colour_chart.json.
    static void WriteAssets(const std::filesystem::path& assets, int colours, int number) {
        std::filesystem::copy(MARBLECAST_SOURCE_DIR "/assets", assets,
                              std::filesystem::copy_options::recursive);
        std::ofstream(assets / "levels" / (std::to_string(number) + "_colour_chart.json"))
            << Text(colours, number);
    }

private:
    static constexpr int kBlocksARow = 4;
    static constexpr int kBlockCells = 3;
};
