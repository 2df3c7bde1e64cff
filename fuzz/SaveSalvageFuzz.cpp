// Fuzzes what reads a damaged save file: the raw record scanner, the log checker and the salvage
// through SQLite. The input is taken once as the save file and once as its write-ahead log.
#include "engine/save/SaveSalvage.h"
#include "engine/save/WalFile.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;

// A folder of its own per process, made for each input and removed after it, so that nothing is
// left in the temp folder however the run ends.
fs::path Folder() {
    return fs::temp_directory_path() / ("mm-fuzz-salvage-" + std::to_string(getpid()));
}

void Write(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const engine::ScannedRecord& record : engine::ScanForRecords(bytes)) {
        if (record.offset >= size || record.key.empty()) {
            __builtin_trap();
        }
    }
    const fs::path folder = Folder();
    std::error_code ec;
    fs::create_directories(folder, ec);
    const fs::path file = folder / "save.db";
    Write(file, bytes);
    engine::SalvageSaveFile(file);
    fs::remove_all(folder, ec);

    fs::create_directories(folder, ec);
    Write(file, "");
    fs::path wal = file;
    wal += "-wal";
    Write(wal, bytes);
    const engine::WalCheck check = engine::CheckWal(file);
    if (check.Damaged()) {
        engine::SalvageDamagedLog(file, check);
    }
    fs::remove_all(folder, ec);
    return 0;
}
