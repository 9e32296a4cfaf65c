#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector3.h"

// One colour of a level's palette: the character that paints it in the
// picture and the game colour it stands for.
struct LevelPaletteEntry {
    char symbol = '.';
    std::string colourName;
    engine::Color colour;
};

// A cell of the picture: column from the left, row from the top.
struct LevelCell {
    int column = 0;
    int row = 0;
};

struct LevelCameraPose {
    engine::Vector3 position;
    // Euler angles in degrees.
    engine::Vector3 rotation;
};

// A level as its file describes it, checked but not yet built.
struct LevelData {
    // Where it came from, for messages.
    std::string fileName;
    int number = 0;
    // The line of "number" in the file, for the duplicate-number message.
    int numberLine = 1;
    std::string name;
    std::string product;
    bool bonus = false;
    bool special = false;
    bool customDesign = false;
    bool liquid = false;
    // In the order the colour wheel shows them.
    std::vector<LevelPaletteEntry> palette;
    // Rows from the top, all of one length; '.' is no cell.
    std::vector<std::string> picture;
    float cellSize = 0.25f;
    std::vector<LevelCell> coins;
    // The mould's pastel: "blue", "pink" or "mint".
    std::string theme = "blue";
    std::optional<LevelCameraPose> camera;

    int columns() const { return picture.empty() ? 0 : static_cast<int>(picture.front().size()); }
    int rows() const { return static_cast<int>(picture.size()); }
    char CellAt(int column, int row) const {
        if (row < 0 || row >= rows() || column < 0 || column >= columns()) return '.';
        return picture[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    }
    // Index into `palette` of a symbol, or -1.
    int PaletteIndexOf(char symbol) const {
        for (std::size_t i = 0; i < palette.size(); ++i) {
            if (palette[i].symbol == symbol) return static_cast<int>(i);
        }
        return -1;
    }
};
