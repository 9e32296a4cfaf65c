#include "app/autoplay/cheapest_assignment.h"

#include <limits>

namespace {

constexpr double kUnreached = std::numeric_limits<double>::infinity();

// The state of the method, rows and columns counted from 1; column 0 stands
// for the row being placed. Every row placed so far keeps its column, and
// the potentials keep cost - rowPotential - columnPotential at 0 or above,
// exactly 0 on every placed pair.
class Assignment {
public:
    explicit Assignment(const std::vector<std::vector<double>>& cost)
        : cost_(cost),
          columns_(cost.front().size()),
          rowPotential_(cost.size() + 1, 0.0),
          columnPotential_(columns_ + 1, 0.0),
          rowOf_(columns_ + 1, 0),
          cameFrom_(columns_ + 1, 0) {}

    // Places `row`, moving placed rows along the cheapest path of reduced
    // cost that ends on a free column.
    void Place(std::size_t row) {
        rowOf_[0] = row;
        std::size_t column = 0;
        std::vector<double> reach(columns_ + 1, kUnreached);
        std::vector<bool> visited(columns_ + 1, false);
        do {
            visited[column] = true;
            column = Step(rowOf_[column], column, reach, visited);
        } while (rowOf_[column] != 0);
        Augment(column);
    }

    std::vector<int> ColumnOfEachRow() const {
        std::vector<int> columnOf(cost_.size(), -1);
        for (std::size_t column = 1; column <= columns_; ++column) {
            if (rowOf_[column] != 0) columnOf[rowOf_[column] - 1] = static_cast<int>(column - 1);
        }
        return columnOf;
    }

private:
    double Reduced(std::size_t row, std::size_t column) const {
        return cost_[row - 1][column - 1] - rowPotential_[row] - columnPotential_[column];
    }

    // From `row` (reached through `from`): lowers the reach of the columns
    // not yet visited, shifts the potentials by the smallest reach and
    // returns that column.
    std::size_t Step(std::size_t row, std::size_t from, std::vector<double>& reach,
                     const std::vector<bool>& visited) {
        double least = kUnreached;
        std::size_t next = 0;
        for (std::size_t column = 1; column <= columns_; ++column) {
            if (visited[column]) continue;
            const double reduced = Reduced(row, column);
            if (reduced < reach[column]) {
                reach[column] = reduced;
                cameFrom_[column] = from;
            }
            if (reach[column] < least) {
                least = reach[column];
                next = column;
            }
        }
        for (std::size_t column = 0; column <= columns_; ++column) {
            if (visited[column]) {
                rowPotential_[rowOf_[column]] += least;
                columnPotential_[column] -= least;
            } else {
                reach[column] -= least;
            }
        }
        return next;
    }

    // Each column on the path back from the free `column` takes the row of
    // the column before it.
    void Augment(std::size_t column) {
        while (column != 0) {
            const std::size_t before = cameFrom_[column];
            rowOf_[column] = rowOf_[before];
            column = before;
        }
    }

    const std::vector<std::vector<double>>& cost_;
    std::size_t columns_;
    std::vector<double> rowPotential_;
    std::vector<double> columnPotential_;
    std::vector<std::size_t> rowOf_;
    std::vector<std::size_t> cameFrom_;
};

}  // namespace

std::vector<int> CheapestAssignment::Solve(const std::vector<std::vector<double>>& cost) {
    if (cost.empty()) return {};
    Assignment assignment(cost);
    for (std::size_t row = 1; row <= cost.size(); ++row) assignment.Place(row);
    return assignment.ColumnOfEachRow();
}
