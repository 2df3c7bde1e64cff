// The save store kept in one SQLite file: JSON records keyed by text, each save one transaction
// that is durable when the call returns, keeping the value it replaces as the key's previous
// generation (a row of its own, under PreviousGenerationKey). A damaged file is moved aside and
// what can still be read from it carries over into a fresh file.
#pragma once

#include "engine/Result.h"
#include "engine/save/SaveStore.h"
#include "engine/save/SqliteHandle.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct SqliteSaveStoreDef {
    // How long a save or load waits for a lock held by another program before it gives up. It
    // runs on the main thread, so it is short.
    std::chrono::milliseconds busyTimeout{200};
    // Frames in the write-ahead log (a save writes about one) that wake the background checkpoint.
    int checkpointFrames = 128;
    // Frames past which a save waits for a checkpoint that restarts the log (about 8 MB), so that
    // the log stays bounded however fast saves come.
    int logLimitFrames = 2048;
};

class SqliteSaveStore final : public ISaveStore {
public:
    static constexpr int kLayoutVersion = 1;

    // Opens the store, creating its folder and file when missing; a damaged file is handled as
    // above. A file written by a newer layout is left as it is: the store then opens (or makes)
    // the file of this layout beside it (save-layout1.db beside save.db), and Path() names it.
    // Fails only when no usable store can be made (the folder cannot be written, the file is
    // locked by another program or cannot be read at all); the caller then runs on a
    // MemorySaveStore and says that progress will not be kept.
    static Result<std::unique_ptr<SqliteSaveStore>> Open(const std::filesystem::path& dbFile,
                                                         const SqliteSaveStoreDef& def = {});

    // Checkpoints the log into the file and closes it.
    ~SqliteSaveStore() override;
    SqliteSaveStore(const SqliteSaveStore&) = delete;
    SqliteSaveStore& operator=(const SqliteSaveStore&) = delete;

    // A load that fails (the file could not be read) is logged and reported as unreadable.
    LoadedText Load(std::string_view key) override;
    bool SaveTexts(std::span<const KeyedText> values) override;

    const std::filesystem::path& Path() const { return m_Path; }
    // True when the file could only be opened for reading: loads work, every save fails.
    bool IsReadOnly() const { return m_ReadOnly; }
    // Where the damaged file found at open was moved, or empty.
    const std::filesystem::path& DamagedCopy() const { return m_DamagedCopy; }
    // Background checkpoints completed so far.
    std::uint64_t CheckpointsDone() const;
    // Checkpoints a save waited for because the log had reached its limit.
    std::uint64_t LogRestarts() const { return m_LogRestarts; }

private:
    class Checkpointer;

    SqliteSaveStore(std::filesystem::path path, sqlite::Connection db, bool readOnly);
    // A folder where nothing can be made holds no log or lock: the file is read as it stands.
    static Result<std::unique_ptr<SqliteSaveStore>> OpenInReadOnlyFolder(
        const std::filesystem::path& dbFile, int busyTimeoutMs);
    bool Prepare();
    static int OnWalCommit(void* self, sqlite3* db, const char* name, int frames);

    std::filesystem::path m_Path;
    std::filesystem::path m_DamagedCopy;
    bool m_ReadOnly = false;
    // Main-thread state of the commit hook: the log size that asks for the next checkpoint.
    int m_CheckpointFrames = 0;
    int m_NextCheckpointAt = 0;
    int m_LogFrames = 0;
    int m_LogLimitFrames = 0;
    std::uint64_t m_LogRestarts = 0;
    // Declared before the statements, so that they are finalized before it closes.
    sqlite::Connection m_Db;
    sqlite::Statement m_Load;
    sqlite::Statement m_Save;
    sqlite::Statement m_KeepPrevious;
    std::unique_ptr<Checkpointer> m_Checkpointer;
};

}  // namespace engine
