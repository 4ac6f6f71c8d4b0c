#pragma once

#include <algorithm>
#include <vector>

#include "core/Limits.h"

namespace hse {

// The hit rule: which of the hotspots that hold a pixel wins it. The lowest priority wins;
// on equal priorities the one first in table order; a priority of NEVER_WINS_PRIORITY or more
// never wins. Everything that decides a winner or lists hotspots in the order they win goes
// through these: Test mode's click and hover, Edit mode's selection and its cycling through
// overlaps, the library's hits (linear and indexed), and the exports that order their areas.

using hsp::limits::NEVER_WINS_PRIORITY;

// Whether a hotspot of this priority can win a pixel at all.
constexpr bool CanWin(int priority) {
    return priority < NEVER_WINS_PRIORITY;
}

// Whether hotspot a (its priority and table index) wins a pixel it shares with hotspot b,
// when both can win; the lower priority, then the earlier entry.
constexpr bool WinsOver(int priorityA, int indexA, int priorityB, int indexB) {
    return priorityA != priorityB ? priorityA < priorityB : indexA < indexB;
}

// The winner at one pixel, as the hotspots that hold it are offered in table order.
class HitWinner {
public:
    // Whether a hotspot of this priority, later in table order than those offered so far,
    // would win over them; a caller whose test of the pixel is costly asks this first.
    bool wouldWin(int priority) const {
        return CanWin(priority) && (best_ < 0 || priority < bestPriority_);
    }
    // Offers hotspot `index` (later in table order than those offered before), which holds
    // the pixel.
    void offer(int index, int priority) {
        if (CanWin(priority) && (best_ < 0 || WinsOver(priority, index, bestPriority_, best_))) {
            best_ = index;
            bestPriority_ = priority;
        }
    }
    // The table index of the winner, or -1.
    int winner() const { return best_; }

private:
    int best_ = -1;
    int bestPriority_ = NEVER_WINS_PRIORITY;
};

// How a list of hotspots in the order they win treats those that can never win: after the
// others (so that a click can still reach them by cycling), or left out.
enum class NeverWinning { Last, Excluded };

// Puts table indices in the order their hotspots win a pixel they share; priorityOf(i) is
// the priority of entry i. Hotspots that can never win follow the others, in the same order
// among themselves, or are removed.
template <class PriorityOf>
void SortInWinOrder(std::vector<int>& indices, PriorityOf&& priorityOf, NeverWinning neverWinning) {
    if (neverWinning == NeverWinning::Excluded)
        indices.erase(std::remove_if(indices.begin(), indices.end(),
                                     [&](int i) { return !CanWin(priorityOf(i)); }),
                      indices.end());
    std::sort(indices.begin(), indices.end(), [&](int l, int r) {
        const int pl = priorityOf(l), pr = priorityOf(r);
        if (CanWin(pl) != CanWin(pr))
            return CanWin(pl);
        return WinsOver(pl, l, pr, r);
    });
}

}  // namespace hse
