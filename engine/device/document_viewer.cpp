#include "engine/device/document_viewer.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "engine/core/log.h"
#include "engine/io/files.h"

namespace kivo {
namespace {

constexpr std::string_view kViewer = "xdg-open";

std::atomic<bool> enabled{false};

// The viewer's full path from PATH, found before forking: the child may only exec.
std::optional<std::string> FindViewer() {
    const char* path = std::getenv("PATH");
    std::string_view folders = path != nullptr ? path : "/usr/bin:/bin";
    while (!folders.empty()) {
        const std::size_t colon = folders.find(':');
        const std::string_view folder = folders.substr(0, colon);
        const std::string candidate = std::string(folder.empty() ? "." : folder) + "/" + std::string(kViewer);
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        if (colon == std::string_view::npos) break;
        folders.remove_prefix(colon + 1);
    }
    return std::nullopt;
}

}  // namespace

void DocumentViewer::SetEnabled(bool on) { enabled = on; }

bool DocumentViewer::IsEnabled() { return enabled; }

bool DocumentViewer::Open(const std::string& path) {
    if (!enabled) return false;
    if (!FileExists(path)) {
        Log::Error("Cannot open " + path + " in a viewer: the file does not exist");
        return false;
    }
    const std::optional<std::string> viewer = FindViewer();
    if (!viewer) {
        Log::Warning("No document viewer (" + std::string(kViewer) + ") to open " + path);
        return false;
    }
    // No shell: the path is one argument whatever it holds. The child forks the viewer and
    // leaves at once, so the game reaps it now and the viewer never becomes the game's zombie.
    char* const argv[] = {const_cast<char*>(viewer->c_str()), const_cast<char*>(path.c_str()), nullptr};
    const pid_t child = fork();
    if (child < 0) {
        Log::Error("Cannot start " + *viewer + " for " + path);
        return false;
    }
    if (child == 0) {
        setsid();
        const pid_t grandchild = fork();
        if (grandchild == 0) {
            execv(argv[0], argv);
            _exit(127);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    Log::Info("Opened " + path + " with " + *viewer);
    return true;
}

}  // namespace kivo
