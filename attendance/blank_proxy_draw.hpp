#pragma once
// Proxy counts of present co-owners and the draw of blank proxies by lot.
#include <array>
#include <cstdint>

#include "data/store.hpp"

namespace attendance {

// The rows that may receive the blank proxy being drawn, in row order.
extern std::array<std::int16_t, data::MAX_COOWNERS + 1> drawCandidates;   // 1..drawCandidateCount
extern int drawCandidateCount;

// Fills drawCandidates for an absent co-owner of absentVotes votes, under
// the rule set in force; returns the count.  No box.
int buildDrawCandidates(std::int32_t absentVotes);

// The outcome of an accepted draw: row `absent` becomes represented by the
// holder row.  A holder without proxies starts from his own votes.  Under
// today's law the holder is recorded as the proxy's.
void acceptDraw(int absentRow, int holderRow);

// The outcome of the NP entry on a present row: the entry is void (no
// proxies, nothing carried) unless the votes exceed the holder's own.
void applyProxyEntry(int row, int proxyCount, std::int32_t votesEntered);

// Screen operations (the attendance screen must be drawn).
void editProxyCount(int line);
void armDraw();
void disarmDraw();
void showDrawImpossible();
// A click on a name while the draw is armed.  Under today's law the absent
// co-owner's blank proxy is first asked about: drawn by lot, or designated,
// in which case the next click (designateHolder) names its holder.
void runBlankProxyDraw(int line);
void designateHolder(int line);

}  // namespace attendance
