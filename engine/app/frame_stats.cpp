/*
 * Times each frame in two parts and writes them as one line of text. Hooks at both ends of the
 * world's render phase stamp shared marks, BeginFrame stamps the frame's start, and EndFrame
 * writes the differences. Each frame needs BeginFrame, World::Step and EndFrame in that order,
 * with Close after the last one.
 */
#include "engine/app/frame_stats.h"

#include <charconv>
#include <climits>

namespace kivo {
namespace {

// Fixed decimals whatever the process's locale.
std::string Fixed(double value, int decimals) {
    char buffer[64];
    // A value whose fixed form needs more than the 64 characters makes to_chars fail and is
    // written as nan.
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return error == std::errc() ? std::string(buffer, end) : "nan";
}

double Milliseconds(std::chrono::steady_clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

}  // namespace

std::unique_ptr<FrameStats> FrameStats::Open(World& world, const std::string& path, std::string& error) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        error = "cannot write the frame statistics to \"" + path + "\"";
        return nullptr;
    }
    file << "# frame time logic_ms render_ms\n";
    return std::unique_ptr<FrameStats>(new FrameStats(world, std::move(file), path));
}

FrameStats::FrameStats(World& world, std::ofstream file, std::string path)
    : world_(world), file_(std::move(file)), path_(std::move(path)), marks_(std::make_shared<Marks>()) {
    // The render phase is step 8: these hooks run before and after everything else in it.
    world.OnPhase(FramePhase::Render, INT_MIN, [marks = marks_] { marks->renderStart = Clock::now(); });
    world.OnPhase(FramePhase::Render, INT_MAX, [marks = marks_] { marks->renderEnd = Clock::now(); });
}

void FrameStats::BeginFrame() { frameStart_ = Clock::now(); }

void FrameStats::EndFrame() {
    file_ << world_.frameCount() << ' ' << Fixed(world_.time(), 4) << ' '
          << Fixed(Milliseconds(marks_->renderStart - frameStart_), 3) << ' '
          << Fixed(Milliseconds(marks_->renderEnd - marks_->renderStart), 3) << '\n';
}

bool FrameStats::Close(std::string& error) {
    // A failed write leaves the stream's error state set, so the check after closing covers
    // earlier lines as well as the last flush.
    file_.close();
    if (file_.fail()) {
        error = "the frame statistics in \"" + path_ + "\" are incomplete: writing failed";
        return false;
    }
    return true;
}

}  // namespace kivo
