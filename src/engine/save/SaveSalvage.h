// Reads back what can still be read from a damaged save file: the rows SQLite can still read and,
// where it cannot read them all, the stored records found by scanning the file's raw bytes.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct SalvageReport {
    // What was read back: key -> JSON text.
    std::map<std::string, std::string> values;
    // Keys that were found but whose value could not be kept, each with the reason.
    std::vector<std::string> lost;
    // Empty when SQLite read the whole records table; otherwise why it could not (the raw bytes
    // were scanned then, and more may have been lost than `lost` names).
    std::string unreadable;
};

// Reads `file` and its -wal without changing either.
SalvageReport SalvageSaveFile(const std::filesystem::path& file);

struct WalCheck;
// For a file whose log cannot be replayed: reads the database as rebuilt from the file and every
// readable committed frame of the log, and names as lost the keys found in damaged frames.
SalvageReport SalvageDamagedLog(const std::filesystem::path& file, const WalCheck& check);

struct ScannedRecord {
    std::string key;
    std::string value;   // empty when the value is cut off or damaged
    std::size_t offset;  // of the record's header in the scanned bytes
    bool complete;
};

// The records of the store's table (a text key, then JSON text) found in raw bytes of a database
// file or of one page: SQLite keeps each row as a header of column types followed by the column
// bytes, so a header that announces two texts, a printable key and a value that parses as JSON
// mark a row. A row whose value starts like JSON but runs past the end or does not parse is
// returned incomplete, so that its key can be named as lost (only for keys of three or more
// name characters, which random bytes hardly ever imitate). Values too long to sit in one page
// are not found.
std::vector<ScannedRecord> ScanForRecords(std::string_view bytes);

}  // namespace engine
