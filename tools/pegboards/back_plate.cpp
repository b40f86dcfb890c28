#include "tools/pegboards/back_plate.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/math/rotation.h"

namespace kivo {
namespace {

// The board frame: the world turned half a turn about the viewing axis.
const Quat kBoardFrame = Euler(0.0f, 0.0f, 180.0f);
// A bead reaches 0.46 spacings from its peg; the plate shows a rim beyond it.
constexpr double kLeastRim = 0.6;
// The plate follows the pegs: no point of its edge is farther than this from a peg.
constexpr double kMostReach = 1.5;
// A turn angle closer than this to 0° or 1° could change sides by rounding in the builder.
constexpr float kTurnAngleMargin = 0.25f;

// Five decimals of a board unit are a five-hundredth of a peg spacing; adding 0 turns -0 into 0.
double Rounded(double value) { return std::round(value * 1e5) / 1e5 + 0.0; }

nlohmann::ordered_json Vector(Vec3 v) { return nlohmann::ordered_json::array({Rounded(v.x), Rounded(v.y), Rounded(v.z)}); }

Result<bool> CheckTurnAngle(Vec3 plateRot) {
    const float angle = PlateTurnAngle(plateRot);
    const bool nearZero = angle < kTurnAngleMargin || angle > 360.0f - kTurnAngleMargin;
    const bool nearOne = std::abs(angle - 1.0f) < kTurnAngleMargin;
    if (nearZero || nearOne) {
        return Result<bool>::Failure("plateRot z " + std::to_string(plateRot.z) + " gives the plate a turn angle of " +
                                       std::to_string(angle) +
                                       "°, too near the 1° band in which its pieces are turned: rounding could "
                                       "decide it either way");
    }
    return Result<bool>::Success(true);
}

Result<bool> CheckOutline(const Polygon& outline, const std::vector<glm::dvec2>& pegs) {
    for (const glm::dvec2& peg : pegs) {
        if (!Contains(outline, peg) || DistanceToOutline(outline, peg) < kLeastRim) {
            return Result<bool>::Failure("the plate leaves no rim around a peg");
        }
    }
    for (const glm::dvec2& point : outline) {
        const auto nearest = std::min_element(pegs.begin(), pegs.end(), [&](glm::dvec2 a, glm::dvec2 b) {
            return glm::length(a - point) < glm::length(b - point);
        });
        if (glm::length(*nearest - point) > kMostReach) return Result<bool>::Failure("the plate strays from the pegs");
    }
    return Result<bool>::Success(true);
}

// Offsets in spacings from the board centre to the plate's own frame: board units, turned by the
// board frame into the world and back by the plate's rotation.
glm::dvec2 PlatePoint(glm::dvec2 offset, const Quat& fromBoard) {
    const double boardUnits = static_cast<double>(kPegSpacing) / kSvgTicksPerUnit * kBuilderScaleFactor;
    const glm::dvec3 local = glm::dquat(fromBoard) * glm::dvec3(offset * boardUnits, 0.0);
    return {Rounded(local.x), Rounded(local.y)};
}

}  // namespace

float PlateTurnAngle(Vec3 plateRot) { return EulerAngles(glm::inverse(kBoardFrame) * Euler(plateRot)).z; }

Result<BackPlate> MakeBackPlate(const BoardSource& board, const std::vector<SvgPoint>& pegs) {
    using Outcome = Result<BackPlate>;
    if (Result<bool> turn = CheckTurnAngle(board.plateRot); !turn.Ok()) return Outcome::Failure(turn.error);
    std::vector<glm::dvec2> offsets;
    for (const SvgPoint& peg : pegs) offsets.push_back(SpacingOffset(peg));
    Result<Polygon> outline = PlateOutline(offsets);
    if (!outline.Ok()) return Outcome::Failure(outline.error);
    if (Result<bool> fits = CheckOutline(outline.value, offsets); !fits.Ok()) return Outcome::Failure(fits.error);

    BackPlate plate;
    plate.board = board.name;
    plate.color = board.color;
    const Vec2 centre = BoardPosition({kBoardCentreX, kBoardCentreY});
    plate.platePos = {-centre.x, -centre.y, 0.0f};  // board (x, y) is world (−x, −y)
    // InitZoom reads the camera before a plate moves it, so every plate's camPos keeps its z.
    plate.camPos = {plate.platePos.x + kCameraRightOfBoard, plate.platePos.y, kBuilderCameraStart.z};
    plate.plateRot = board.plateRot;
    const Quat fromBoard = glm::inverse(Euler(board.plateRot)) * kBoardFrame;
    // Turns keep the winding: counter-clockwise offsets give a counter-clockwise plate outline,
    // reversed here for the front face.
    for (auto point = outline.value.rbegin(); point != outline.value.rend(); ++point) {
        plate.outline.push_back(PlatePoint(*point, fromBoard));
    }
    Result<std::vector<Triangle>> triangles = Triangulate(plate.outline);
    if (!triangles.Ok()) return Outcome::Failure(triangles.error);
    plate.triangles = std::move(triangles.value);
    return Outcome::Success(std::move(plate));
}

std::string BackPlateJson(const BackPlate& plate) {
    nlohmann::ordered_json outline = nlohmann::ordered_json::array();
    for (const glm::dvec2& point : plate.outline) outline.push_back({point.x, point.y});
    const nlohmann::ordered_json json = {
        {"board", plate.board},
        {"color", {plate.color.r, plate.color.g, plate.color.b, plate.color.a}},
        {"camPos", Vector(plate.camPos)},
        {"platePos", Vector(plate.platePos)},
        {"plateRot", Vector(plate.plateRot)},
        {"thickness", Rounded(plate.thickness)},
        {"outline", outline},
        {"triangles", plate.triangles},
    };
    return json.dump() + "\n";
}

}  // namespace kivo
