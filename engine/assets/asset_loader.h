#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/assets/asset_catalog.h"
#include "engine/core/result.h"
#include "engine/core/world.h"

namespace kivo {

class LoadQueue;

// What a kind's decoder gets on the worker thread: the asset's file, read whole.
struct AssetSource {
    std::string address;
    std::string path;  // the file's full path
    std::vector<std::uint8_t> bytes;

    std::string_view text() const { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }
    // Another file of the same asset, relative to this one's folder (an atlas's image beside its
    // sprite list). Paths that leave that folder are refused.
    Result<std::vector<std::uint8_t>> ReadRelated(const std::string& relativePath) const;
};

// Turns a file into an asset. Runs on the worker thread: it must not touch the world, and
// whatever it shares with other code must be safe to read from there.
template <class T>
using AssetDecoder = std::function<Result<std::shared_ptr<T>>(const AssetSource&)>;

// Builds an object asset's objects from its decoded data, on the main thread, inside the
// world's construction scope (the objects' Awake runs once it returns). Returns the root.
template <class T>
using ObjectBuilder = std::function<GameObject*(const T& data, Scene& scene)>;

// The asset of a "text" kind: the file's text, without a UTF-8 byte-order mark.
struct TextAsset {
    std::string text;
};

// One finished load, of any kind: the asset, or why there is none.
struct LoadedAsset {
    std::string address;
    std::string name;  // the last segment of the address: "BGM_menu_loop"
    std::string error;
    std::shared_ptr<const void> value;
    std::type_index type = typeid(void);

    bool Ok() const { return error.empty(); }
    // The asset as a T; none when the load failed or the asset is something else. An object
    // asset is a Template.
    template <class T>
    std::shared_ptr<const T> As() const {
        if (!Ok() || type != std::type_index(typeid(T))) return nullptr;
        return std::static_pointer_cast<const T>(value);
    }
};

template <class T>
struct AssetResult {
    std::string address;
    std::string name;
    std::string error;
    std::shared_ptr<const T> asset;  // shared: dropping the last holder frees it

    bool Ok() const { return error.empty(); }
};

struct InstanceResult {
    std::string address;
    std::string error;
    GameObject* instance = nullptr;  // valid during the callback; keep a Ref<GameObject>

    bool Ok() const { return error.empty(); }
};

struct InstantiateOptions {
    Vec3 position{0.0f};
    Quat rotation = kIdentityRotation;
    Transform* parent = nullptr;  // none: the active scene
    // The requester. If it is destroyed before the asset arrives, nothing is built and the
    // callback is not called, so a scene change cannot leave a stray instance in the next scene.
    Object* owner = nullptr;
};

// Loads assets by address (see AssetCatalog) off the main thread; call it from the main
// thread. Every callback runs on the main thread, in the completed-loads step of a later
// frame (LoadQueue sets how many), whether the load worked or not; a failure is also logged as
//   Failed to load asset "<address>": <reason>
// Callbacks may outlive whoever asked: capture a Ref<T>, never a raw pointer, and check it.
// Callbacks pending when the world ends are dropped without being called.
class AssetLoader : public WorldService {
public:
    explicit AssetLoader(World& world);

    AssetCatalog& catalog() { return catalog_; }

    // A kind whose files decode into a T. Registering a kind again replaces it.
    template <class T>
    void RegisterKind(const std::string& kind, AssetDecoder<T> decode) {
        kinds_.insert_or_assign(kind, Kind{std::type_index(typeid(T)),
                                           [decode = std::move(decode)](const AssetSource& source) -> Decoded {
                                               Result<std::shared_ptr<T>> decoded = decode(source);
                                               if (!decoded.Ok()) return Decoded::Failure(decoded.error);
                                               return Decoded::Success(std::move(decoded.value));
                                           }});
    }

    // A kind of object asset: its file decodes into a T on the worker, and each instance is
    // built from that data on the main thread. Loaded without instantiating, it is a Template.
    template <class T>
    void RegisterObjectKind(const std::string& kind, AssetDecoder<T> decode, ObjectBuilder<T> build) {
        RegisterKind<Template>(kind, [decode = std::move(decode), build = std::move(build)](
                                         const AssetSource& source) -> Result<std::shared_ptr<Template>> {
            Result<std::shared_ptr<T>> decoded = decode(source);
            if (!decoded.Ok()) return Result<std::shared_ptr<Template>>::Failure(decoded.error);
            std::shared_ptr<const T> data = std::move(decoded.value);
            if (data == nullptr) return Result<std::shared_ptr<Template>>::Success(nullptr);
            return Result<std::shared_ptr<Template>>::Success(
                std::make_shared<Template>([data, build](Scene& scene) { return build(*data, scene); }));
        });
    }

    template <class T>
    void Load(const std::string& address, std::function<void(const AssetResult<T>&)> done) {
        Request(address, std::type_index(typeid(T)), [done = std::move(done)](const LoadedAsset& loaded) {
            if (done) done(AssetResult<T>{loaded.address, loaded.name, loaded.error, loaded.As<T>()});
        });
    }

    void LoadText(const std::string& address, std::function<void(const AssetResult<TextAsset>&)> done) {
        Load<TextAsset>(address, std::move(done));
    }

    // Several addresses in one request, of any kinds. each runs as each asset arrives (or
    // fails); done runs once after the last of them, with one result per address in the order
    // given. An empty list still completes, in a later frame.
    void LoadAll(const std::vector<std::string>& addresses, std::function<void(const LoadedAsset&)> each,
                 std::function<void(const std::vector<LoadedAsset>&)> done);

    // Loads an object asset and builds one instance of it, placed as the options say.
    void InstantiateAsync(const std::string& address, const InstantiateOptions& options,
                          std::function<void(const InstanceResult&)> done);

    // Destroys the instance at the end of the frame.
    void Release(GameObject* instance);

private:
    using Decoded = Result<std::shared_ptr<const void>>;
    struct Kind {
        std::type_index type;
        std::function<Decoded(const AssetSource&)> decode;
    };

    // Resolves the address now and reads and decodes it on the worker; wanted is the type the
    // caller asked for, none for any.
    void Request(const std::string& address, std::optional<std::type_index> wanted,
                 std::function<void(const LoadedAsset&)> done);
    void CompleteLater(LoadedAsset result, std::function<void(const LoadedAsset&)> done);
    // The worker's part of a request: reads the file, decodes it, and hands the result to done.
    static std::function<std::function<void()>()> ReadAndDecode(AssetSource source, Kind kind, LoadedAsset result,
                                                                std::function<void(const LoadedAsset&)> done);

    World& world_;
    LoadQueue& queue_;
    AssetCatalog catalog_;
    std::map<std::string, Kind, std::less<>> kinds_;
};

}  // namespace kivo
