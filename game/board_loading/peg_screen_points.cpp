/*
 * Turns a peg number from an automation script into a screen position: the peg is looked up in the
 * loaded layout, moved from board to world space and projected through the main camera. The
 * resolver exists from Awake to OnDestroy, and while the board is not built it answers with a
 * reason instead of a point.
 */
#include "game/board_loading/peg_screen_points.h"

#include <charconv>
#include <string>

#include "engine/app/automation_hooks.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "game/board_loading/process_svg.h"

namespace kivo {
namespace {

PointResult PegPoint(const ProcessSVG* board, std::string_view argument) {
    std::size_t index = 0;
    // The end check refuses leftovers, so "12" gives 12 while "12a", "-1" and an empty argument
    // are not numbers.
    const auto [end, error] = std::from_chars(argument.data(), argument.data() + argument.size(), index);
    if (error != std::errc() || end != argument.data() + argument.size()) {
        return PointResult::Missing(std::string("\"").append(argument).append("\" is not a peg number"));
    }
    if (board == nullptr || !board->xmlDoc || !board->pegBoard) return PointResult::Missing("the board has no pegs yet");
    const auto& pegs = board->xmlDoc->pegs;
    if (index >= pegs.size()) {
        return PointResult::Missing(std::string("the board has ").append(std::to_string(pegs.size())).append(" pegs"));
    }
    Camera* camera = Camera::main();
    if (camera == nullptr) return PointResult::Missing("there is no main camera");
    const Vec3 world = board->pegBoard->TransformPoint(Vec3(pegs[index], 0.0f));
    const Vec3 screen = camera->WorldToScreenPoint(world);
    return PointResult::Found(Vec2(screen.x, screen.y));
}

}  // namespace

void PegScreenPoints::Awake() {
    const Ref<ProcessSVG> board(gameObject().GetComponent<ProcessSVG>());
    // The board is looked at on each request, since its pegs arrive after Awake.
    RegisterPointResolver("peg", [board](std::string_view argument) { return PegPoint(board.Get(), argument); });
}

void PegScreenPoints::OnDestroy() { UnregisterPointResolver("peg"); }

}  // namespace kivo
