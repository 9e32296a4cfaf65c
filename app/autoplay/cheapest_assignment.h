#pragma once

#include <vector>

// Gives each row of a cost table a column of its own for the least total
// cost, by the Hungarian method with row and column potentials: rows² ·
// columns steps, where trying every assignment would take columns! / (columns
// - rows)!.
class CheapestAssignment {
public:
    // For every row of `cost` (rows of equal length, no more rows than
    // columns), the column it is given.
    static std::vector<int> Solve(const std::vector<std::vector<double>>& cost);
};
