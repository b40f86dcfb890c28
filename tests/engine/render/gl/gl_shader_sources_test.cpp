/*
 * Checks the shader texts in two stages. The first needs no GL: it assembles each program's source
 * in the desktop and ES dialects and compares the two as strings. The second builds the same
 * programs in a real offscreen context for each dialect, and is skipped where no context can be
 * made.
 */
#include "engine/render/gl/gl_shader_sources.h"

#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/offscreen_render_backend.h"

namespace kivo {
namespace {

constexpr GlProgramKind kAllPrograms[] = {
    GlProgramKind::SurfaceUnlit, GlProgramKind::SurfaceLit, GlProgramKind::SurfaceFluorescent,
    GlProgramKind::Overlay,      GlProgramKind::GlowBright, GlProgramKind::GlowDownsample,
    GlProgramKind::GlowBlur,     GlProgramKind::GlowAdd,
};
// Fails the build when a program kind is added without being listed above, which would leave it
// untested.
static_assert(std::size(kAllPrograms) == kGlProgramKindCount);

// The text without its version line and precision statements.
std::string Portable(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    std::string kept;
    while (std::getline(lines, line)) {
        // rfind from position 0 matches only at the start of the line, so an indented statement is
        // kept and compared.
        if (line.rfind("#version", 0) == 0 || line.rfind("precision ", 0) == 0) continue;
        kept += line + "\n";
    }
    return kept;
}

TEST(GlShaderSourcesTest, TheDesktopAndTheEsShadersDifferOnlyInTheirVersionAndPrecisionLines) {
    for (GlProgramKind kind : kAllPrograms) {
        const ProgramSource source = ProgramSourceFor(kind);
        SCOPED_TRACE(source.name);
        for (std::string_view body : {source.vertexBody, source.fragmentBody}) {
            const std::string desktop = ShaderText(GlslDialect::Glsl330, source.defines, body);
            const std::string es = ShaderText(GlslDialect::Essl300, source.defines, body);
            // GLSL wants the version line before anything else, so it must open the text.
            EXPECT_EQ(desktop.rfind("#version 330 core\n", 0), 0u);
            EXPECT_EQ(es.rfind("#version 300 es\n", 0), 0u);
            EXPECT_NE(es.find("precision highp float;"), std::string::npos);
            EXPECT_EQ(Portable(desktop), Portable(es));
        }
    }
}

struct DialectCase {
    const char* name;
    GlApi api;
    // Has to be a dialect that a context of the api above accepts.
    GlslDialect dialect;
};

class GlShaderCompileTest : public ::testing::TestWithParam<DialectCase> {};

TEST_P(GlShaderCompileTest, EveryProgramCompilesAndLinksInItsContext) {
    std::string error;
    std::unique_ptr<EglOffscreenContext> context = EglOffscreenContext::Create(GetParam().api, error);
    if (context == nullptr) GTEST_SKIP() << "No offscreen OpenGL on this machine: " << error;
    for (GlProgramKind kind : kAllPrograms) {
        // Declared inside the loop, so each program is gone before the context that it was built
        // in.
        GlShaderProgram program;
        EXPECT_TRUE(program.Build(kind, GetParam().dialect, error)) << error;
    }
}

INSTANTIATE_TEST_SUITE_P(Dialects, GlShaderCompileTest,
                         ::testing::Values(DialectCase{"Glsl330", GlApi::DesktopCore, GlslDialect::Glsl330},
                                           DialectCase{"Essl300", GlApi::Es, GlslDialect::Essl300}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kivo
