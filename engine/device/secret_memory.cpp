#include "engine/device/secret_memory.h"

#include <string.h>
#include <sys/prctl.h>
#include <sys/resource.h>

#include <cerrno>
#include <cstring>

#include "engine/core/log.h"

namespace kivo {

void SecretMemory::Wipe(std::string& text) {
    // capacity() + 1: the terminating null's place belongs to the buffer as well.
    explicit_bzero(text.data(), text.capacity() + 1);
    text.clear();
}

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

}  // namespace kivo
