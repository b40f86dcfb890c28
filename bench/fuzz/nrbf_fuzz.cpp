// fuzz-libs: game_finishing_records engine_formats
// The MS-NRBF reader and the piece reader on arbitrary bytes. Whatever reads must
// write again and read back the same; whatever the piece layout's direct reader
// takes, the general reader must read to the same piece.
#include <cstdlib>
#include <span>

#include "engine/formats/nrbf/nrbf_reader.h"
#include "engine/formats/nrbf/nrbf_writer.h"
#include "game/finishing/piece_layout.h"
#include "game/finishing/simple_data_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kivo;
    const std::span<const std::uint8_t> bytes(data, size);
    const Result<NrbfGraph> read = ReadNrbf(bytes);
    if (read.Ok()) {
        // Graphs the writer cannot take (untyped records, value types that contain
        // themselves) are refused with a message; the rest must read back.
        const Result<std::vector<std::uint8_t>> written = WriteNrbf(read.value);
        if (written.error.empty() && !ReadNrbf(written.value).Ok()) std::abort();
    } else if (read.error.empty()) {
        std::abort();
    }
    if (const std::optional<SimpleData> direct = ReadPieceLayout(bytes)) {
        const Result<SimpleData> general = ReadSimpleDataGraph(bytes);
        if (!general.Ok() || WritePieceLayout(general.value) != WritePieceLayout(*direct)) std::abort();
    }
    const Result<SimpleData> piece = ReadSimpleDataStream(bytes);
    if (piece.Ok()) {
        const Result<std::vector<std::uint8_t>> once = WriteSimpleDataStream(piece.value);
        if (!once.error.empty()) std::abort();
        const Result<SimpleData> again = ReadSimpleDataStream(once.value);
        if (!again.Ok() || WriteSimpleDataStream(again.value).value != once.value) std::abort();
    } else if (piece.error.empty()) {
        std::abort();
    }
    return 0;
}
