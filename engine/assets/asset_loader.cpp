/*
 * Carries an asset request from address to callback across two threads. Request looks up the
 * catalog entry and its kind on the calling thread, waits through ContentParts until the file is
 * at hand, and then submits the work from ReadAndDecode to the load queue. That work reads and
 * decodes, and returns a completion that calls Deliver. Requests that fail early take the same
 * queue through CompleteLater, so no callback runs inside the call that asked. LoadAll and
 * InstantiateAsync are built on Request and differ only in the callback they pass.
 */
#include "engine/assets/asset_loader.h"

#include <exception>
#include <filesystem>

#include "engine/assets/content_path.h"
#include "engine/assets/content_parts.h"
#include "engine/assets/load_queue.h"
#include "engine/core/log.h"
#include "engine/io/files.h"
#include "engine/render/sprite_atlas_decoder.h"

namespace kivo {
namespace {

using Callback = std::function<void(const LoadedAsset&)>;

// "Patterns/Car1" gives "Car1"; an address without a slash is its own name.
std::string NameOf(const std::string& address) {
    const std::size_t slash = address.rfind('/');
    return slash == std::string::npos ? address : address.substr(slash + 1);
}

void LogFailure(const std::string& address, const std::string& reason) {
    Log::Error("Failed to load asset \"" + address + "\": " + reason);
}

// The last step of every request: a failure is logged even when the caller gave no callback.
void Deliver(const LoadedAsset& result, const Callback& done) {
    if (!result.Ok()) LogFailure(result.address, result.error);
    if (done) done(result);
}

Result<std::shared_ptr<TextAsset>> DecodeText(const AssetSource& source) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    std::string_view text = source.text();
    // Decoders that parse the text would otherwise meet three stray bytes at its start.
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    return Result<std::shared_ptr<TextAsset>>::Success(std::make_shared<TextAsset>(TextAsset{std::string(text)}));
}

// An atlas's index names its image beside it; the atlas's tag is the address's last segment.
Result<std::shared_ptr<SpriteAtlas>> DecodeAtlas(const AssetSource& source) {
    return DecodeSpriteAtlas(NameOf(source.address), source.text(),
                             [&source](const std::string& image) { return source.ReadRelated(image); });
}

}  // namespace

Result<std::vector<std::uint8_t>> AssetSource::ReadRelated(const std::string& relativePath) const {
    if (!IsContainedRelativePath(relativePath)) {
        return Result<std::vector<std::uint8_t>>::Failure("\"" + relativePath +
                                                            "\" is not a path inside the folder of " + path);
    }
    // The path is taken relative to the asset's own folder, not the content root: for
    // "content/ui/a.json", "a.png" reads "content/ui/a.png".
    return ReadStoredBytes((std::filesystem::path(path).parent_path() / relativePath).string(), kMaxContentFileBytes);
}

AssetLoader::AssetLoader(World& world) : world_(world), queue_(world.Service<LoadQueue>()) {
    RegisterKind<TextAsset>("text", DecodeText);
    RegisterKind<SpriteAtlas>("atlas", DecodeAtlas);
}

void AssetLoader::Request(const std::string& address, std::optional<std::type_index> wanted, Callback done) {
    LoadedAsset result;
    result.address = address;
    result.name = NameOf(address);
    const CatalogEntry* entry = catalog_.Find(address);
    if (entry == nullptr) {
        result.error = "no such address in the catalog";
        return CompleteLater(std::move(result), std::move(done));
    }
    const auto kind = kinds_.find(entry->kind);
    if (kind == kinds_.end()) {
        result.error = "its kind \"" + entry->kind + "\" is not registered";
        return CompleteLater(std::move(result), std::move(done));
    }
    // Checked before any reading, so asking for the wrong type costs no file access. LoadAll
    // passes no type and accepts whatever the kind makes.
    if (wanted && *wanted != kind->second.type) {
        result.error = "its kind \"" + entry->kind + "\" is not the type that was asked for";
        return CompleteLater(std::move(result), std::move(done));
    }
    AssetSource source{address, catalog_.PathOf(*entry), {}};
    // Kept apart because source is moved into the work before the path is used again.
    const std::string path = source.path;
    LoadQueue::Work work = ReadAndDecode(std::move(source), kind->second, std::move(result), std::move(done));
    // On a page the file may be in a part of the content still to come.
    world_.Service<ContentParts>().WhenAtHand(path, [&queue = queue_, work = std::move(work)] { queue.Submit(work); });
}

// The work owns copies of everything it needs, including the kind, so the worker never reads
// kinds_ and registering a kind again does not disturb a load under way.
LoadQueue::Work AssetLoader::ReadAndDecode(AssetSource source, Kind kind, LoadedAsset result, Callback done) {
    return [source = std::move(source), kind = std::move(kind), result = std::move(result),
            done = std::move(done)]() mutable -> LoadQueue::Completion {
        Result<std::vector<std::uint8_t>> read = ReadStoredBytes(source.path, kMaxContentFileBytes);
        if (read.Ok()) {
            source.bytes = std::move(read.value);
            // An exception from a decoder becomes an ordinary failed result here instead of
            // escaping into the queue's worker.
            try {
                Decoded decoded = kind.decode(source);
                if (!decoded.Ok()) {
                    result.error = decoded.error;
                } else if (decoded.value == nullptr) {
                    // LoadedAsset counts as Ok whenever error is empty, so a null value has to be
                    // given an error of its own.
                    result.error = "its decoder made nothing of " + source.path;
                } else {
                    result.value = std::move(decoded.value);
                    // Set only together with the value; As compares it before casting the untyped
                    // pointer.
                    result.type = kind.type;
                }
            } catch (const std::exception& error) {
                result.error = "decoding " + source.path + " failed: " + error.what();
            }
        } else {
            result.error = read.error;
        }
        return [result = std::move(result), done = std::move(done)] { Deliver(result, done); };
    };
}

void AssetLoader::CompleteLater(LoadedAsset result, Callback done) {
    queue_.Submit([result = std::move(result), done = std::move(done)]() mutable -> LoadQueue::Completion {
        return [result = std::move(result), done = std::move(done)] { Deliver(result, done); };
    });
}

void AssetLoader::LoadAll(const std::vector<std::string>& addresses, Callback each,
                          std::function<void(const std::vector<LoadedAsset>&)> done) {
    struct Batch {
        std::vector<LoadedAsset> results;
        std::size_t remaining;
        Callback each;
        std::function<void(const std::vector<LoadedAsset>&)> done;
    };
    // The callbacks share one batch, which lives until the last of them is gone. Results are sized
    // up front so each load writes its own slot: if three assets arrive in the order 2, 0, 1,
    // remaining goes 3, 2, 1, 0 and done runs after slot 1 is filled, with the list still in
    // request order.
    auto batch = std::make_shared<Batch>(
        Batch{std::vector<LoadedAsset>(addresses.size()), addresses.size(), std::move(each), std::move(done)});
    // With no requests, nothing would ever bring remaining to zero, so an empty job goes through
    // the queue to call done.
    if (addresses.empty()) {
        queue_.Submit([batch]() -> LoadQueue::Completion {
            return [batch] {
                if (batch->done) batch->done(batch->results);
            };
        });
        return;
    }
    for (std::size_t index = 0; index < addresses.size(); ++index) {
        Request(addresses[index], std::nullopt, [batch, index](const LoadedAsset& loaded) {
            batch->results[index] = loaded;
            if (batch->each) batch->each(loaded);
            if (--batch->remaining == 0 && batch->done) batch->done(batch->results);
        });
    }
}

void AssetLoader::InstantiateAsync(const std::string& address, const InstantiateOptions& options,
                                   std::function<void(const InstanceResult&)> done) {
    // A Ref that reads as null later could mean "none given" or "destroyed since"; these flags
    // tell the two apart.
    const bool hasOwner = options.owner != nullptr;
    const bool hasParent = options.parent != nullptr;
    World* world = &world_;
    Request(address, std::type_index(typeid(Template)),
            [world, hasOwner, owner = Ref<Object>(options.owner), hasParent, parent = Ref<Transform>(options.parent),
             position = options.position, rotation = options.rotation,
             done = std::move(done)](const LoadedAsset& loaded) {
                if (hasOwner && !owner) return;
                InstanceResult result{loaded.address, loaded.error, nullptr};
                // Without this test the instance would be built with a null parent, as if none had
                // been asked for.
                if (result.Ok() && hasParent && !parent) result.error = "its parent was destroyed before it arrived";
                if (result.Ok()) {
                    // As cannot return null here: Request has already matched the kind's type to
                    // Template, and the load succeeded.
                    result.instance = world->Instantiate(*loaded.As<Template>(), position, rotation, parent.Get());
                    if (result.instance == nullptr) result.error = "its builder made no object";
                }
                // Deliver has already logged a failed load, so only failures that arose while
                // instantiating are logged here.
                if (loaded.Ok() && !result.Ok()) LogFailure(result.address, result.error);
                if (done) done(result);
            });
}

// The loader did not necessarily build what it is handed (the menu music is instantiated by
// the game from loaded templates); it destroys it all the same, since a caller releasing an
// object is done with it and would not expect it to linger until its scene ends.
void AssetLoader::Release(GameObject* instance) {
    if (instance != nullptr) world_.Destroy(instance);
}

}  // namespace kivo
