/*
 * Draws a frame as BeginFrame, then camera passes, then the overlay, then EndFrame, which
 * publishes the counts and sweeps the caches. Cameras without a target share screen_, and
 * ResolveScreen copies it to the destination when screenResolved_ says the copy is out of date.
 * BeginPass puts GL into a known state for each camera and resets the members that mirror it;
 * UseProgram, SetBlend and SetFrontFaceFlipped compare with those mirrors to skip needless calls.
 * Meshes and particles both go through PrepareSurface before they are drawn.
 */
#include "engine/render/gl/gl_render_backend.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/device/quality_settings.h"
#include "engine/device/screen.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_texture.h"

namespace kivo {
namespace {

constexpr int kScreenDepthBits = 24;

// A setting of 0 becomes one sample; the upper limit is applied by GlRenderTarget::Configure.
int ScreenSamples() { return std::max(QualitySettings::antiAliasing(), 1); }

std::uint8_t ToByte(float channel) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

bool IsLit(ShaderKind shader) { return shader == ShaderKind::Lit || shader == ShaderKind::Fluorescent; }

// A multisampled picture resolves only into a framebuffer of the same format (OpenGL ES, WebGL):
// without alpha in the window, the screen's buffers go without it too.
GLenum WindowColorFormat() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint alphaBits = 8;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GlWindowBackBuffer(), GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alphaBits);
    // A context that refuses the query is treated as having alpha.
    if (glGetError() != GL_NO_ERROR) return GL_RGBA8;
    return alphaBits > 0 ? GL_RGBA8 : GL_RGB8;
}

}  // namespace

std::unique_ptr<GlRenderBackend> GlRenderBackend::Create(GlPresentation presentation, std::string& error,
                                                         std::unique_ptr<EglOffscreenContext> context) {
    const bool desktop = GlIsDesktop();
    const int version = GlVersion();
    // Versions are major times ten plus minor, so 33 is 3.3 and the message below splits them with
    // / and %.
    if (version < (desktop ? 33 : 30)) {
        error = std::string(desktop ? "OpenGL 3.3" : "OpenGL ES 3.0") + " is needed; the context has " +
                std::to_string(version / 10) + "." + std::to_string(version % 10);
        return nullptr;
    }
    // The constructor is private, which std::make_unique could not reach.
    auto backend = std::unique_ptr<GlRenderBackend>(
        new GlRenderBackend(presentation, desktop ? GlslDialect::Glsl330 : GlslDialect::Essl300, std::move(context)));
    // On failure the half-built back-end is destroyed here, together with the context it was
    // given.
    if (!backend->BuildPrograms(error)) return nullptr;
    if (presentation == GlPresentation::Window) backend->screenFormat_ = WindowColorFormat();
    return backend;
}

GlRenderBackend::GlRenderBackend(GlPresentation presentation, GlslDialect dialect,
                                 std::unique_ptr<EglOffscreenContext> context)
    : context_(std::move(context)), presentation_(presentation), dialect_(dialect) {}

// The members are destroyed after this body, and deleting a GL object acts on whichever context is
// current then.
GlRenderBackend::~GlRenderBackend() { MakeCurrent(); }

// Programs are built first because the overlay renderer keeps a reference into programs_; that
// array never moves its elements within the back-end.
bool GlRenderBackend::BuildPrograms(std::string& error) {
    for (int kind = 0; kind < kGlProgramKindCount; ++kind) {
        if (!programs_[static_cast<std::size_t>(kind)].Build(static_cast<GlProgramKind>(kind), dialect_, error)) {
            return false;
        }
    }
    for (GlProgramKind surface : {GlProgramKind::SurfaceUnlit, GlProgramKind::SurfaceLit, GlProgramKind::SurfaceFluorescent}) {
        glUseProgram(Program(surface).name());
        // A sampler's unit is stored in the program, so setting it once is enough. Unit 0 is the
        // one BeginPass makes active.
        glUniform1i(Program(surface).Location(GlUniform::MainTex), 0);
    }
    glUseProgram(0);
    glow_ = std::make_unique<GlGlow>(Program(GlProgramKind::GlowBright), Program(GlProgramKind::GlowDownsample),
                                     Program(GlProgramKind::GlowBlur), Program(GlProgramKind::GlowAdd));
    overlay_ = std::make_unique<GlOverlayRenderer>(Program(GlProgramKind::Overlay));
    // Gets no attributes here: a core profile context refuses to draw with no vertex array bound,
    // even when nothing is read from one.
    fullScreenVertexArray_ = Make<GlVertexArray>(glGenVertexArrays);
    particleVertexArray_ = Make<GlVertexArray>(glGenVertexArrays);
    particleVertices_ = Make<GlBuffer>(glGenBuffers);
    particleIndices_ = Make<GlBuffer>(glGenBuffers);
    glBindVertexArray(particleVertexArray_.get());
    glBindBuffer(GL_ARRAY_BUFFER, particleVertices_.get());
    SetSurfaceVertexLayout();
    // The index buffer binding belongs to the vertex array, so it is made while that is bound and
    // DrawParticles need not repeat it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, particleIndices_.get());
    glBindVertexArray(0);
    return true;
}

// Without a context of its own, the back-end relies on the caller having made one current.
void GlRenderBackend::MakeCurrent() const {
    if (context_ != nullptr) context_->MakeCurrent();
}

// A frame starts black, as a freshly cleared window shows it. Depth always clears to GL's
// default of 1 (desktop GL 3.3 has no glClearDepthf to set it with).
void GlRenderBackend::BeginFrame(int screenWidth, int screenHeight) {
    MakeCurrent();
    screen_.Configure(screenWidth, screenHeight, ScreenSamples(), kScreenDepthBits, screenFormat_);
    screen_.BindForDrawing();
    // glClear obeys the write masks, and the previous frame's overlay leaves depth writes off.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    screenResolved_ = false;
    frameStats_ = {};
}

// Slots are reused, so the generation tells a new render texture from the one that held the slot
// before. Without the reset, a newcomer of the same size would pass Configure unchanged and start
// with the old picture.
GlRenderTarget& GlRenderBackend::RenderTargetFor(const RenderTexture& texture) {
    TargetEntry& entry = renderTargets_[texture.SlotIndex()];
    if (entry.generation != texture.SlotGeneration()) {
        entry.target = GlRenderTarget();
        entry.generation = texture.SlotGeneration();
    }
    // Configured on each lookup so that a changed size or sample count is noticed; this returns
    // early when nothing differs.
    entry.target.Configure(texture.width(), texture.height(), texture.antiAliasing(), texture.depthBits());
    return entry.target;
}

GlRenderTarget& GlRenderBackend::TargetFor(const CameraPass& pass) {
    if (pass.target != nullptr) return RenderTargetFor(*pass.target);
    screen_.Configure(pass.width, pass.height, ScreenSamples(), kScreenDepthBits, screenFormat_);
    // New drawing makes any earlier resolve out of date.
    screenResolved_ = false;
    return screen_;
}

// Gives 0 for no texture, which callers take as colour alone. A render texture gives its
// single-sample picture, so its camera has to be drawn and resolved before it is used.
GLuint GlRenderBackend::TextureName(const Texture* texture) {
    if (texture == nullptr) return 0;
    if (const auto* target = dynamic_cast<const RenderTexture*>(texture)) return RenderTargetFor(*target).texture();
    return textures_.Get(*texture);
}

const GlShaderProgram& GlRenderBackend::ProgramFor(ShaderKind shader) const {
    switch (shader) {
        case ShaderKind::Lit: return Program(GlProgramKind::SurfaceLit);
        case ShaderKind::Fluorescent: return Program(GlProgramKind::SurfaceFluorescent);
        // These three share a program and differ only in the blending PrepareSurface chooses.
        case ShaderKind::Unlit:
        case ShaderKind::Transparent:
        case ShaderKind::Additive: return Program(GlProgramKind::SurfaceUnlit);
    }
    return Program(GlProgramKind::SurfaceUnlit);
}

void GlRenderBackend::DrawCamera(const CameraPass& pass) {
    MakeCurrent();
    // The reference stays good while items are drawn, even if their materials add entries to
    // renderTargets_: inserting into an unordered_map does not move its elements.
    GlRenderTarget& target = TargetFor(pass);
    target.BindForDrawing();
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (pass.clearFlags == CameraClearFlags::SolidColor) {
        const Color& c = pass.backgroundColor;
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (pass.clearFlags == CameraClearFlags::Depth) {
        // With other flags nothing is cleared, and the camera draws over what the target already
        // holds.
        glClear(GL_DEPTH_BUFFER_BIT);
    }

    BeginPass(pass);
    for (const DrawItem& item : pass.items) Draw(item);
    for (const ParticleSystem* system : pass.particleSystems) DrawParticles(*system);
    glBindVertexArray(0);

    if (pass.glow != nullptr) {
        // Brings the samples into the target's texture before the glow is applied to it.
        target.Resolve();
        glBindVertexArray(fullScreenVertexArray_.get());
        const int passes = glow_->Apply(target, *pass.glow);
        // Each glow pass counts as one draw of one triangle.
        Count({passes, passes});
        glBindVertexArray(0);
    }
    // A render texture must be readable as soon as its camera is done. The screen waits for
    // ResolveScreen, so that several cameras can add to the same samples.
    if (pass.target != nullptr) target.Resolve();
}

void GlRenderBackend::BeginPass(const CameraPass& pass) {
    // A new serial makes the camera uniforms of every program stale at once. programPass_ starts
    // at 0 and the first pass is 1, so a program never used before is stale too.
    ++pass_.serial;
    pass_.view = pass.view;
    pass_.viewProjection = pass.projection * pass.view;
    // The inverse of the view takes camera space to world space, so its last column is where the
    // camera stands.
    pass_.cameraPosition = Vec3(glm::inverse(pass.view)[3]);
    pass_.ambient = Vec3(pass.ambientColor.r, pass.ambientColor.g, pass.ambientColor.b);
    pass_.lightCount = 0;
    // Directional lights first: they are what the look is made of.
    for (LightType type : {LightType::Directional, LightType::Point}) {
        for (const LightItem& light : pass.lights) {
            // The list is walked once for each type, and lights past kMaxLights are dropped. With
            // one light too many, the last point light goes, or the last directional one if there
            // are no point lights.
            if (light.type != type || pass_.lightCount == kMaxLights) continue;
            const Vec3 color = Vec3(light.color.r, light.color.g, light.color.b) * light.intensity;
            const auto i = static_cast<std::size_t>(pass_.lightCount++);
            // The fourth component tells the types apart: 0 with a unit vector towards the light,
            // 1 with a position.
            pass_.lightVectors[i] = type == LightType::Directional ? Vec4(-glm::normalize(light.direction), 0.0f)
                                                                   : Vec4(light.position, 1.0f);
            pass_.lightColors[i] = Vec4(color, light.range);
        }
    }

    // Set outright rather than compared with the mirrors, because the overlay turns depth testing,
    // culling and depth writes off behind their back.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Meshes wind their front faces clockwise as the viewer sees them.
    glFrontFace(GL_CW);
    frontFaceFlipped_ = false;
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    blend_ = Blend::Opaque;
    glBlendEquation(GL_FUNC_ADD);
    glActiveTexture(GL_TEXTURE0);
    // No program has the name 0, so the first UseProgram of the pass binds its own, whatever the
    // glow or the overlay left in use.
    currentProgram_ = 0;
}

// Uniforms stay with their program, so each program gets the camera's values once per pass: for
// surfaces using A, B, A, the third only rebinds A. The program must be an element of programs_,
// since its index comes from its address.
void GlRenderBackend::UseProgram(const GlShaderProgram& program) {
    if (program.name() != currentProgram_) {
        glUseProgram(program.name());
        currentProgram_ = program.name();
    }
    const auto index = static_cast<std::size_t>(&program - programs_.data());
    if (programPass_[index] != pass_.serial) {
        programPass_[index] = pass_.serial;
        SetPassUniforms(program);
    }
}

void GlRenderBackend::SetPassUniforms(const GlShaderProgram& program) {
    glUniformMatrix4fv(program.Location(GlUniform::ViewProjection), 1, GL_FALSE, glm::value_ptr(pass_.viewProjection));
    // Programs without lighting have no such uniform, which shows as location -1, and need nothing
    // more.
    if (program.Location(GlUniform::LightCount) < 0) return;
    glUniform3fv(program.Location(GlUniform::Ambient), 1, glm::value_ptr(pass_.ambient));
    glUniform1i(program.Location(GlUniform::LightCount), pass_.lightCount);
    // The whole array is sent; entries from lightCount on may be left over from an earlier pass,
    // and the count marks where the valid ones end.
    glUniform4fv(program.Location(GlUniform::LightVector), kMaxLights, glm::value_ptr(pass_.lightVectors[0]));
    glUniform4fv(program.Location(GlUniform::LightColor), kMaxLights, glm::value_ptr(pass_.lightColors[0]));
    glUniform3fv(program.Location(GlUniform::CameraPosition), 1, glm::value_ptr(pass_.cameraPosition));
}

// Depth writes and culling change together with blending, so blend_ stands for all three.
void GlRenderBackend::SetBlend(Blend blend) {
    if (blend == blend_) return;
    if (blend == Blend::Opaque) {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
    } else {
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        // Alpha builds up as layers of glass do, so a capture on a transparent clear keeps
        // the coverage of what was drawn.
        if (blend == Blend::Alpha) {
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        } else {
            // Adds the colour scaled by its alpha and keeps the destination's alpha as it was.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        }
    }
    blend_ = blend;
}

void GlRenderBackend::SetFrontFaceFlipped(bool flipped) {
    if (flipped == frontFaceFlipped_) return;
    glFrontFace(flipped ? GL_CCW : GL_CW);
    frontFaceFlipped_ = flipped;
}

// The program has to be in use before the uniforms below are set, as glUniform calls act on the
// current program.
void GlRenderBackend::PrepareSurface(const Material& material, const Mat4& model) {
    const ShaderKind shader = material.shader();
    const GlShaderProgram& program = ProgramFor(shader);
    UseProgram(program);
    SetBlend(shader == ShaderKind::Transparent ? Blend::Alpha
             : shader == ShaderKind::Additive  ? Blend::Additive
                                               : Blend::Opaque);
    const glm::mat3 linear(model);
    // A mirroring transform turns the winding round.
    SetFrontFaceFlipped(glm::determinant(linear) < 0.0f);
    glUniformMatrix4fv(program.Location(GlUniform::Model), 1, GL_FALSE, glm::value_ptr(model));
    if (IsLit(shader)) {
        // Keeps normals perpendicular to their surface under uneven scale: where a model is
        // stretched by 2 along x, the normal's x is halved.
        const glm::mat3 normalMatrix = glm::inverseTranspose(linear);
        glUniformMatrix3fv(program.Location(GlUniform::NormalMatrix), 1, GL_FALSE, glm::value_ptr(normalMatrix));
    }
    const Color color = material.color();
    glUniform4f(program.Location(GlUniform::Color), color.r, color.g, color.b, color.a);
    const GLuint texture = TextureName(material.mainTexture().get());
    glUniform1i(program.Location(GlUniform::Textured), texture != 0 ? 1 : 0);
    // Bound after TextureName, which may itself bind another texture while creating this one.
    if (texture != 0) glBindTexture(GL_TEXTURE_2D, texture);
    if (IsLit(shader)) glUniform1f(program.Location(GlUniform::Specular), material.GetFloat("_Specular"));
}

void GlRenderBackend::Draw(const DrawItem& item) {
    const GlMesh& mesh = meshes_.Get(*item.mesh);
    // A sub-mesh the mesh does not have is skipped, as is an empty one below, before any state is
    // touched.
    if (item.subMesh < 0 || static_cast<std::size_t>(item.subMesh) >= mesh.subMeshes.size()) return;
    const GlMesh::SubMesh& range = mesh.subMeshes[static_cast<std::size_t>(item.subMesh)];
    if (range.count == 0) return;
    PrepareSurface(*item.material, *item.localToWorld);
    glBindVertexArray(mesh.vertexArray.get());
    // With an index buffer bound through the vertex array, the pointer argument is a byte offset
    // into it.
    glDrawElements(GL_TRIANGLES, range.count, GL_UNSIGNED_INT, reinterpret_cast<const void*>(range.byteOffset));
    Count({1, range.count / 3});
}

// Sums since BeginFrame; lastFrameDrawStats shows them only after EndFrame has copied them.
void GlRenderBackend::Count(FrameDrawStats drawn) {
    frameStats_.drawCalls += drawn.drawCalls;
    frameStats_.triangles += drawn.triangles;
}

// Builds a square facing the camera for each particle and draws the whole system in one call. It
// reads pass_.view, so BeginPass must have run for this camera.
void GlRenderBackend::DrawParticles(const ParticleSystem& system) {
    const std::span<const Particle> particles = system.particles();
    if (particles.empty()) return;
    const Material& material = system.material != nullptr ? *system.material : particleDefaultMaterial_;
    // The first two rows of the view's rotation are the camera's right and up in world space; glm
    // indexes by column first, hence the changing first index.
    const Vec3 right(pass_.view[0][0], pass_.view[1][0], pass_.view[2][0]);
    const Vec3 up(pass_.view[0][1], pass_.view[1][1], pass_.view[2][1]);
    particleScratch_.clear();
    particleIndexScratch_.clear();
    for (const Particle& particle : particles) {
        // Half the size each way from the centre: a particle of size 2 reaches 1 along each axis.
        const Vec3 r = right * (particle.size * 0.5f);
        const Vec3 u = up * (particle.size * 0.5f);
        const Color& c = particle.color;
        const std::uint8_t color[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
        // Four vertices a particle: the third starts at 8 and is indexed 8, 9, 10, 8, 10, 11.
        const auto first = static_cast<std::uint32_t>(particleScratch_.size());
        const Vec3 corners[4] = {particle.position - r - u, particle.position - r + u, particle.position + r + u,
                                 particle.position + r - u};
        const Vec2 uvs[4] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
        for (int i = 0; i < 4; ++i) {
            particleScratch_.push_back(GlSurfaceVertex{{corners[i].x, corners[i].y, corners[i].z},
                                                       {0.0f, 0.0f, 0.0f},
                                                       {uvs[i].x, uvs[i].y},
                                                       {color[0], color[1], color[2], color[3]}});
        }
        // Clockwise as the camera sees them: their front faces it.
        for (std::uint32_t index : {0u, 1u, 2u, 0u, 2u, 3u}) particleIndexScratch_.push_back(first + index);
    }

    // The corners are already in world space, so the model matrix is the identity.
    PrepareSurface(material, Mat4(1.0f));
    glBindVertexArray(particleVertexArray_.get());
    // Unlike the index buffer, GL_ARRAY_BUFFER is not part of the vertex array and must be bound
    // again before the upload.
    glBindBuffer(GL_ARRAY_BUFFER, particleVertices_.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleScratch_.size() * sizeof(GlSurfaceVertex)),
                 particleScratch_.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleIndexScratch_.size() * sizeof(std::uint32_t)),
                 particleIndexScratch_.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(particleIndexScratch_.size()), GL_UNSIGNED_INT, nullptr);
    Count({1, static_cast<std::int64_t>(particleIndexScratch_.size() / 3)});
}

// After the resolve, at one sample per pixel: the overlay's edges are soft in its images, and
// drawing it into the samples would cost as many times its pixels.
void GlRenderBackend::DrawOverlay(const OverlayPass& pass) {
    MakeCurrent();
    screen_.Configure(pass.width, pass.height, ScreenSamples(), kScreenDepthBits, screenFormat_);
    ResolveScreen();
    // The resolve leaves another framebuffer bound, or changes nothing if it was already done, so
    // the destination is bound explicitly.
    BindDestinationForDrawing();
    // Lookups run while the destination is bound; Configure restores the framebuffer binding if
    // one of them has to build a render texture's target.
    Count(overlay_->Draw(pass, [this](const Texture& texture) { return TextureName(&texture); }));
}

void GlRenderBackend::ResolveScreen() {
    // DrawOverlay, EndFrame and ReadScreen all come here. A second blit after the overlay would
    // wipe it out with the cameras' picture.
    if (screenResolved_) return;
    screenResolved_ = true;
    if (presentation_ == GlPresentation::Window) {
        screen_.ResolveInto(DestinationFramebuffer());
    } else {
        // Does nothing at one sample, when the cameras have drawn straight into the resolved
        // picture.
        screen_.Resolve();
    }
}

GLuint GlRenderBackend::DestinationFramebuffer() const {
    return presentation_ == GlPresentation::Window ? 0 : screen_.resolvedFramebuffer();
}

void GlRenderBackend::BindDestinationForDrawing() {
    glBindFramebuffer(GL_FRAMEBUFFER, DestinationFramebuffer());
    glViewport(0, 0, screen_.width(), screen_.height());
}

void GlRenderBackend::EndFrame() {
    MakeCurrent();
    // Covers frames that had no overlay to trigger the resolve.
    ResolveScreen();
    lastFrameStats_ = frameStats_;
    meshes_.Sweep();
    textures_.Sweep();
    // Drops the targets whose slot and generation no longer find an object. Erasing deletes GL
    // objects, which is why the context is made current first.
    std::erase_if(renderTargets_, [](const auto& entry) {
        return Object::Lookup(entry.first, entry.second.generation) == nullptr;
    });
}

void GlRenderBackend::ReadScreen(Texture& image) {
    MakeCurrent();
    // Before the first frame there is nothing to read, so the image becomes opaque black at the
    // screen's size, at least 1 by 1.
    if (!screen_.configured()) {
        image.Resize(std::max(Screen::width(), 1), std::max(Screen::height(), 1));
        std::fill(image.pixels().begin(), image.pixels().end(), Color32{0, 0, 0, 255});
        image.MarkChanged();
        return;
    }
    ResolveScreen();
    const int width = screen_.width();
    const int height = screen_.height();
    readScratch_.resize(static_cast<std::size_t>(width) * height);
    // glReadPixels cannot read a multisampled framebuffer, so the pixels come from the frame's
    // destination, overlay included.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, DestinationFramebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, readScratch_.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    if (image.width() != width || image.height() != height) image.Resize(width, height);
    // GL's rows go up from the bottom; the image's go down from the top.
    for (int row = 0; row < height; ++row) {
        // With a height of 3, image row 0 is copied from GL row 2 and row 2 from GL row 0.
        const auto from = readScratch_.begin() + static_cast<std::ptrdiff_t>(height - 1 - row) * width;
        std::copy(from, from + width, image.pixels().begin() + static_cast<std::ptrdiff_t>(row) * width);
    }
    image.MarkChanged();
}

}  // namespace kivo
