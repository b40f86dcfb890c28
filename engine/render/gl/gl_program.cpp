/*
 * Compiles and links one of the back-end's programs and looks up its uniforms. Build fetches the
 * source for the kind, compiles both stages and links them in a local program. Only after a
 * successful link does it replace the member and fill the location table, so a failed Build leaves
 * an earlier program and its locations usable. On failure the error names the shader and the stage
 * or step, followed by the driver's log.
 */
#include "engine/render/gl/gl_program.h"

#include <vector>

namespace kivo {
namespace {

// Indexed by GlUniform, so the names must stay in the order of the enumerators: a swapped pair
// would send values to the wrong uniforms.
constexpr std::array<const char*, static_cast<std::size_t>(GlUniform::kCount)> kUniformNames = {
    "uModel",      "uViewProjection", "uNormalMatrix", "uColor",     "uMainTex", "uTextured",      "uAmbient",
    "uLightCount", "uLightVector",    "uLightColor",   "uCameraPosition", "uSpecular", "uScreenSize", "uTexture",
    "uSource",     "uTexel",          "uThreshold",    "uStep",      "uSigma",   "uGlow",          "uIntensity",
};

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // The length GL reports includes the closing zero and is 0 when there is no log. At least one
    // zeroed character keeps the text terminated, so that case gives an empty string.
    std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)));
    if (isProgram) {
        glGetProgramInfoLog(object, length, nullptr, text.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, text.data());
    }
    return std::string(text.data());
}

// The shader's name, or 0 with the compiler's message.
GLuint Compile(GLenum stage, const std::string& text, std::string& error) {
    const GLuint shader = glCreateShader(stage);
    // The pointer is only needed during the next call, as glShaderSource copies the text.
    const char* source = text.c_str();
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE) return shader;
    // Read before the shader is deleted, since the log goes with it.
    error = InfoLog(shader, false);
    glDeleteShader(shader);
    return 0;
}

}  // namespace

bool GlShaderProgram::Build(GlProgramKind kind, GlslDialect dialect, std::string& error) {
    const ProgramSource source = ProgramSourceFor(kind);
    const std::string what = std::string("the ") + source.name + " shader";
    std::string message;
    const GLuint vertex = Compile(GL_VERTEX_SHADER, ShaderText(dialect, source.defines, source.vertexBody), message);
    if (vertex == 0) {
        error = what + "'s vertex stage does not compile: " + message;
        return false;
    }
    const GLuint fragment =
        Compile(GL_FRAGMENT_SHADER, ShaderText(dialect, source.defines, source.fragmentBody), message);
    if (fragment == 0) {
        // The shaders are bare names without an owner, so the finished vertex stage has to be
        // deleted by hand on this way out.
        glDeleteShader(vertex);
        error = what + "'s fragment stage does not compile: " + message;
        return false;
    }
    // Owned from the start, so the return after a failed link deletes it.
    GlProgram program(glCreateProgram());
    glAttachShader(program.get(), vertex);
    glAttachShader(program.get(), fragment);
    glLinkProgram(program.get());
    // GL only marks attached shaders for deletion and frees them with the program, so this is
    // right whether or not the link succeeded.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program.get(), GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        error = what + " does not link: " + InfoLog(program.get(), true);
        return false;
    }
    // The move assignment deletes a program built before.
    program_ = std::move(program);
    for (std::size_t i = 0; i < kUniformNames.size(); ++i) {
        // A uniform the program does not use gives -1, which the glUniform calls silently ignore,
        // so one table of names serves every kind of program.
        locations_[i] = glGetUniformLocation(program_.get(), kUniformNames[i]);
    }
    return true;
}

}  // namespace kivo
