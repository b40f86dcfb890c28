#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/device/busy_indicator.h"
#include "engine/io/date_format.h"
#include "engine/io/date_time.h"
#include "engine/io/files.h"
#include "engine/io/paths.h"
#include "engine/render/camera.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/render_system.h"
#include "engine/ui/rect_transform.h"
#include "game/builder/manage_colours.h"
#include "game/builder/pearl_interaction.h"
#include "game/creator/creator_settings.h"
#include "game/creator/send_mail.h"
#include "game/finishing/pattern_creator.h"
#include "game/light/light_control.h"
#include "tests/game/builder/builder_fixture.h"
#include "tests/game/builder/touch_driver.h"

namespace kivo::test {

// What the screen showed when the export read it.
struct CaptureMoment {
    bool lightOn = false;
    bool canvasShown = false;
    bool pegBoardShown = false;
    bool backgroundCameraOn = false;
    bool busyIndicatorRunning = false;
};

class CaptureRecordingBackend : public NullRenderBackend {
public:
    explicit CaptureRecordingBackend(std::vector<CaptureMoment>& moments) : moments_(moments) {}
    void ReadScreen(Texture& image) override {
        const LightControl* light = LightControl::Find();
        moments_.push_back({light != nullptr && light->IsLightOn(), Shown("Canvas"), Shown("PegBoard"),
                            Shown("Background Camera"), BusyIndicator::isRunning()});
        NullRenderBackend::ReadScreen(image);
    }

private:
    static bool Shown(const char* name) { return World::Current().Find(name) != nullptr; }
    std::vector<CaptureMoment>& moments_;
};

// The real builder scene on a free board, with the creator mode on or off as the run's settings
// say, a fixed clock and the invariant date and time formats, the data folder of the test, and
// a touch driver for the designer's taps.
class CreatorFixture : public BuilderFixture {
protected:
    static constexpr const char* kExportStem = "grid12_23_2026_07_30_05";

    CreatorFixture() : previousCulture_(DeviceCulture()) {
        SetPersistentDataPath(data_.path());
        SetNowSource([] { return DateTime{2026, 12, 23, 7, 30, 5}; });
        SetDeviceCulture(InvariantCulture());
        world_.Service<RenderSystem>().SetBackend(std::make_unique<CaptureRecordingBackend>(captures_));
    }
    ~CreatorFixture() override {
        SetDeviceCulture(previousCulture_);
        SetNowSource({});
        SetPersistentDataPath({});
        BusyIndicator::Stop();
    }

    void SetCreatorSettings(bool creatorMode, MailSettings mail = {}) {
        world_.Service<CreatorSettingsService>().settings = CreatorSettings{creatorMode, std::move(mail)};
    }

    // A board of columns × rows pegs named "grid.svg", opened as a free board and landed.
    void OpenGrid(int columns, int rows) {
        const std::vector<Vec2> svg = Grid(columns, rows);
        AddBoard("grid", CircleSvg(svg));
        for (const Vec2& point : svg) pegs_.push_back(BoardPosition(point));
        OpenLanded("grid.svg");
    }
    void OpenLanded(const std::string& svgName) {
        OpenBoard(svgName);
        StepUntilReady(6.0);
    }

    // Selects the palette colour by its button, then taps the peg; the bead lands.
    void PlaceBead(Vec2 peg, Color32 colour) {
        const std::vector<Color32>& colours = ManageColours::Instance()->availableColors;
        const auto index = static_cast<std::size_t>(std::find(colours.begin(), colours.end(), colour) - colours.begin());
        ASSERT_LT(index, colours.size());
        touch_.Tap(Vec2(ManageColours::Instance()->btnList.at(index)->transform().position()));
        touch_.Tap(ScreenOf(peg));
        world_.StepSeconds(0.6);
    }

    static SendMail& Mail() { return *PatternCreator::Instance()->gameObject().GetComponent<SendMail>(); }
    bool DialogShown() const {
        return world_.Find("PatternConfirmation") != nullptr || world_.Find("PatternErrorDialog") != nullptr;
    }
    // Presses save and runs frames until a dialog shows.
    void ExportAndWaitForDialog() {
        TapUi("PatternSaveButton");
        WaitForDialog();
    }
    // The send runs on its own thread, so the wait is in real time too.
    void WaitForDialog() {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!DialogShown() && std::chrono::steady_clock::now() < limit) {
            world_.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(DialogShown()) << "no dialog after the send";
        world_.Step();
    }

    std::string ExportPath(const std::string& name) const { return data_ / ("Patterns/" + name); }
    // The names of the files in the export folder, sorted.
    std::vector<std::string> ExportedFiles() const {
        std::vector<std::string> names;
        for (const std::string& path : ListFiles(data_ / "Patterns", "*").value) {
            names.push_back(std::filesystem::path(path).filename().string());
        }
        return names;
    }
    // The lines logged as "ERROR: …".
    std::vector<std::string> ErrorLines() const {
        std::vector<std::string> lines;
        for (const LogEntry& entry : log_.Entries()) {
            if (entry.message.rfind("ERROR: ", 0) == 0) lines.push_back(entry.message);
        }
        return lines;
    }

    LogCapture log_;
    std::vector<CaptureMoment> captures_;
    std::vector<Vec2> pegs_;
    TouchDriver touch_{world_};

private:
    DateTimeCulture previousCulture_;
};

}  // namespace kivo::test
