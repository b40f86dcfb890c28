#pragma once

#include <string>
#include <vector>

#include "engine/math/types.h"

namespace kivo::test {

// Small boards for builder tests, written as the content build writes them.

inline std::string Number(float value) {
    std::string text = std::to_string(value);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}

// A peg layout of circles at the SVG points.
inline std::string CircleSvg(const std::vector<Vec2>& points) {
    std::string svg = R"(<?xml version="1.0"?><svg xmlns="http://www.w3.org/2000/svg">)";
    for (const Vec2& p : points) svg += "<circle cx=\"" + Number(p.x) + "\" cy=\"" + Number(p.y) + "\" r=\"3\"/>";
    return svg + "</svg>";
}

// A legacy layout: each path drawn in a "CIRCLE" group; circles outside it are not pegs.
inline std::string LegacySvg(const std::vector<std::string>& paths, const std::vector<Vec2>& strayCircles = {}) {
    std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg"><g id="Layer_CIRCLE_1">)";
    for (const std::string& d : paths) svg += "<path d=\"" + d + "\"/>";
    svg += "</g>";
    for (const Vec2& p : strayCircles) svg += "<circle cx=\"" + Number(p.x) + "\" cy=\"" + Number(p.y) + "\"/>";
    return svg + "</svg>";
}

// Appended piecewise: g++ 12 warns falsely on "…" + std::string.
inline std::string VectorJson(Vec3 v) {
    std::string text(1, '[');
    text.append(Number(v.x)).append(", ").append(Number(v.y)).append(", ").append(Number(v.z));
    return text + "]";
}

// A square back plate of half-width 1 with its placement.
inline std::string PlateJson(Vec3 camPos, Vec3 platePos, Vec3 plateRot, bool clockwise = true) {
    const std::string outline = clockwise ? "[[-1,-1],[-1,1],[1,1],[1,-1]]" : "[[-1,-1],[1,-1],[1,1],[-1,1]]";
    return R"({"board": "test", "color": [200, 100, 50, 255], "camPos": )" + VectorJson(camPos) +
           ", \"platePos\": " + VectorJson(platePos) + ", \"plateRot\": " + VectorJson(plateRot) +
           R"(, "thickness": 0.01, "outline": )" + outline + R"(, "triangles": [[0, 1, 2], [0, 2, 3]]})";
}

}  // namespace kivo::test
