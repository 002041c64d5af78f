#include "logviews/DetailFill.h"

#include "core/DataAccess.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "records/LogStore.h"

namespace logdetail {

namespace {

QString databaseNoticeText(const std::exception &failure, int undoneText, dataaccess::Access access)
{
    if (dataaccess::IsHeld(failure))
        return dataaccess::HeldMessage(modMain::LoadText(undoneText), access);
    // The file is there and opened: it lacks a table, which says all.
    if (dataaccess::MissingTable(failure))
        return dataaccess::FailureReason(failure, access);
    return modMain::LoadText(textid::DatabaseNotOpened) + QLatin1Char('\n')
           + dataaccess::FailureReason(failure, access);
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
