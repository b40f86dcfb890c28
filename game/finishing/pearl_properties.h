#pragma once

#include <string>
#include <utility>

#include "engine/core/component.h"

namespace kivo {

// On a gallery piece's root: the file the piece was built from, so that deleting the piece
// deletes its file.
class PearlProperties : public Component {
public:
    const std::string& GetFilePath() const { return filePath_; }
    void SetFilePath(std::string filePath) { filePath_ = std::move(filePath); }

private:
    std::string filePath_;
};

}  // namespace kivo
