#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/mono_behaviour.h"
#include "engine/core/scene_singleton.h"

namespace game {

// One list of ints, as the matching lists hold them.
struct ListParent {
    std::vector<int> _IntList;

    bool operator==(const ListParent&) const = default;
};

// Finds which runs of a correct order of ints a current order still holds:
// every subset of two or more elements of the correct list, those that occur
// as contiguous runs in the current list, and of those the ones that count up
// by one.
class Utilities : public engine::MonoBehaviour, public engine::SceneSingleton<Utilities> {
public:
    bool updateList = false;
    int _MatchCount = 0;
    std::vector<ListParent> subsets;
    std::vector<ListParent> _MatchingList;
    std::vector<ListParent> _MatchingList_1;

    void Awake() override { PublishInstance(); }
    void Update() override;

    // Appends every subset of two or more elements of `list`, each in the
    // list's order, largest first and by ascending mask within a size.
    void PopulateCombination(const std::vector<int>& list);
    // Results in _MatchCount and _MatchingList_1; always returns 0.
    int GetMatchingIndeces(const std::vector<int>& correctList,
                           const std::vector<int>& currentList);
    void ClearLists();
    void RemoveNoSequentalMatchingList();
    void SetMatchCount();

    // True when `subsequence` occurs in `sequence` as a contiguous run.
    template <class T>
    static bool ContainsSubsequence(const std::vector<T>& sequence,
                                    const std::vector<T>& subsequence) {
        if (subsequence.size() > sequence.size()) return false;
        for (std::size_t start = 0; start + subsequence.size() <= sequence.size(); ++start) {
            bool equal = true;
            for (std::size_t i = 0; i < subsequence.size() && equal; ++i) {
                equal = sequence[start + i] == subsequence[i];
            }
            if (equal) return true;
        }
        return false;
    }

private:
    static bool RisesByOne(const std::vector<int>& values);
};

}  // namespace game
