/*
 * Follows assets through AssetLoader, from a catalog entry through a decoder on a worker thread to
 * a callback during a later World step. The fixture owns a temporary content folder, a log capture
 * and a world, and registers small kinds of its own: some only decode, while object kinds also
 * have a builder that fills a scene. A typical test writes files with Add, requests an address,
 * steps the world and then inspects what arrived. Two parameterised suites cover failures together
 * with their log lines, and the last test destroys a world while loads are still under way.
 */
#include "engine/assets/asset_loader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <future>
#include <optional>
#include <stdexcept>
#include <thread>

#include "engine/assets/load_queue.h"
#include "engine/core/log.h"
#include "engine/io/files.h"
#include "engine/render/sprite_atlas.h"
#include "tests/engine/io/temporary_folder.h"

namespace kivo {
namespace {

// A kind of our own: whitespace-separated integers.
struct Numbers {
    std::vector<int> values;
    // Kept so that a test can tell the decoder ran on a thread other than its own.
    std::thread::id decodedOn;
};

// Splits the text at spaces and newlines and reads each word as an int. The first bad word fails
// the whole load, while empty text succeeds with an empty list.
Result<std::shared_ptr<Numbers>> DecodeNumbers(const AssetSource& source) {
    auto numbers = std::make_shared<Numbers>();
    numbers->decodedOn = std::this_thread::get_id();
    const std::string_view text = source.text();
    std::size_t start = 0;
    while ((start = text.find_first_not_of(" \n", start)) != std::string_view::npos) {
        // For the last word find_first_of returns npos, which min turns into the end of the text.
        const std::size_t end = std::min(text.find_first_of(" \n", start), text.size());
        const std::string_view word = text.substr(start, end - start);
        int value = 0;
        const auto parsed = std::from_chars(word.data(), word.data() + word.size(), value);
        // Checking ptr as well as ec rejects a word such as "3x", where from_chars succeeds after
        // reading just the 3.
        if (parsed.ec != std::errc() || parsed.ptr != word.data() + word.size()) {
            std::string error(1, '"');  // appended piecewise: g++ 12 warns falsely on "…" + std::string
            error.append(word).append("\" is not a number");
            return Result<std::shared_ptr<Numbers>>::Failure(error);
        }
        numbers->values.push_back(value);
        start = end;
    }
    return Result<std::shared_ptr<Numbers>>::Success(numbers);
}

// An object asset: the root's name on the first line, one child per further line.
struct Marker {
    std::vector<std::string> lines;
};

// Cuts the text at newlines, so "stjerne\nplate\noutline" gives three lines. A newline at the very
// end adds no empty line, because the loop stops once the text is used up.
Result<std::shared_ptr<Marker>> DecodeMarker(const AssetSource& source) {
    auto marker = std::make_shared<Marker>();
    std::string_view text = source.text();
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        marker->lines.emplace_back(text.substr(0, end));
        // The last line may have no newline; end + 1 would then be one past the size, and
        // remove_prefix must not be given more than the size.
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    // BuildMarker takes the first line without checking, so empty text has to be refused here.
    if (marker->lines.empty()) return Result<std::shared_ptr<Marker>>::Failure("a marker needs a name");
    return Result<std::shared_ptr<Marker>>::Success(marker);
}

// The children are parented to the root, so the returned object stands for the whole tree and
// destroying it takes them along.
GameObject* BuildMarker(const Marker& marker, Scene& scene) {
    GameObject* root = scene.CreateGameObject(marker.lines.front());
    for (std::size_t i = 1; i < marker.lines.size(); ++i) scene.CreateGameObject(marker.lines[i], &root->transform());
    return root;
}

// A sprite sheet in two files, as an atlas is: the first names the second.
struct Sheet {
    std::string list;
    std::string image;
};

// The entire text of the first file is used as the second file's name, so a newline at its end
// would become part of the name. An error from ReadRelated is passed on unchanged as the reason
// the load failed.
Result<std::shared_ptr<Sheet>> DecodeSheet(const AssetSource& source) {
    const std::string imageName(source.text());
    Result<std::vector<std::uint8_t>> image = source.ReadRelated(imageName);
    if (!image.Ok()) return Result<std::shared_ptr<Sheet>>::Failure(image.error);
    return Result<std::shared_ptr<Sheet>>::Success(
        std::make_shared<Sheet>(Sheet{imageName, std::string(image.value.begin(), image.value.end())}));
}

class AssetLoaderTest : public testing::Test {
protected:
    AssetLoaderTest() : loader_(world_.Service<AssetLoader>()) {
        // The failure tests make the loader log errors on purpose; without this they would be
        // echoed among the test output.
        Log::SetEchoToStandardError(false);
        loader_.catalog().SetContentRoot(content_.path());
        loader_.RegisterKind<Numbers>("numbers", DecodeNumbers);
        loader_.RegisterKind<Sheet>("sheet", DecodeSheet);
        // This kind and "empty" are declared as Numbers so that the failure suite can request them
        // with the same Load<Numbers> call as its other rows.
        loader_.RegisterKind<Numbers>("throwing", [](const AssetSource&) -> Result<std::shared_ptr<Numbers>> {
            throw std::runtime_error("corrupt");
        });
        // Reports success but carries a null pointer, which the loader has to turn into a failure
        // itself.
        loader_.RegisterKind<Numbers>("empty", [](const AssetSource&) {
            return Result<std::shared_ptr<Numbers>>::Success(nullptr);
        });
        loader_.RegisterObjectKind<Marker>("marker", DecodeMarker, BuildMarker);
        // Decodes normally and fails only at the building step, when its builder returns null.
        loader_.RegisterObjectKind<Marker>("nothing", DecodeMarker,
                                           [](const Marker&, Scene&) -> GameObject* { return nullptr; });
    }

    // Writes the file (unless contents is null) and lists it in the catalog.
    void Add(const std::string& address, const std::string& file, const std::string& kind, const char* contents) {
        if (contents != nullptr) {
            const std::string path = content_ / file;
            // An ASSERT that fails here returns from Add alone; the calling test is marked as
            // failed but carries on.
            ASSERT_TRUE(CreateDirectory(std::filesystem::path(path).parent_path().string()).Ok());
            ASSERT_TRUE(WriteAllText(path, contents).Ok());
        }
        loader_.catalog().Register({address, file, kind});
    }

    // The order of these members matters. loader_ refers to a service inside world_, so world_
    // must be constructed first, and since destruction runs in reverse, the folder and the log
    // capture outlast the world.
    TemporaryFolder content_;
    LogCapture log_;
    World world_;
    AssetLoader& loader_;
};

TEST_F(AssetLoaderTest, LoadsATextOnTheMainThreadTheSetFramesAfterTheRequest) {
    // The text starts with the three bytes of a UTF-8 byte-order mark. The escape \xBF ends before
    // the s, which is not a hexadecimal digit.
    Add("Patterns/Car1", "patterns/Car1.txt", "text", "\xEF\xBB\xBFstjerne.svg@RGBA(255, 0, 0, 255);@");
    world_.Service<LoadQueue>().SetLatencyFrames(3);
    // One step beforehand makes the request fall in frame 1, so delivery is due in frame 4. A
    // latency counted from the start of the world would show up as frame 3.
    world_.Step();
    const std::uint64_t requested = world_.frameCount();
    std::optional<AssetResult<TextAsset>> result;
    std::uint64_t deliveredAt = 0;
    std::thread::id deliveredOn;

    loader_.LoadText("Patterns/Car1", [&](const AssetResult<TextAsset>& loaded) {
        result = loaded;
        deliveredAt = world_.frameCount();
        deliveredOn = std::this_thread::get_id();
    });
    world_.StepFrames(2);
    EXPECT_FALSE(result);
    world_.Step();

    ASSERT_TRUE(result);
    EXPECT_EQ(deliveredAt, requested + 3);
    EXPECT_EQ(deliveredOn, std::this_thread::get_id());
    ASSERT_TRUE(result->Ok()) << result->error;
    // The name is the last part of the address.
    EXPECT_EQ(result->name, "Car1");
    EXPECT_EQ(result->asset->text, "stjerne.svg@RGBA(255, 0, 0, 255);@");  // without the byte-order mark
}

TEST_F(AssetLoaderTest, DecodesARegisteredKindOnTheWorkerWithTheFilesBesideIt) {
    Add("Numbers/Primes", "numbers/primes.txt", "numbers", "2 3 5\n7");
    Add("Sheets/Traffic", "sheets/traffic.txt", "sheet", "traffic.png");
    // The file it points at does exist, so the refusal must come from the path leaving the sheet's
    // folder and not from a failed read.
    Add("Sheets/Escaping", "sheets/escaping.txt", "sheet", "../numbers/primes.txt");
    ASSERT_TRUE(WriteAllText(content_ / "sheets/traffic.png", "PIXELS").Ok());
    std::shared_ptr<const Numbers> primes;
    std::shared_ptr<const Sheet> traffic;
    std::string escapingError;

    loader_.Load<Numbers>("Numbers/Primes", [&](const AssetResult<Numbers>& loaded) { primes = loaded.asset; });
    loader_.Load<Sheet>("Sheets/Traffic", [&](const AssetResult<Sheet>& loaded) { traffic = loaded.asset; });
    loader_.Load<Sheet>("Sheets/Escaping", [&](const AssetResult<Sheet>& loaded) { escapingError = loaded.error; });
    // A single step has to deliver all three results although they are decoded on another thread,
    // and the test does no waiting of its own.
    world_.Step();

    ASSERT_NE(primes, nullptr);
    EXPECT_EQ(primes->values, (std::vector<int>{2, 3, 5, 7}));
    EXPECT_NE(primes->decodedOn, std::this_thread::get_id());
    ASSERT_NE(traffic, nullptr);
    EXPECT_EQ(traffic->image, "PIXELS");
    EXPECT_NE(escapingError.find("\"../numbers/primes.txt\" is not a path inside the folder of"), std::string::npos)
        << escapingError;
}

TEST_F(AssetLoaderTest, LoadsASpriteAtlasAsItsAtlasKindNamedByTheAddress) {
    // The fixture does not register "atlas"; like "text", the kind comes with the loader.
    Add("Atlasses/Harbour", "atlases/harbour.json", "atlas",
        R"({"image": "harbour.png", "sprites": [{"name": "boat", "x": 1, "y": 0, "width": 2, "height": 2}]})");
    // Eight pixels of one colour fill the 4 x 2 image. The pixel read back below, (3, 1), is the
    // last of them.
    const std::vector<Color32> pixels(8, Color32{10, 20, 30, 255});
    ASSERT_TRUE(WriteAllBytes(content_ / "atlases/harbour.png", EncodePng(4, 2, pixels).value).Ok());
    std::shared_ptr<const SpriteAtlas> atlas;
    loader_.Load<SpriteAtlas>("Atlasses/Harbour", [&](const AssetResult<SpriteAtlas>& loaded) { atlas = loaded.asset; });
    world_.Step();

    ASSERT_NE(atlas, nullptr);
    // The tag is taken from the address, with its capital H, and not from the file name
    // harbour.json.
    EXPECT_EQ(atlas->tag(), "Harbour");
    ASSERT_NE(atlas->GetSprite("boat"), nullptr);
    EXPECT_EQ(atlas->GetSprite("boat")->rect(), (SpriteRect{1, 0, 2, 2}));
    EXPECT_EQ(atlas->texture()->texture()->GetPixel(3, 1), (Color32{10, 20, 30, 255}));
}

// One row of the failure suite. Null contents list the address in the catalog without writing its
// file, and the error is a fragment looked for in the message.
struct FailedLoad {
    const char* name;
    CatalogEntry entry;  // empty address: nothing in the catalog
    const char* contents;
    const char* error;
};

// Uses WithParamInterface instead of TestWithParam because the fixture already derives from
// testing::Test, and a second copy of that base would be ambiguous.
class AssetLoaderFailure : public AssetLoaderTest, public testing::WithParamInterface<FailedLoad> {};

TEST_P(AssetLoaderFailure, CompletesInALaterFrameWithTheReasonAndLogsItWithTheAddress) {
    const FailedLoad& test = GetParam();
    if (!test.entry.address.empty()) Add(test.entry.address, test.entry.file, test.entry.kind, test.contents);
    const std::string address = test.entry.address.empty() ? "Numbers/Missing" : test.entry.address;
    std::vector<AssetResult<Numbers>> results;
    loader_.Load<Numbers>(address, [&](const AssetResult<Numbers>& loaded) { results.push_back(loaded); });
    // A failure that could be known at once, such as a missing address, is still not reported from
    // inside Load, so callers can count on the callback coming later.
    EXPECT_TRUE(results.empty());
    world_.StepFrames(2);

    // The world was stepped twice, so a callback repeated in the following frame would be counted
    // here.
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].Ok());
    EXPECT_EQ(results[0].asset, nullptr);
    EXPECT_EQ(results[0].address, address);
    EXPECT_NE(results[0].error.find(test.error), std::string::npos) << results[0].error;
    EXPECT_TRUE(log_.Contains("Failed to load asset \"" + address + "\": " + results[0].error));
}

// UnknownKind names a kind that was never registered, while OtherType names a registered one that
// yields a TextAsset where Numbers was asked for. In DecoderRefuses the 1 is read before the x
// fails the load, and the result must still hold no asset.
INSTANTIATE_TEST_SUITE_P(
    Loads, AssetLoaderFailure,
    testing::Values(
        FailedLoad{"MissingAddress", {}, nullptr, "no such address in the catalog"},
        FailedLoad{"MissingFile", {"Numbers/Absent", "numbers/absent.txt", "numbers"}, nullptr, "numbers/absent.txt"},
        FailedLoad{"UnknownKind", {"Numbers/Sound", "numbers/sound.txt", "sound"}, "1",
                   "its kind \"sound\" is not registered"},
        FailedLoad{"OtherType", {"Numbers/Text", "numbers/text.txt", "text"}, "1",
                   "its kind \"text\" is not the type that was asked for"},
        FailedLoad{"DecoderRefuses", {"Numbers/Bad", "numbers/bad.txt", "numbers"}, "1 x 3", "\"x\" is not a number"},
        FailedLoad{"DecoderThrows", {"Numbers/Throws", "numbers/throws.txt", "throwing"}, "1", "failed: corrupt"},
        FailedLoad{"DecoderMakesNothing", {"Numbers/Empty", "numbers/empty.txt", "empty"}, "1", "made nothing"}),
    [](const testing::TestParamInfo<FailedLoad>& info) { return info.param.name; });

TEST_F(AssetLoaderTest, LoadsSeveralAddressesInOneRequest) {
    Add("Music/BGM_menu_loop", "music/loop.txt", "marker", "BGM_menu_loop");
    Add("Numbers/Primes", "numbers/primes.txt", "numbers", "2 3");
    std::vector<std::string> journal;
    std::vector<LoadedAsset> results;
    const std::vector<std::string> addresses = {"Music/BGM_menu_loop", "Numbers/Primes", "Music/Missing"};

    // The first callback runs for each asset, and the second runs once with all the results.
    loader_.LoadAll(
        addresses, [&](const LoadedAsset& loaded) { journal.push_back(loaded.name + (loaded.Ok() ? "" : " failed")); },
        [&](const std::vector<LoadedAsset>& all) {
            journal.push_back("all");
            results = all;
        });
    world_.Step();

    // The callbacks follow the order of the addresses, and the missing one neither stops the
    // others nor holds back the final call. The first name comes from the address, since its file
    // is called loop.txt.
    EXPECT_EQ(journal, (std::vector<std::string>{"BGM_menu_loop", "Primes", "Missing failed", "all"}));
    ASSERT_EQ(results.size(), 3u);
    for (std::size_t i = 0; i < addresses.size(); ++i) EXPECT_EQ(results[i].address, addresses[i]);
    // An object kind arrives as a Template, not as the Marker its decoder made. As gives null when
    // asked for another type.
    EXPECT_NE(results[0].As<Template>(), nullptr);
    EXPECT_EQ(results[0].As<Numbers>(), nullptr);
    EXPECT_EQ(results[1].As<Numbers>()->values, (std::vector<int>{2, 3}));
    EXPECT_FALSE(results[2].Ok());
    EXPECT_TRUE(log_.Contains("Failed to load asset \"Music/Missing\": no such address in the catalog"));
}

TEST_F(AssetLoaderTest, AnEmptyRequestStillCompletesInALaterFrame) {
    // Starting out empty tells a callback that never ran apart from one that ran in frame 0.
    std::optional<std::uint64_t> doneAt;
    loader_.LoadAll({}, {}, [&](const std::vector<LoadedAsset>& all) {
        EXPECT_TRUE(all.empty());
        doneAt = world_.frameCount();
    });
    EXPECT_FALSE(doneAt);
    world_.Step();
    // The world starts at frame 0, so the first step is frame 1, the earliest frame after the
    // request.
    EXPECT_EQ(doneAt, std::optional<std::uint64_t>(1));
}

TEST_F(AssetLoaderTest, InstantiatesAnObjectAssetWhereAskedAndReleasesIt) {
    Add("Pegboards/stjerne", "pegboards/stjerne.txt", "marker", "stjerne\nplate\noutline");
    GameObject* board = world_.CreateGameObject("board");
    std::optional<InstanceResult> result;

    loader_.InstantiateAsync("Pegboards/stjerne", {.position = Vec3(1, 2, 3), .parent = &board->transform()},
                             [&](const InstanceResult& arrived) { result = arrived; });
    // The instance is not built during the call; it appears in the step that delivers the asset.
    EXPECT_EQ(world_.Find("stjerne"), nullptr);
    world_.Step();

    ASSERT_TRUE(result && result->Ok()) << (result ? result->error : "no result");
    GameObject* instance = result->instance;
    EXPECT_EQ(instance->name(), "stjerne");
    EXPECT_EQ(instance->transform().parent(), &board->transform());
    EXPECT_EQ(instance->transform().position(), Vec3(1, 2, 3));
    EXPECT_NE(world_.Find("board/stjerne/outline"), nullptr);

    // The Ref turns false once its object has been destroyed, so it can be tested after the step,
    // when the plain pointer would dangle.
    Ref<GameObject> released(instance);
    loader_.Release(instance);
    EXPECT_TRUE(released);  // at the end of the frame, as every destroy
    world_.Step();
    EXPECT_FALSE(released);
    // The child goes together with the released root.
    EXPECT_EQ(world_.Find("outline"), nullptr);
}

// The asset is loaded once and then instantiated twice without another request; the copies are
// separate objects that both carry the root's name.
TEST_F(AssetLoaderTest, ALoadedObjectAssetIsATemplateForAnyNumberOfInstances) {
    Add("Music/BGM_menu_intro", "music/intro.txt", "marker", "BGM_menu_intro");
    std::shared_ptr<const Template> intro;
    loader_.Load<Template>("Music/BGM_menu_intro", [&](const AssetResult<Template>& loaded) { intro = loaded.asset; });
    world_.Step();
    ASSERT_NE(intro, nullptr);

    GameObject* first = world_.Instantiate(*intro);
    GameObject* second = world_.Instantiate(*intro);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(second->name(), "BGM_menu_intro");
}

TEST_F(AssetLoaderTest, BuildsNothingForARequesterDestroyedBeforeTheAssetArrives) {
    Add("Islands/Traffic", "islands/traffic.txt", "marker", "Traffic");
    GameObject* requester = world_.CreateGameObject("IslandSetup");
    bool called = false;
    loader_.InstantiateAsync("Islands/Traffic", {.owner = requester}, [&](const InstanceResult&) { called = true; });
    // The owner dies after the request but before the first step, so the loader has to notice on
    // arrival that it is gone. The two steps that follow leave a frame to spare for a late
    // delivery.
    world_.DestroyImmediate(requester);
    world_.StepFrames(2);

    EXPECT_FALSE(called);
    EXPECT_EQ(world_.Find("Traffic"), nullptr);
    // A dropped request is not a failure, so its address must not appear in the log.
    EXPECT_FALSE(log_.ContainsText("Islands/Traffic"));
}

// One row of the instance failure suite. With parentDies set, the parent is destroyed between the
// request and the step that would deliver.
struct FailedInstance {
    const char* name;
    const char* address;
    bool parentDies;
    const char* error;
};

class AssetLoaderInstanceFailure : public AssetLoaderTest, public testing::WithParamInterface<FailedInstance> {};

TEST_P(AssetLoaderInstanceFailure, ReportsWhyAndBuildsNothing) {
    // All three assets are added for each row, so MissingAddress fails in a catalog that does have
    // entries.
    Add("Islands/Traffic", "islands/traffic.txt", "marker", "Traffic");
    Add("Islands/Hollow", "islands/hollow.txt", "nothing", "Hollow");
    Add("Patterns/Car1", "patterns/car1.txt", "text", "Traffic");
    GameObject* parent = world_.CreateGameObject("parent");
    std::optional<InstanceResult> result;
    loader_.InstantiateAsync(GetParam().address, {.parent = &parent->transform()},
                             [&](const InstanceResult& arrived) { result = arrived; });
    // A dead parent is treated differently from a dead owner: the callback still runs and receives
    // the error, where an owner's death silences it.
    if (GetParam().parentDies) world_.DestroyImmediate(parent);
    world_.Step();

    ASSERT_TRUE(result);
    EXPECT_FALSE(result->Ok());
    EXPECT_EQ(result->instance, nullptr);
    EXPECT_TRUE(log_.Contains("Failed to load asset \"" + std::string(GetParam().address) + "\": " + GetParam().error));
    EXPECT_EQ(world_.Find("Traffic"), nullptr);
    EXPECT_EQ(world_.Find("Hollow"), nullptr);
}

// The rows stop at different stages: finding the address, matching the kind, running the builder
// and attaching to the parent. BuilderMakesNothing decodes a valid marker, so its error can only
// come from the build.
INSTANTIATE_TEST_SUITE_P(
    Instances, AssetLoaderInstanceFailure,
    testing::Values(
        FailedInstance{"ParentDestroyed", "Islands/Traffic", true, "its parent was destroyed before it arrived"},
        FailedInstance{"BuilderMakesNothing", "Islands/Hollow", false, "its builder made no object"},
        FailedInstance{"NotAnObjectAsset", "Patterns/Car1", false,
                       "its kind \"text\" is not the type that was asked for"},
        FailedInstance{"MissingAddress", "Islands/Atlantis", false, "no such address in the catalog"}),
    [](const testing::TestParamInfo<FailedInstance>& info) { return info.param.name; });

// Destroys the world while one decode is running and other requests are outstanding, in each of
// the three request forms. None of their callbacks may run, neither during the destruction nor
// after it.
TEST(AssetLoaderLifetime, EndingTheWorldDuringALoadDropsItsCallbacks) {
    TemporaryFolder content;
    ASSERT_TRUE(WriteAllText(content / "slow.txt", "1").Ok());
    // These locals are declared outside the block because the decoder uses them by reference from
    // the worker thread, and so they must outlive the world.
    std::promise<void> decoding;
    std::atomic<bool> decodingSignalled{false};
    bool called = false;
    {
        World world;
        AssetLoader& loader = world.Service<AssetLoader>();
        loader.catalog().SetContentRoot(content.path());
        loader.catalog().Register({"Numbers/Slow", "slow.txt", "slow"});
        loader.catalog().Register({"Numbers/Queued", "slow.txt", "slow"});
        loader.RegisterKind<Numbers>("slow", [&](const AssetSource& source) {
            // The decoder can run for more than one request, and a second set_value on the same
            // promise would throw. The exchange lets just the first run signal.
            if (!decodingSignalled.exchange(true)) decoding.set_value();
            // Keeps the decode busy for a while after the signal, so that the world's destruction
            // overlaps with it.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            return DecodeNumbers(source);
        });
        loader.Load<Numbers>("Numbers/Slow", [&](const AssetResult<Numbers>&) { called = true; });
        loader.InstantiateAsync("Numbers/Queued", {}, [&](const InstanceResult&) { called = true; });
        loader.LoadAll({"Numbers/Queued"}, {}, [&](const std::vector<LoadedAsset>&) { called = true; });
        // Without this wait the block could end before the worker had started, and the test would
        // not cover a decode in progress.
        decoding.get_future().wait();
    }
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace kivo
