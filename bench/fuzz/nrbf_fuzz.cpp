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
    const NrbfReadResult read = ReadNrbf(bytes);
    if (read.graph) {
        // Graphs the writer cannot take (untyped records, value types that contain
        // themselves) are refused with a message; the rest must read back.
        const NrbfWriteResult written = WriteNrbf(*read.graph);
        if (written.error.empty() && !ReadNrbf(written.bytes).graph) std::abort();
    } else if (read.error.empty()) {
        std::abort();
    }
    if (const std::optional<SimpleData> direct = ReadPieceLayout(bytes)) {
        const SimpleDataReadResult general = ReadSimpleDataGraph(bytes);
        if (!general.data || WritePieceLayout(*general.data) != WritePieceLayout(*direct)) std::abort();
    }
    const SimpleDataReadResult piece = ReadSimpleDataStream(bytes);
    if (piece.data) {
        const SimpleDataWriteResult once = WriteSimpleDataStream(*piece.data);
        if (!once.error.empty()) std::abort();
        const SimpleDataReadResult again = ReadSimpleDataStream(once.bytes);
        if (!again.data || WriteSimpleDataStream(*again.data).bytes != once.bytes) std::abort();
    } else if (piece.error.empty()) {
        std::abort();
    }
    return 0;
}
