#include "engine/save/SaveSalvage.h"

#include "engine/save/JsonText.h"
#include "engine/save/SqliteHandle.h"
#include "engine/save/WalFile.h"

#include <fmt/format.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <set>
#include <tuple>

namespace engine {

namespace {

// Longer keys are not ours: keys come from code and are short names.
constexpr std::uint64_t kMaxKeyLength = 256;
// Save files are a few pages; this only keeps a strange file from taking all memory.
constexpr std::uintmax_t kMaxScannedBytes = 256u << 20;

bool ReadVarint(std::string_view bytes, std::size_t pos, std::uint64_t& value,
                std::size_t& length) {
    value = 0;
    for (std::size_t i = 0; i < 9; ++i) {
        if (pos + i >= bytes.size()) {
            return false;
        }
        auto byte = static_cast<std::uint8_t>(bytes[pos + i]);
        if (i == 8) {
            value = (value << 8) | byte;
            length = 9;
            return true;
        }
        value = (value << 7) | (byte & 0x7fu);
        if ((byte & 0x80u) == 0) {
            length = i + 1;
            return true;
        }
    }
    return false;
}

// The length of a text column from its serial type, or nullopt for any other type.
std::optional<std::uint64_t> TextLength(std::uint64_t serialType) {
    if (serialType < 13 || serialType % 2 == 0) {
        return std::nullopt;
    }
    return (serialType - 13) / 2;
}

bool IsKeyText(std::string_view key) {
    for (char c : key) {
        if (c < 0x20 || c > 0x7e) {
            return false;
        }
    }
    return true;
}

bool StartsLikeJson(char c) {
    switch (c) {
        case '{':
        case '[':
        case '"':
        case '-':
        case 't':
        case 'f':
        case 'n':
            return true;
        default:
            return c >= '0' && c <= '9';
    }
}

bool IsNameText(std::string_view key) {
    for (char c : key) {
        bool name = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '.' || c == '-';
        if (!name) {
            return false;
        }
    }
    return key.size() >= 3;
}

// The record whose header starts at pos, if the bytes there are one of the store's rows.
std::optional<ScannedRecord> RecordAt(std::string_view bytes, std::size_t pos) {
    std::uint64_t headerSize = 0;
    std::uint64_t keyType = 0;
    std::uint64_t valueType = 0;
    std::size_t l0 = 0;
    std::size_t l1 = 0;
    std::size_t l2 = 0;
    if (!ReadVarint(bytes, pos, headerSize, l0) || headerSize < 3 || headerSize > 19 ||
        !ReadVarint(bytes, pos + l0, keyType, l1) ||
        !ReadVarint(bytes, pos + l0 + l1, valueType, l2) || l0 + l1 + l2 != headerSize) {
        return std::nullopt;
    }
    std::optional<std::uint64_t> keyLength = TextLength(keyType);
    std::optional<std::uint64_t> valueLength = TextLength(valueType);
    if (!keyLength || !valueLength || *keyLength == 0 || *keyLength > kMaxKeyLength ||
        *valueLength == 0) {
        return std::nullopt;
    }
    // The header was read in full, so the body starts inside the bytes or right at their end.
    const std::size_t body = pos + headerSize;
    const std::uint64_t remaining = bytes.size() - body;
    if (*keyLength >= remaining) {
        return std::nullopt;
    }
    std::string_view key = bytes.substr(body, *keyLength);
    const char first = bytes[body + *keyLength];
    if (!IsKeyText(key) || !StartsLikeJson(first)) {
        return std::nullopt;
    }
    if (*valueLength <= remaining - *keyLength) {
        std::string_view value = bytes.substr(body + *keyLength, *valueLength);
        if (IsJsonText(value)) {
            return ScannedRecord{std::string(key), std::string(value), pos, true};
        }
    }
    if ((first == '{' || first == '[' || first == '"') && IsNameText(key)) {
        return ScannedRecord{std::string(key), {}, pos, false};
    }
    return std::nullopt;
}

std::uint32_t BigEndian32(std::string_view bytes, std::size_t pos) {
    auto b = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[pos + i]));
    };
    return (b(0) << 24) | (b(1) << 16) | (b(2) << 8) | b(3);
}

// Found copies of each key, the best one kept: a copy from a later tier wins, then a copy found
// further on in the same tier (later WAL frames are later commits).
enum class Tier { WalUncommitted = 0, DatabaseFile = 1, WalCommitted = 2 };

class Candidates {
public:
    void Add(Tier tier, std::size_t position, std::string_view bytes) {
        for (ScannedRecord& record : ScanForRecords(bytes)) {
            if (!record.complete) {
                m_Damaged.insert(record.key);
                continue;
            }
            Rank rank{static_cast<int>(tier), position, record.offset};
            auto it = m_Best.find(record.key);
            if (it == m_Best.end() || it->second.first < rank) {
                m_Best.insert_or_assign(record.key, std::pair{rank, std::move(record.value)});
            }
        }
    }
    std::map<std::string, std::string> Values() const {
        std::map<std::string, std::string> values;
        for (const auto& [key, best] : m_Best) {
            values.emplace(key, best.second);
        }
        return values;
    }
    // Keys of which only a cut-off or damaged copy was found.
    std::set<std::string> OnlyDamaged() const {
        std::set<std::string> keys;
        for (const std::string& key : m_Damaged) {
            if (m_Best.count(key) == 0) {
                keys.insert(key);
            }
        }
        return keys;
    }

private:
    using Rank = std::tuple<int, std::size_t, std::size_t>;
    std::map<std::string, std::pair<Rank, std::string>> m_Best;
    std::set<std::string> m_Damaged;
};

// Frames of the write-ahead log: those of the current log up to its last commit are newer than
// the database file; frames after that commit, or left from an earlier log, are not.
void ScanWal(std::string_view wal, Candidates& found) {
    constexpr std::size_t kHeader = 32;
    constexpr std::size_t kFrameHeader = 24;
    if (wal.size() < kHeader || (BigEndian32(wal, 0) & 0xfffffffeu) != 0x377f0682u) {
        found.Add(Tier::WalUncommitted, 0, wal);
        return;
    }
    std::uint32_t pageSize = BigEndian32(wal, 8);
    if (pageSize == 1) {
        pageSize = 65536;
    }
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) {
        found.Add(Tier::WalUncommitted, 0, wal);
        return;
    }
    const std::size_t frameSize = kFrameHeader + pageSize;
    const std::size_t frames = (wal.size() - kHeader) / frameSize;
    const std::uint32_t salt1 = BigEndian32(wal, 16);
    const std::uint32_t salt2 = BigEndian32(wal, 20);
    std::size_t current = 0;
    std::optional<std::size_t> lastCommit;
    while (current < frames) {
        std::size_t at = kHeader + current * frameSize;
        if (BigEndian32(wal, at + 8) != salt1 || BigEndian32(wal, at + 12) != salt2) {
            break;
        }
        if (BigEndian32(wal, at + 4) != 0) {
            lastCommit = current;
        }
        ++current;
    }
    for (std::size_t i = 0; i < frames; ++i) {
        bool committed = lastCommit && i <= *lastCommit;
        std::string_view page = wal.substr(kHeader + i * frameSize + kFrameHeader, pageSize);
        found.Add(committed ? Tier::WalCommitted : Tier::WalUncommitted, i, page);
    }
}

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    std::error_code ec;
    std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(std::min(size, kMaxScannedBytes)), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// Reads the records table through SQLite: forwards, and after an error backwards from the other
// end, so that rows on both sides of a damaged page come back. Returns why it could not read it
// all (empty when it could).
std::string ReadThroughSqlite(const std::filesystem::path& file, SalvageReport& report,
                              std::set<std::string>& seen) {
    sqlite::Opened opened = sqlite::Open(file, SQLITE_OPEN_READONLY, 0);
    if (!opened.db) {
        return "SQLite cannot open it: " + opened.error;
    }
    sqlite3* db = opened.db.get();
    int rc = SQLITE_OK;
    sqlite::Statement hasTable = sqlite::Prepare(
        db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'records'", rc);
    if (!hasTable) {
        return "SQLite cannot read it: " + sqlite::Describe(db, rc);
    }
    rc = sqlite3_step(hasTable.get());
    if (rc == SQLITE_DONE) {
        return "it has no records table";
    }
    if (rc != SQLITE_ROW) {
        return "SQLite cannot read it: " + sqlite::Describe(db, rc);
    }

    std::map<std::string, std::string> notJson;
    std::string failure;
    for (const char* sql : {"SELECT key, value FROM records ORDER BY rowid",
                            "SELECT key, value FROM records ORDER BY rowid DESC"}) {
        sqlite::Statement rows = sqlite::Prepare(db, sql, rc);
        if (!rows) {
            failure = "its records cannot be read: " + sqlite::Describe(db, rc);
            break;
        }
        while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
            if (sqlite3_column_type(rows.get(), 0) == SQLITE_NULL) {
                continue;
            }
            std::string key(sqlite::ColumnText(rows.get(), 0));
            seen.insert(key);
            std::string_view value = sqlite::ColumnText(rows.get(), 1);
            if (sqlite3_column_type(rows.get(), 1) != SQLITE_NULL && IsJsonText(value)) {
                report.values.insert_or_assign(key, std::string(value));
            } else {
                notJson.insert_or_assign(key, std::string(value));
            }
        }
        if (rc == SQLITE_DONE) {
            break;
        }
        failure = "reading its records stopped at an error: " + sqlite::Describe(db, rc);
    }
    for (const auto& [key, value] : notJson) {
        report.lost.push_back(fmt::format(
            "\"{}\" (its value is not JSON the game can read: {:.40})", key, value));
    }
    return failure;
}

}  // namespace

std::vector<ScannedRecord> ScanForRecords(std::string_view bytes) {
    std::vector<ScannedRecord> found;
    for (std::size_t pos = 0; pos < bytes.size(); ++pos) {
        if (std::optional<ScannedRecord> record = RecordAt(bytes, pos)) {
            // Nothing starts inside a whole row: skip its key and value (the loop steps over the
            // header). A cut-off row may hide a whole one further on, so the scan goes on there.
            pos += record->key.size() + record->value.size();
            found.push_back(std::move(*record));
        }
    }
    return found;
}

SalvageReport SalvageSaveFile(const std::filesystem::path& file) {
    SalvageReport report;
    std::filesystem::path shm = file;
    shm += "-shm";
    std::error_code ec;
    const bool hadShm = std::filesystem::exists(shm, ec);

    std::set<std::string> seen;
    report.unreadable = ReadThroughSqlite(file, report, seen);

    // Reading a database in WAL mode may create its -shm; leave the file set as it was found.
    if (!hadShm) {
        std::filesystem::remove(shm, ec);
    }
    if (report.unreadable.empty()) {
        return report;
    }

    Candidates found;
    if (std::optional<std::string> bytes = ReadFile(file)) {
        found.Add(Tier::DatabaseFile, 0, *bytes);
    }
    std::filesystem::path wal = file;
    wal += "-wal";
    if (std::optional<std::string> bytes = ReadFile(wal)) {
        ScanWal(*bytes, found);
    }
    for (auto& [key, value] : found.Values()) {
        // What SQLite read is exact; the scan only adds keys it could not reach.
        if (seen.count(key) == 0) {
            report.values.emplace(key, value);
        }
    }
    for (const std::string& key : found.OnlyDamaged()) {
        if (seen.count(key) == 0) {
            report.lost.push_back(
                fmt::format("\"{}\" (only a cut-off or damaged copy is left)", key));
        }
    }
    return report;
}

SalvageReport SalvageDamagedLog(const std::filesystem::path& file, const WalCheck& check) {
    std::filesystem::path image = file;
    image += ".salvaging";
    auto removeImage = [&image] {
        std::error_code ec;
        for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
            std::filesystem::path part = image;
            part += suffix;
            std::filesystem::remove(part, ec);
        }
    };
    removeImage();
    SalvageReport report;
    if (std::optional<std::string> failure = WriteWalImage(file, image)) {
        report = SalvageSaveFile(file);
        report.lost.push_back("the commits after the damaged part of the log (" + *failure + ")");
    } else {
        report = SalvageSaveFile(image);
    }
    removeImage();
    std::set<std::string> named;
    for (const std::string& page : check.badPages) {
        for (const ScannedRecord& record : ScanForRecords(page)) {
            auto kept = report.values.find(record.key);
            const bool same = record.complete && kept != report.values.end() &&
                              kept->second == record.value;
            if (same || !IsNameText(record.key) || !named.insert(record.key).second) {
                continue;
            }
            report.lost.push_back(fmt::format(
                "\"{}\" (a newer value of it sat in a damaged part of the log{})", record.key,
                kept != report.values.end() ? "; the last readable one is kept" : ""));
        }
    }
    return report;
}

}  // namespace engine
