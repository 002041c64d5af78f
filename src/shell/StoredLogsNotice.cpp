// Whether a log the pages show is still stored (shell/StoredLogsNotice.h).

#include "shell/StoredLogsNotice.h"

#include "core/Globals.h"
#include "platform/Failure.h"
#include "platform/dao.h"
#include "records/LogHeadQuery.h"

namespace storedlogs {

bool IsStored(const QString &model, LogType types, qint32 seqNo)
{
    try {
        dao::Database db(Globals::DatabasePath);
        return loghead::IsStored(db, model, types, seqNo);
    } catch (const Failure &failure) {
        // A busy database says nothing about whether the log exists, so the caller gets that
        // failure; any other counts as not stored.
        if (failure.kind() == Failure::Kind::Busy)
            throw;
        return false;
    }
}

bool StillStored(const QString &model, LogType types, qint32 seqNo)
{
    try {
        return IsStored(model, types, seqNo);
    } catch (const Failure &) {
        // The busy failure that IsStored passes on ends here too, so a caller cannot tell it from
        // a deleted log.
        return false;
    }
}

} // namespace storedlogs
