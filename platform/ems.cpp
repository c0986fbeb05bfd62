// The expanded-memory stand-in: a pool of logical pages and a 64 KB page
// frame of four physical pages.  Mapping copies a page in and the page it
// replaces back out, so the frame behaves like banked memory.
#include "platform/ems.hpp"

#include <array>
#include <cstring>

namespace ems {

namespace {

// Status codes as an expanded-memory manager reports them.
enum Status : std::uint8_t {
    OK = 0x00,
    MANAGER_FAILURE = 0x80,
    INVALID_HANDLE = 0x83,
    NO_MORE_HANDLES = 0x85,
    NOT_ENOUGH_PAGES_TOTAL = 0x87,
    NOT_ENOUGH_FREE_PAGES = 0x88,
    ZERO_PAGES = 0x89,
    LOGICAL_PAGE_OUT_OF_RANGE = 0x8A,
    PHYSICAL_PAGE_OUT_OF_RANGE = 0x8B,
};

constexpr int PHYSICAL_PAGES = 4;
// Every handle owns at least one page, so one slot per pool page is enough even when all pages are
// allocated singly.
constexpr int MAX_HANDLES = TOTAL_PAGES;
constexpr int NONE = -1;

// Turning this off only makes calls fail; pool contents, handles and mappings stay as they were.
bool available = true;
std::uint8_t lastStatus = OK;

std::array<std::array<std::uint8_t, PAGE_SIZE>, TOTAL_PAGES> pool{};
// Holds the owning handle for each pool page. Zero is a valid handle, so free pages need the
// explicit NONE fill.
std::array<int, TOTAL_PAGES> pageOwner = [] { std::array<int, TOTAL_PAGES> a{}; a.fill(NONE); return a; }();
// While a page is mapped, its current bytes are here and the pool copy may be stale until
// unmapSlot writes it back.
alignas(16) std::array<std::uint8_t, PHYSICAL_PAGES * PAGE_SIZE> frame{};
// Which pool page each physical page shows, or NONE.
std::array<int, PHYSICAL_PAGES> mapped = {NONE, NONE, NONE, NONE};

// Only the first pages entries of poolPage count; they turn a logical page number into a pool
// index.
struct Handle { bool used = false; int pages = 0; std::array<int, TOTAL_PAGES> poolPage{}; };
std::array<Handle, MAX_HANDLES> handles{};

bool fail(std::uint8_t status) {
    lastStatus = status;
    return false;
}

int failAllocation(std::uint8_t status) {
    lastStatus = status;
    return -1;
}

bool validHandle(int h) {
    return h >= 0 && h < MAX_HANDLES && handles[static_cast<std::size_t>(h)].used;
}

// Saves the slot's bytes to their pool page and marks the slot empty; an empty slot is left alone.
void unmapSlot(int physical) {
    int& p = mapped[static_cast<std::size_t>(physical)];
    if (p == NONE) return;
    std::memcpy(pool[static_cast<std::size_t>(p)].data(), frame.data() + physical * PAGE_SIZE, PAGE_SIZE);
    p = NONE;
}

}  // namespace

void setAvailable(bool on) { available = on; }

bool present() { return available; }

int freePages() {
    if (!available) {
        fail(MANAGER_FAILURE);
        return 0;
    }
    int n = 0;
    for (int owner : pageOwner) n += owner == NONE ? 1 : 0;
    lastStatus = OK;
    return n;
}

std::uint8_t* pageFrame() {
    if (!available) {
        fail(MANAGER_FAILURE);
        return nullptr;
    }
    lastStatus = OK;
    return frame.data();
}

int allocate(int pages) {
    if (!available) return failAllocation(MANAGER_FAILURE);
    if (pages <= 0) return failAllocation(ZERO_PAGES);
    if (pages > TOTAL_PAGES) return failAllocation(NOT_ENOUGH_PAGES_TOTAL);
    // freePages sets the status to OK on its way, so the failure code must be stored after it.
    if (pages > freePages()) return failAllocation(NOT_ENOUGH_FREE_PAGES);
    int h = 0;
    while (h < MAX_HANDLES && handles[static_cast<std::size_t>(h)].used) ++h;
    if (h == MAX_HANDLES) return failAllocation(NO_MORE_HANDLES);
    Handle& handle = handles[static_cast<std::size_t>(h)];
    handle.used = true;
    handle.pages = 0;
    // Takes the lowest free pages, which need not be adjacent: with 0, 1 and 3 owned, a request
    // for two gets 2 and 4.
    for (int p = 0; p < TOTAL_PAGES && handle.pages < pages; ++p) {
        if (pageOwner[static_cast<std::size_t>(p)] != NONE) continue;
        pageOwner[static_cast<std::size_t>(p)] = h;
        pool[static_cast<std::size_t>(p)].fill(0);
        handle.poolPage[static_cast<std::size_t>(handle.pages++)] = p;
    }
    lastStatus = OK;
    return h;
}

bool map(int handle, int logicalPage, int physicalPage) {
    if (!available) return fail(MANAGER_FAILURE);
    if (!validHandle(handle)) return fail(INVALID_HANDLE);
    if (physicalPage < 0 || physicalPage >= PHYSICAL_PAGES) return fail(PHYSICAL_PAGE_OUT_OF_RANGE);
    const Handle& h = handles[static_cast<std::size_t>(handle)];
    if (logicalPage < 0 || logicalPage >= h.pages) return fail(LOGICAL_PAGE_OUT_OF_RANGE);
    const int poolPage = h.poolPage[static_cast<std::size_t>(logicalPage)];
    // A page already in this slot is not copied again, since the pool's older bytes would
    // overwrite changes made in the frame.
    if (mapped[static_cast<std::size_t>(physicalPage)] != poolPage) {
        unmapSlot(physicalPage);
        // A page shown in two slots would diverge; keep it in the newest one.
        for (int s = 0; s < PHYSICAL_PAGES; ++s)
            if (mapped[static_cast<std::size_t>(s)] == poolPage) unmapSlot(s);
        // Both write-backs must come first. Moving pool page 5 from slot 0 to slot 2 saves slot
        // 2's old page, saves slot 0 into page 5, then copies page 5 to frame offset 32768.
        std::memcpy(frame.data() + physicalPage * PAGE_SIZE, pool[static_cast<std::size_t>(poolPage)].data(),
                    PAGE_SIZE);
        mapped[static_cast<std::size_t>(physicalPage)] = poolPage;
    }
    lastStatus = OK;
    return true;
}

bool release(int handle) {
    if (!available) return fail(MANAGER_FAILURE);
    if (!validHandle(handle)) return fail(INVALID_HANDLE);
    Handle& h = handles[static_cast<std::size_t>(handle)];
    for (int i = 0; i < h.pages; ++i) {
        const int p = h.poolPage[static_cast<std::size_t>(i)];
        // The mapping is dropped without a write-back. Left in place, a later unmapSlot would copy
        // these old bytes over the page's next owner.
        for (int s = 0; s < PHYSICAL_PAGES; ++s)
            if (mapped[static_cast<std::size_t>(s)] == p) mapped[static_cast<std::size_t>(s)] = NONE;
        pageOwner[static_cast<std::size_t>(p)] = NONE;
    }
    // Clearing used makes the number available again, and allocate hands out the lowest unused
    // one.
    h = Handle{};
    lastStatus = OK;
    return true;
}

// Reading the status does not reset it.
std::uint8_t lastError() { return lastStatus; }

}  // namespace ems
