#pragma once
// Stand-in for expanded memory: one 64 KB page frame of four 16 KB pages.
#include <cstdint>

namespace ems {

inline constexpr int PAGE_SIZE = 16384;
inline constexpr int TOTAL_PAGES = 16;       // what the stand-in manager reports as installed

void setAvailable(bool on);   // --no-ems turns the manager off
bool present();
int freePages();              // unallocated pages; 0 on failure
std::uint8_t* pageFrame();    // 64 KB
int allocate(int pages);      // handle, or -1
bool map(int handle, int logicalPage, int physicalPage);
bool release(int handle);
std::uint8_t lastError();

}  // namespace ems
