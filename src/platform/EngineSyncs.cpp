#include "platform/EngineSyncs.h"

#include "platform/DiskWait.h"
#include "platform/Failure.h"

#include <sqlite3.h>

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cerrno>
#include <exception>
#include <new>
#include <system_error>

namespace enginesyncs {

namespace {

// The engine's file layer of the system, which the program's passes every call on to.
sqlite3_vfs *s_system = nullptr;
sqlite3_vfs s_layer{};

// A file of the program's layer: the layer's methods, then the system layer's file, which follows it
// in the same block.
struct LayerFile
{
    sqlite3_file base;
    sqlite3_file *system;
};

sqlite3_file *systemFile(sqlite3_file *file)
{
    return reinterpret_cast<LayerFile *>(file)->system;
}

const sqlite3_io_methods &systemMethods(sqlite3_file *file)
{
    return *systemFile(file)->pMethods;
}

// The errno by which the engine is told why a wait for the disk ended in an exception: a system
// error's own, else an I/O error (no memory for a want of it). What was thrown goes to standard
// error, where the program's other unforeseen failures go.
int thrownErrno(const std::exception_ptr &thrown)
{
    try {
        std::rethrow_exception(thrown);
    } catch (const std::system_error &error) {
        qWarning("A wait for the database's disk ended in an exception: %s", error.what());
        const std::error_category &category = error.code().category();
        if (error.code().value() != 0 && (category == std::system_category() || category == std::generic_category()))
            return error.code().value();
    } catch (const std::bad_alloc &) {
        return ENOMEM;
    } catch (const std::exception &error) {
        qWarning("A wait for the database's disk ended in an exception: %s", error.what());
    } catch (...) {
        qWarning("A wait for the database's disk ended in an exception");
    }
    return EIO;
}

// Runs a call of the system layer that waits for the disk through diskwait::Run. The engine reads
// the system's reason of a failure from errno once the call has returned (its last error), which the
// call set on the thread that ran it: a failure sets it here again, and a call that went through
// leaves it as it was here, as a call made here leaves it.
// Nothing may leave the engine's frames as an exception, which would unwind through them in the
// middle of a commit: what the wait throws (the wait itself, or an event handled meanwhile) fails
// the call as `failedWait`, an I/O error with its errno, and so the write, which the engine rolls
// back. Only where the call `stands` once made, it is its own result that counts, whatever was
// thrown around it (a journal removed is the transaction committed, which no failure told may undo).
template <typename Call>
int waitForDisk(Call call, int failedWait, bool stands = false) noexcept
{
    const int before = errno;
    int result = SQLITE_OK;
    int error = 0;
    bool made = false;
    try {
        // Beside the window: the call touches the engine's file, which its connection, waiting here,
        // does not touch meanwhile, and the three values alone.
        diskwait::Run([&] {
            result = call();
            error = errno;
            made = true;
        });
    } catch (...) {
        const int thrown = thrownErrno(std::current_exception());
        if (!(made && stands)) {
            errno = thrown;
            return failedWait;
        }
    }
    errno = result == SQLITE_OK ? before : error;
    return result;
}

int sync(sqlite3_file *file, int flags) noexcept
{
    return waitForDisk([&] { return systemMethods(file).xSync(systemFile(file), flags); }, SQLITE_IOERR_FSYNC);
}

// The methods of a layer file whose system file has methods of `version`: every method of that
// version passed on, the sync through waitForDisk.
sqlite3_io_methods methodsOfVersion(int version)
{
    sqlite3_io_methods methods{};
    methods.iVersion = version;
    methods.xClose = [](sqlite3_file *file) { return systemMethods(file).xClose(systemFile(file)); };
    methods.xRead = [](sqlite3_file *file, void *buffer, int amount, sqlite3_int64 offset) {
        return systemMethods(file).xRead(systemFile(file), buffer, amount, offset);
    };
    methods.xWrite = [](sqlite3_file *file, const void *buffer, int amount, sqlite3_int64 offset) {
        return systemMethods(file).xWrite(systemFile(file), buffer, amount, offset);
    };
    methods.xTruncate = [](sqlite3_file *file, sqlite3_int64 size) {
        return systemMethods(file).xTruncate(systemFile(file), size);
    };
    methods.xSync = sync;
    methods.xFileSize = [](sqlite3_file *file, sqlite3_int64 *size) {
        return systemMethods(file).xFileSize(systemFile(file), size);
    };
    methods.xLock = [](sqlite3_file *file, int lock) { return systemMethods(file).xLock(systemFile(file), lock); };
    methods.xUnlock = [](sqlite3_file *file, int lock) { return systemMethods(file).xUnlock(systemFile(file), lock); };
    methods.xCheckReservedLock = [](sqlite3_file *file, int *reserved) {
        return systemMethods(file).xCheckReservedLock(systemFile(file), reserved);
    };
    methods.xFileControl = [](sqlite3_file *file, int operation, void *argument) {
        return systemMethods(file).xFileControl(systemFile(file), operation, argument);
    };
    methods.xSectorSize = [](sqlite3_file *file) { return systemMethods(file).xSectorSize(systemFile(file)); };
    methods.xDeviceCharacteristics = [](sqlite3_file *file) {
        return systemMethods(file).xDeviceCharacteristics(systemFile(file));
    };
    if (version >= 2) {
        methods.xShmMap = [](sqlite3_file *file, int region, int size, int extend, void volatile **mapped) {
            return systemMethods(file).xShmMap(systemFile(file), region, size, extend, mapped);
        };
        methods.xShmLock = [](sqlite3_file *file, int offset, int count, int flags) {
            return systemMethods(file).xShmLock(systemFile(file), offset, count, flags);
        };
        methods.xShmBarrier = [](sqlite3_file *file) { systemMethods(file).xShmBarrier(systemFile(file)); };
        methods.xShmUnmap = [](sqlite3_file *file, int remove) {
            return systemMethods(file).xShmUnmap(systemFile(file), remove);
        };
    }
    if (version >= 3) {
        methods.xFetch = [](sqlite3_file *file, sqlite3_int64 offset, int amount, void **mapped) {
            return systemMethods(file).xFetch(systemFile(file), offset, amount, mapped);
        };
        methods.xUnfetch = [](sqlite3_file *file, sqlite3_int64 offset, void *mapped) {
            return systemMethods(file).xUnfetch(systemFile(file), offset, mapped);
        };
    }
    return methods;
}

constexpr int kNewestMethods = 3;

const sqlite3_io_methods &layerMethods(int systemVersion)
{
    static const std::array<sqlite3_io_methods, kNewestMethods> methods{methodsOfVersion(1), methodsOfVersion(2),
                                                                        methodsOfVersion(3)};
    return methods[std::size_t(std::clamp(systemVersion, 1, kNewestMethods) - 1)];
}

int open(sqlite3_vfs *, const char *name, sqlite3_file *file, int flags, int *openedFlags)
{
    auto *layer = reinterpret_cast<LayerFile *>(file);
    layer->system = reinterpret_cast<sqlite3_file *>(layer + 1);
    const int result = s_system->xOpen(s_system, name, layer->system, flags, openedFlags);
    // The engine closes a file only where it has methods, as the system layer left them.
    layer->base.pMethods = layer->system->pMethods ? &layerMethods(layer->system->pMethods->iVersion) : nullptr;
    return result;
}

// A journal removed at a commit syncs its folder afterwards where the engine asks for it.
int remove(sqlite3_vfs *, const char *name, int syncFolder) noexcept
{
    const auto removal = [&] { return s_system->xDelete(s_system, name, syncFolder); };
    return syncFolder ? waitForDisk(removal, SQLITE_IOERR_DELETE, true) : removal();
}

void install()
{
    s_system = sqlite3_vfs_find(nullptr);
    if (!s_system)
        throw Failure(Failure::Kind::Database, QStringLiteral("The database engine has no file layer"));
    // The system layer's own calls and data for the rest, its data too: some of its calls read it.
    s_layer = *s_system;
    s_layer.pNext = nullptr;
    s_layer.zName = "kvdorin";
    s_layer.szOsFile = int(sizeof(LayerFile)) + s_system->szOsFile;
    s_layer.xOpen = open;
    s_layer.xDelete = remove;
    if (const int result = sqlite3_vfs_register(&s_layer, 1); result != SQLITE_OK)
        throw Failure(Failure::Kind::Database,
                      QStringLiteral("The database engine took no file layer: %1").arg(sqlite3_errstr(result)));
}

} // namespace

void Install()
{
    static const bool installed = (install(), true);
    Q_UNUSED(installed);
}

} // namespace enginesyncs
