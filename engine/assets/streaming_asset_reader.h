#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"

namespace kivo {

class LoadQueue;

// A read of one streaming asset. Filled in on the main thread when it completes, so a
// routine may poll it: co_await Until([read] { return read->isDone; }).
struct FileRead {
    std::string path;  // as asked for, relative to the streaming-assets folder
    bool isDone = false;
    std::vector<std::uint8_t> bytes;
    std::string error;

    bool Ok() const { return isDone && error.empty(); }
    std::string_view text() const { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }
};

// Reads files shipped under the streaming-assets folder (StreamingAssetsPath) off the main
// thread; each read completes on the main thread in a later frame, as asset loads do. A read
// that fails logs
//   Failed to read streaming asset "<path>": <reason>
class StreamingAssetReader : public WorldService {
public:
    explicit StreamingAssetReader(World& world);

    // relativePath such as "SVG/stjerne.svg"; one that leaves the folder fails without being
    // read. done, if given, runs once the handle is complete.
    std::shared_ptr<const FileRead> Read(const std::string& relativePath,
                                         std::function<void(const FileRead&)> done = {});

private:
    LoadQueue& queue_;
};

}  // namespace kivo
