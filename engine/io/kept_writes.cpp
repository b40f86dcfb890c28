#include "engine/io/kept_writes.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace kivo {
namespace {

#ifdef __EMSCRIPTEN__
// The page's count of changes to the data folder and of those IndexedDB holds; without the page,
// as under Node, the folder is in memory only and nothing ever counts as changed.
EM_JS(double, ChangesMade, (), { return Module.kivoData ? Module.kivoData.changes() : 0; });
EM_JS(double, ChangesStored, (), { return Module.kivoData ? Module.kivoData.stored() : 0; });
#else
double ChangesMade() { return 0.0; }
double ChangesStored() { return 0.0; }
#endif

}  // namespace

std::uint64_t KeptWrites::Mark() { return static_cast<std::uint64_t>(ChangesMade()); }

bool KeptWrites::Kept(std::uint64_t mark) { return static_cast<std::uint64_t>(ChangesStored()) >= mark; }

}  // namespace kivo
