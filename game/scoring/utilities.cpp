#include "game/scoring/utilities.h"

#include <algorithm>
#include <set>

using namespace engine;

namespace game {

void Utilities::Update() {
    if (!updateList) return;
    updateList = false;
    subsets.clear();
    PopulateCombination({1, 2, 3, 4, 5});
}

void Utilities::PopulateCombination(const std::vector<int>& list) {
    const std::size_t n = list.size();
    // Masks beyond the width of an unsigned long long cannot be counted out;
    // no list the game holds comes near that.
    if (n == 0 || n >= 64) return;
    std::vector<ListParent> found;
    const unsigned long long last = (1ULL << n) - 1ULL;
    for (unsigned long long mask = 1; mask <= last; ++mask) {
        ListParent subset;
        // The leftmost of the n binary digits picks the first element.
        for (std::size_t k = 0; k < n; ++k) {
            if ((mask >> (n - 1 - k)) & 1ULL) subset._IntList.push_back(list[k]);
        }
        if (subset._IntList.size() >= 2) found.push_back(std::move(subset));
    }
    std::stable_sort(found.begin(), found.end(), [](const ListParent& a, const ListParent& b) {
        return a._IntList.size() > b._IntList.size();
    });
    subsets.insert(subsets.end(), found.begin(), found.end());
}

int Utilities::GetMatchingIndeces(const std::vector<int>& correctList,
                                  const std::vector<int>& currentList) {
    ClearLists();
    PopulateCombination(correctList);
    for (const ListParent& subset : subsets) {
        if (ContainsSubsequence(currentList, subset._IntList)) _MatchingList.push_back(subset);
    }
    for (const ListParent& match : _MatchingList) {
        if (RisesByOne(match._IntList)) _MatchingList_1.push_back(match);
    }
    RemoveNoSequentalMatchingList();
    SetMatchCount();
    return 0;
}

void Utilities::ClearLists() {
    _MatchCount = 0;
    subsets.clear();
    _MatchingList.clear();
    _MatchingList_1.clear();
}

void Utilities::RemoveNoSequentalMatchingList() {
    std::erase_if(_MatchingList_1,
                  [](const ListParent& entry) { return !RisesByOne(entry._IntList); });
}

void Utilities::SetMatchCount() {
    if (_MatchingList_1.empty()) {
        _MatchCount = 0;
    } else if (_MatchingList_1.size() == 1) {
        _MatchCount = static_cast<int>(_MatchingList_1.front()._IntList.size());
    } else {
        std::set<int> values(_MatchingList_1[0]._IntList.begin(),
                             _MatchingList_1[0]._IntList.end());
        values.insert(_MatchingList_1[1]._IntList.begin(), _MatchingList_1[1]._IntList.end());
        _MatchCount = static_cast<int>(values.size());
    }
}

bool Utilities::RisesByOne(const std::vector<int>& values) {
    for (std::size_t i = 1; i < values.size(); ++i) {
        if (values[i] != values[i - 1] + 1) return false;
    }
    return true;
}

}  // namespace game
