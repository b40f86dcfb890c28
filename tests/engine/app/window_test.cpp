#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "engine/app/app_main.h"
#include "engine/core/log.h"
#include "engine/device/application.h"
#include "engine/device/screen.h"
#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "tests/engine/io/temporary_folder.h"

namespace kivo {
namespace {

// A display server of the test's own, named in DISPLAY for as long as it runs.
class Xvfb {
public:
    // With -displayfd the server picks a free display itself and writes its number and a newline
    // into the pipe when it is ready. So no display number is fixed here and no guessed delay is
    // needed. If the pipe, the fork or the start fails, display_ stays empty and running() is
    // false.
    Xvfb() {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(pipeEnds[0]);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDERR_FILENO);
            const std::string fd = std::to_string(pipeEnds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            // Reached only when execlp fails. _exit skips the exit handlers and stream buffers
            // that the child inherited from the test program.
            _exit(127);
        }
        // The parent has to close its own copy of the write end, or read would never see the end
        // of the pipe when the child dies early.
        close(pipeEnds[1]);
        std::string number;
        // The limit of 10000 ms in the loop below holds for each character, not for the whole
        // number.
        pollfd wait{pipeEnds[0], POLLIN, 0};
        char c = 0;
        while (poll(&wait, 1, 10000) > 0 && read(pipeEnds[0], &c, 1) == 1 && c != '\n') number += c;
        close(pipeEnds[0]);
        if (!number.empty()) {
            display_ = ":" + number;
            setenv("DISPLAY", display_.c_str(), 1);
        }
    }
    ~Xvfb() {
        // Besides having nothing to stop, a pid of -1 must not reach kill, which would take it as
        // every process it may signal.
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        unsetenv("DISPLAY");
    }

    bool running() const { return !display_.empty(); }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// Counts the frames the app asked it to draw, clearing to the main camera's colour.
class ProbeRenderer : public RenderBackend {
public:
    // Kept outside the renderer because the app owns that object, while the test reads the results
    // after the run.
    struct Seen {
        int frames = 0;
        int width = 0;
        int height = 0;
        std::string glVersion;
    };
    explicit ProbeRenderer(Seen& seen) : seen_(seen) {
        // glGetString needs a current OpenGL context, so this renderer can be made only once the
        // window's context is current.
        seen_.glVersion = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    }
    void BeginFrame(int width, int height) override {
        ++seen_.frames;
        seen_.width = width;
        seen_.height = height;
    }
    void DrawCamera(const CameraPass& pass) override {
        glClearColor(pass.backgroundColor.r, pass.backgroundColor.g, pass.backgroundColor.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    void EndFrame() override {}
    void ReadScreen(Texture&) override {}

private:
    Seen& seen_;
};

// Records the touches and ends the run a second after the click has ended, so a slow machine
// (xdotool finding the window late) still sees the whole click.
class TouchLog : public Behaviour {
public:
    explicit TouchLog(std::vector<Touch>& touches) : touches_(touches) {}

protected:
    void Update() override {
        for (const Touch& touch : Input::GetTouches()) {
            touches_.push_back(touch);
            if (touch.phase == TouchPhase::Ended) framesToQuit_ = 60;
        }
        // The count already drops in the frame that set it to 60, so Quit comes 59 frames after
        // the touch ended. Another ended touch would start the count again.
        if (framesToQuit_ > 0 && --framesToQuit_ == 0) Application::Quit();
    }

private:
    std::vector<Touch>& touches_;
    int framesToQuit_ = 0;
};

TEST(WindowTest, TheWindowRunsTheGameAndTheMouseTouchesIt) {
    Xvfb display;
    ASSERT_TRUE(display.running()) << "Xvfb did not start (scripts/setup.sh installs it)";
    TemporaryFolder data;
    ProbeRenderer::Seen seen;
    ProbeRenderer::Seen contextInfo;
    std::vector<Touch> touches;

    GameEntry game;
    game.firstScene = "Window";
    game.setUp = [&touches](World& world, const AppOptions&) {
        world.scenes().Register("Window", [&touches](Scene& scene) {
            auto* camera = scene.CreateGameObject("Camera")->AddComponent<Camera>();
            camera->isMain = true;
            camera->backgroundColor = Color{0.2f, 0.6f, 1.0f, 1.0f};
            scene.CreateGameObject("Touches")->AddComponent<TouchLog>(touches);
        });
        return std::string();
    };
    game.makeWindowRenderer = [&](const GlContextInfo& info) {
        contextInfo.width = info.width;
        contextInfo.height = info.height;
        contextInfo.frames = info.majorVersion * 10 + info.minorVersion;
        return std::make_unique<ProbeRenderer>(seen);
    };

    AppOptions options;
    options.width = 320;
    options.height = 240;
    options.notch = 20;
    options.seconds = 60.0;  // an upper bound: the click ends the run
    options.dataDir = data.path();
    // Once the window is up: a click 100 pixels from its left edge and 60 from its top. The
    // search waits for the window without end, so it is bounded by the run's own upper bound:
    // a window that never shows fails the test instead of hanging it.
    std::thread mouse([] {
        const int status = std::system(
            "timeout 60 xdotool search --sync --name '^Kivo$' mousemove --window %1 100 60 sleep 0.2 click 1 >/dev/null 2>&1");
        EXPECT_EQ(WEXITSTATUS(status), 0) << "xdotool (scripts/setup.sh installs it)";
    });
    std::ostringstream err;
    const int status = RunApp(options, game, err);
    mouse.join();

    ASSERT_EQ(status, 0) << err.str();
    EXPECT_EQ(contextInfo.width, 320);
    EXPECT_EQ(contextInfo.height, 240);
    EXPECT_GE(contextInfo.frames, 33) << "an OpenGL 3.3 context at least";
    EXPECT_FALSE(seen.glVersion.empty());
    EXPECT_GT(seen.frames, 30);
    EXPECT_EQ(seen.width, 320);
    EXPECT_EQ(Screen::safeArea(), (PixelRect{20.0f, 0.0f, 280.0f, 240.0f}));

    const auto began = std::find_if(touches.begin(), touches.end(), [](const Touch& t) { return t.phase == TouchPhase::Began; });
    ASSERT_NE(began, touches.end()) << "the click did not arrive";
    EXPECT_EQ(began->fingerId, 0);
    EXPECT_EQ(began->position, Vec2(100.0f, 240.0f - 60.0f));
    EXPECT_TRUE(std::any_of(touches.begin(), touches.end(), [](const Touch& t) { return t.phase == TouchPhase::Ended; }));
    Screen::SetSize(1280, 800);
}

}  // namespace
}  // namespace kivo
