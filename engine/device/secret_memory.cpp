#include "engine/device/secret_memory.h"

#include <string.h>
#ifndef __EMSCRIPTEN__
#include <sys/prctl.h>
#include <sys/resource.h>
#endif

#include <cerrno>
#include <cstring>

#include "engine/core/log.h"

namespace kivo {

void SecretMemory::Wipe(std::string& text) {
    // capacity() + 1: the terminating null's place belongs to the buffer as well.
    explicit_bzero(text.data(), text.capacity() + 1);
    text.clear();
}

#ifdef __EMSCRIPTEN__
// A page's memory never goes into a core dump.
bool SecretMemory::ForbidCoreDumps() { return true; }
#else
bool SecretMemory::ForbidCoreDumps() {
    const rlimit none{0, 0};
    if (::setrlimit(RLIMIT_CORE, &none) != 0) {
        Log::Error(std::string("Could not switch core dumps off: ") + std::strerror(errno));
        return false;
    }
    if (::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) != 0) {
        Log::Error(std::string("Could not make the process undumpable: ") + std::strerror(errno));
        return false;
    }
    return true;
}
#endif

}  // namespace kivo
