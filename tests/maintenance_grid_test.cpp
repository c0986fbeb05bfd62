// The quote-part grid's paging rules.  The grid itself is driven through the
// screens by the scripts grid-*.script of tests/maintenance_data.
#include <gtest/gtest.h>

#include <algorithm>

#include "maintenance/quote_part_grid.hpp"

namespace {

// --- paging rules ------------------------------------------------------------

struct PagingCase {
    const char* what;
    int lotCount;
    int top;
    int afterDown;
    int afterUp;
};

// A page holds ten rows, so the last page starts at lotCount - 9, or at lot 1 when there are ten
// lots or fewer. With 25 lots, a page down from 11 would reach 21 but stops at 16, and a page up
// from 6 would reach -4 but stops at 1.
TEST(QuotePartGridPaging, StaysWithinTheFileWhateverItsSize) {
    const PagingCase cases[] = {
        {"25 lots, first page", 25, 1, 11, 1},
        {"25 lots, second page", 25, 11, 16, 1},
        {"25 lots, last page", 25, 16, 16, 6},
        {"25 lots, from lot 6", 25, 6, 16, 1},
        {"15 lots: the first page down is the last", 15, 1, 6, 1},
        {"exactly 10 lots: one page", 10, 1, 1, 1},
        {"5 lots: never below lot 1", 5, 1, 1, 1},
        {"1 lot", 1, 1, 1, 1},
        {"1500 lots, middle", 1500, 731, 741, 721},
        {"1500 lots, near the end", 1500, 1481, 1491, 1471},
        {"1500 lots, last page", 1500, 1491, 1491, 1481},
        {"a top past the end is brought back", 25, 40, 16, 16},
    };
    for (const PagingCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(maintenance::grid::topAfterPageDown(c.top, c.lotCount), c.afterDown);
        EXPECT_EQ(maintenance::grid::topAfterPageUp(c.top, c.lotCount), c.afterUp);
    }
    // These sizes lie around one full page, and the tops fall on both sides of the file. An empty
    // file must still give top 1; with 11 lots, a top of 5 has to come back as 1 or 2.
    for (int lotCount : {0, 1, 9, 10, 11, 1500})
        for (int top : {-20, -1, 0, 1, 5, 1491, 1600}) {
            const int kept = maintenance::grid::keepTopInFile(top, lotCount);
            EXPECT_GE(kept, 1) << lotCount << " lots, top " << top;
            EXPECT_LE(kept, std::max(1, lotCount - 9)) << lotCount << " lots, top " << top;
        }
}

}  // namespace
