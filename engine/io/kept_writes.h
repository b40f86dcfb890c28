#pragma once

#include <cstdint>

namespace kivo {

// Whether what the game wrote to the data folder is kept for good. On the desktop a write is
// kept once it returns (written, flushed and renamed). On a page the folder lives in memory and
// goes to the browser's IndexedDB a moment after each change (web/page/page.js): a write is kept
// only once that has ended.
namespace KeptWrites {

// A mark of everything written so far.
std::uint64_t Mark();
// Whether everything written before the mark is kept.
bool Kept(std::uint64_t mark);

}  // namespace KeptWrites

}  // namespace kivo
