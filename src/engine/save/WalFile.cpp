#include "engine/save/WalFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kWalHeader = 32;
constexpr std::size_t kFrameHeader = 24;
constexpr std::uint32_t kWalMagic = 0x377f0682u;
// Save files are a few pages and their log is kept small; this only keeps a strange file from
// taking all memory.
constexpr std::uintmax_t kMaxLogBytes = 256u << 20;

std::uint32_t BigEndian32(const std::string& bytes, std::size_t pos) {
    auto b = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[pos + i]));
    };
    return (b(0) << 24) | (b(1) << 16) | (b(2) << 8) | b(3);
}

std::uint32_t Native32(const std::string& bytes, std::size_t pos) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + pos, sizeof value);
    return value;
}

void Checksum(bool bigEndian, const std::string& bytes, std::size_t pos, std::size_t size,
              std::uint32_t& s1, std::uint32_t& s2) {
    auto word = [&](std::size_t at) {
        std::uint32_t be = BigEndian32(bytes, at);
        return bigEndian ? be : __builtin_bswap32(be);
    };
    for (std::size_t i = pos; i + 8 <= pos + size; i += 8) {
        s1 += word(i) + s2;
        s2 += word(i + 4) + s1;
    }
}

bool IsRegular(const fs::path& file) {
    std::error_code ec;
    return fs::is_regular_file(fs::symlink_status(file, ec));
}

// A regular file read in full up to the limit; nullopt when it is missing or not a regular file
// (a FIFO or a device would block or never end).
std::optional<std::string> ReadRegular(const fs::path& file, std::uintmax_t limit) {
    if (!IsRegular(file)) {
        return std::nullopt;
    }
    std::error_code ec;
    std::uintmax_t size = fs::file_size(file, ec);
    std::ifstream in(file, std::ios::binary);
    if (ec || !in) {
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(std::min(size, limit)), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

struct Frame {
    std::uint32_t page = 0;
    std::uint32_t commitSize = 0;  // database size in pages after a commit frame, else 0
    bool ownChecksum = false;      // the frame passes its checksum, seeded by the frame before
    bool inChain = false;          // every frame up to this one passes: SQLite replays it
};

// The frames of the current log (those carrying the header's salts), each checked.
struct Log {
    bool header = false;  // a log header with a valid checksum
    std::uint32_t pageSize = 0;
    std::string salts;
    std::vector<Frame> frames;
};

Log ParseLog(const std::string& wal) {
    Log log;
    if (wal.size() < kWalHeader || (BigEndian32(wal, 0) & 0xfffffffeu) != kWalMagic ||
        BigEndian32(wal, 4) != 3007000u) {
        return log;
    }
    const bool bigEndian = (BigEndian32(wal, 0) & 1u) != 0;
    std::uint32_t s1 = 0;
    std::uint32_t s2 = 0;
    Checksum(bigEndian, wal, 0, 24, s1, s2);
    if (s1 != BigEndian32(wal, 24) || s2 != BigEndian32(wal, 28)) {
        return log;
    }
    std::uint32_t pageSize = BigEndian32(wal, 8);
    if (pageSize == 1) {
        pageSize = 65536;
    }
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) {
        return log;
    }
    log.header = true;
    log.pageSize = pageSize;
    log.salts = wal.substr(16, 8);
    const std::size_t frameSize = kFrameHeader + pageSize;
    bool chain = true;
    std::uint32_t seed1 = s1;
    std::uint32_t seed2 = s2;
    for (std::size_t at = kWalHeader; at + frameSize <= wal.size(); at += frameSize) {
        if (wal.compare(at + 8, 8, log.salts) != 0) {
            break;
        }
        Frame frame;
        frame.page = BigEndian32(wal, at);
        frame.commitSize = BigEndian32(wal, at + 4);
        std::uint32_t c1 = seed1;
        std::uint32_t c2 = seed2;
        Checksum(bigEndian, wal, at, 8, c1, c2);
        Checksum(bigEndian, wal, at + kFrameHeader, pageSize, c1, c2);
        frame.ownChecksum =
            frame.page != 0 && c1 == BigEndian32(wal, at + 16) && c2 == BigEndian32(wal, at + 20);
        chain = chain && frame.ownChecksum;
        frame.inChain = chain;
        log.frames.push_back(frame);
        seed1 = BigEndian32(wal, at + 16);
        seed2 = BigEndian32(wal, at + 20);
    }
    return log;
}

// What the shared-memory index of a crashed or running writer says about the log.
struct Index {
    std::uint32_t frames = 0;    // frames committed to the log
    std::uint32_t backfill = 0;  // of which already copied into the main file
    std::string salts;
};

std::optional<Index> ReadIndex(const fs::path& shm) {
    std::optional<std::string> bytes = ReadRegular(shm, 136);
    if (!bytes || bytes->size() < 136 || Native32(*bytes, 0) != 3007000u || (*bytes)[12] != 1 ||
        bytes->compare(0, 48, *bytes, 48, 48) != 0) {
        return std::nullopt;
    }
    return Index{Native32(*bytes, 16), Native32(*bytes, 96), bytes->substr(32, 8)};
}

fs::path WithSuffix(const fs::path& file, const char* suffix) {
    fs::path result = file;
    result += suffix;
    return result;
}

}  // namespace

WalCheck CheckWal(const fs::path& dbFile) {
    WalCheck check;
    const fs::path walFile = WithSuffix(dbFile, "-wal");
    std::error_code ec;
    const bool exists = fs::exists(fs::symlink_status(walFile, ec));
    if (exists && !IsRegular(walFile)) {
        check.damage = "its write-ahead log is not a regular file";
        return check;
    }
    std::optional<Index> index = ReadIndex(WithSuffix(dbFile, "-shm"));
    const bool pending = index && index->frames > index->backfill;
    std::optional<std::string> wal = exists ? ReadRegular(walFile, kMaxLogBytes) : std::nullopt;
    if (!wal || wal->empty()) {
        if (pending) {
            check.damage = fmt::format(
                "its write-ahead log is {}, though {} committed frames of it were never copied "
                "into the file",
                wal ? "empty" : "missing", index->frames - index->backfill);
        }
        return check;
    }
    Log log = ParseLog(*wal);
    if (!log.header) {
        check.damage = fmt::format("its write-ahead log ({} bytes) has no valid header",
                                   wal->size());
        return check;
    }
    std::size_t replayed = 0;  // frames up to the last commit SQLite would replay
    std::optional<std::size_t> lastCommit;
    for (std::size_t i = 0; i < log.frames.size(); ++i) {
        const Frame& frame = log.frames[i];
        if (frame.inChain && frame.commitSize != 0) {
            replayed = i + 1;
        }
        if (frame.ownChecksum && frame.commitSize != 0) {
            lastCommit = i;
        }
    }
    // The frames that must have been committed: up to the last commit that passes its checksum,
    // or as many as the index names when it describes this log.
    const bool indexed = pending && index->salts == log.salts;
    std::size_t committed = lastCommit ? *lastCommit + 1 : 0;
    if (indexed) {
        committed = std::max<std::size_t>(committed, index->frames);
    }
    committed = std::min(committed, log.frames.size());
    std::optional<std::size_t> firstBad;
    for (std::size_t i = 0; i < committed; ++i) {
        if (!log.frames[i].ownChecksum) {
            firstBad = firstBad.value_or(i);
            check.badPages.push_back(wal->substr(
                kWalHeader + i * (kFrameHeader + log.pageSize) + kFrameHeader, log.pageSize));
        }
    }
    if (firstBad && lastCommit && *firstBad < *lastCommit) {
        check.damage = fmt::format(
            "its write-ahead log is damaged at frame {} of {}, and the commits after it "
            "cannot be replayed",
            *firstBad + 1, *lastCommit + 1);
    } else if (indexed && index->frames > replayed) {
        check.damage = fmt::format(
            "its write-ahead log holds {} readable committed frames of the {} it had",
            replayed, index->frames);
    } else if (pending && !indexed) {
        check.damage = "its write-ahead log is not the one its index describes";
    }
    return check;
}

std::optional<std::string> WriteWalImage(const fs::path& dbFile, const fs::path& image) {
    std::optional<std::string> bytes = ReadRegular(dbFile, kMaxLogBytes);
    if (!bytes) {
        return "the save file cannot be read";
    }
    std::optional<std::string> wal = ReadRegular(WithSuffix(dbFile, "-wal"), kMaxLogBytes);
    Log log = wal ? ParseLog(*wal) : Log{};
    std::optional<std::size_t> lastCommit;
    for (std::size_t i = 0; i < log.frames.size(); ++i) {
        if (log.frames[i].ownChecksum && log.frames[i].commitSize != 0) {
            lastCommit = i;
        }
    }
    std::uint32_t sizeInPages = 0;
    for (std::size_t i = 0; lastCommit && i <= *lastCommit; ++i) {
        const Frame& frame = log.frames[i];
        if (!frame.ownChecksum) {
            continue;
        }
        const std::size_t offset = std::size_t{frame.page - 1} * log.pageSize;
        if (bytes->size() < offset + log.pageSize) {
            bytes->resize(offset + log.pageSize, '\0');
        }
        bytes->replace(offset, log.pageSize,
                       *wal, kWalHeader + i * (kFrameHeader + log.pageSize) + kFrameHeader,
                       log.pageSize);
        if (frame.commitSize != 0) {
            sizeInPages = frame.commitSize;
        }
    }
    if (sizeInPages != 0) {
        bytes->resize(std::size_t{sizeInPages} * log.pageSize, '\0');
    }
    // Bytes 18 and 19 of the header name the journal mode: 1 is a plain file without a log.
    if (bytes->size() >= 100) {
        (*bytes)[18] = 1;
        (*bytes)[19] = 1;
    }
    std::ofstream out(image, std::ios::binary | std::ios::trunc);
    out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
    out.close();
    if (!out) {
        return fmt::format("{} cannot be written", image.string());
    }
    return std::nullopt;
}

}  // namespace engine
