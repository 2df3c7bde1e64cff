// A SQLite file layer for tests that kills the process at a chosen write, sync or truncate of
// any of the save's files, so that a crash can be placed before every I/O call of a save in turn.
// It can also record those calls, file by file, to show what was left unsynced.
#pragma once

#include <sqlite3.h>

#include <csignal>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace mightmaze::test {

class CrashingVfs {
public:
    // Becomes the default file layer; the process is SIGKILLed at I/O call number `killAt`
    // (counted from 1 once Arm is called). Meant for a forked child that is about to be killed.
    static void Install() {
        static bool installed = false;
        if (installed) {
            return;
        }
        installed = true;
        sqlite3_vfs* base = sqlite3_vfs_find(nullptr);
        Base() = base;
        static sqlite3_vfs vfs;
        vfs = *base;
        vfs.zName = "crashing";
        vfs.szOsFile = static_cast<int>(sizeof(File)) + base->szOsFile;
        vfs.xOpen = &Open;
        sqlite3_vfs_register(&vfs, 1);
    }
    static void Arm(long killAt) {
        Calls() = 0;
        KillAt() = killAt;
    }
    // I/O calls counted since Arm.
    static long CallsMade() { return Calls(); }

    enum class Kind { Write, Sync, Truncate };
    struct Call {
        Kind kind;
        std::string file;
    };
    // Records every write, sync and truncate in order (Install first), until TakeRecord.
    static void Record() {
        Recorded().clear();
        Recording() = true;
    }
    static std::vector<Call> TakeRecord() {
        Recording() = false;
        return std::move(Recorded());
    }

private:
    struct File {
        sqlite3_file base;      // our methods
        sqlite3_file* wrapped;  // the real file, right after this struct
        const char* name;       // SQLite keeps it for as long as the file is open
    };

    static sqlite3_vfs*& Base() {
        static sqlite3_vfs* base = nullptr;
        return base;
    }
    static long& Calls() {
        static long calls = 0;
        return calls;
    }
    static long& KillAt() {
        static long killAt = 0;
        return killAt;
    }
    static std::vector<Call>& Recorded() {
        static std::vector<Call> calls;
        return calls;
    }
    static bool& Recording() {
        static bool recording = false;
        return recording;
    }
    static void Count(sqlite3_file* f, Kind kind) {
        if (Recording()) {
            const char* name = reinterpret_cast<File*>(f)->name;
            Recorded().push_back({kind, name != nullptr ? name : ""});
        }
        if (KillAt() > 0 && ++Calls() == KillAt()) {
            std::raise(SIGKILL);
        }
    }
    static sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->wrapped; }

    static int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
    static int Read(sqlite3_file* f, void* out, int n, sqlite3_int64 at) {
        return Real(f)->pMethods->xRead(Real(f), out, n, at);
    }
    static int Write(sqlite3_file* f, const void* in, int n, sqlite3_int64 at) {
        Count(f, Kind::Write);
        return Real(f)->pMethods->xWrite(Real(f), in, n, at);
    }
    static int Truncate(sqlite3_file* f, sqlite3_int64 size) {
        Count(f, Kind::Truncate);
        return Real(f)->pMethods->xTruncate(Real(f), size);
    }
    static int Sync(sqlite3_file* f, int flags) {
        Count(f, Kind::Sync);
        return Real(f)->pMethods->xSync(Real(f), flags);
    }
    static int FileSize(sqlite3_file* f, sqlite3_int64* size) {
        return Real(f)->pMethods->xFileSize(Real(f), size);
    }
    static int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
    static int Unlock(sqlite3_file* f, int level) {
        return Real(f)->pMethods->xUnlock(Real(f), level);
    }
    static int CheckReservedLock(sqlite3_file* f, int* out) {
        return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
    }
    static int FileControl(sqlite3_file* f, int op, void* arg) {
        return Real(f)->pMethods->xFileControl(Real(f), op, arg);
    }
    static int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
    static int DeviceCharacteristics(sqlite3_file* f) {
        return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
    }
    static int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
        return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
    }
    static int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
        return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
    }
    static void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
    static int ShmUnmap(sqlite3_file* f, int deleteFlag) {
        return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
    }

    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags,
                    int* outFlags) {
        static const sqlite3_io_methods methods = {
            2,         &Close,      &Read,       &Write,       &Truncate,          &Sync,
            &FileSize, &Lock,       &Unlock,     &CheckReservedLock, &FileControl, &SectorSize,
            &DeviceCharacteristics, &ShmMap, &ShmLock, &ShmBarrier, &ShmUnmap, nullptr, nullptr};
        auto* ours = reinterpret_cast<File*>(file);
        ours->wrapped = reinterpret_cast<sqlite3_file*>(ours + 1);
        ours->name = name;
        std::memset(ours->wrapped, 0, static_cast<std::size_t>(Base()->szOsFile));
        int rc = Base()->xOpen(Base(), name, ours->wrapped, flags, outFlags);
        ours->base.pMethods = ours->wrapped->pMethods != nullptr ? &methods : nullptr;
        return rc;
    }
};

}  // namespace mightmaze::test
