#include "logviews/DetailFill.h"

#include "core/DataAccess.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "records/LogStore.h"

namespace logdetail {

namespace {

QString databaseNoticeText(const std::exception &failure, int undoneText, dataaccess::Access access)
{
    const QString why = dataaccess::FailureMessage(failure, modMain::LoadText(undoneText), access);
    // A hold, or a table the opened file lacks, says all; any other failure is the file's.
    if (dataaccess::IsHeld(failure) || dataaccess::MissingTable(failure))
        return why;
    return modMain::LoadText(textid::DatabaseNotOpened) + QLatin1Char('\n') + why;
}

} // namespace

Notice DatabaseNotice(const std::exception &failure, int undoneText, dataaccess::Access access)
{
    return {databaseNoticeText(failure, undoneText, access), modMain::LoadText(textid::DatabaseError),
            dialogs::Icon::Critical};
}

void ShowNotice(const Notice &notice, QWidget *parent)
{
    dialogs::messageBox(notice.text, dialogs::Buttons::Ok, notice.icon, notice.title, parent);
}

dao::Recordset OpenLogHeadRow(DetailFill &fill)
{
    return logstore::OpenHeadRow(fill.db, fill.seqNo, fill.model);
}

bool LogIsStored(DetailFill &fill)
{
    return !OpenLogHeadRow(fill).atEnd();
}

qint64 DetailRowCount(DetailFill &fill, const QString &table)
{
    return logstore::DetailRowCount(fill.db, table, fill.seqNo);
}

dao::Recordset NewestDetailRows(DetailFill &fill, const QString &table, qint64 limit)
{
    return logstore::OpenNewestDetailRows(fill.db, table, fill.seqNo, limit);
}

} // namespace logdetail
