#include "core/DataAccess.h"

#include "core/DatabaseSchema.h"
#include "core/Globals.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "platform/dao.h"
#include "platform/dialogs.h"

#include <QDir>
#include <QFileInfo>

namespace dataaccess {

namespace {

QString s_lookOnlyReason; // empty while the data may be written

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

void tell(const QString &text, QWidget *parent)
{
    dialogs::messageBox(text, dialogs::Buttons::Ok, dialogs::Icon::Critical, modMain::LoadText(textid::DatabaseError),
                        parent);
}

} // namespace

void SetWritable()
{
    s_lookOnlyReason.clear();
    dao::setReadOnly(false);
}

void SetLookOnly(const QString &reason)
{
    s_lookOnlyReason = reason.isEmpty() ? QStringLiteral("?") : reason;
    dao::setReadOnly(true);
}

bool LookOnly()
{
    return !s_lookOnlyReason.isEmpty();
}

QString LookOnlyReason()
{
    return s_lookOnlyReason;
}

QString DatabaseDamage(const QString &path)
{
    try {
        dao::Database db(path);
        const QStringList optional = schema::tablesAddedByUpgrade();
        for (const schema::TableDefinition &table : schema::tables()) {
            if (!optional.contains(table.name, Qt::CaseInsensitive) && !db.tableExists(table.name))
                return QStringLiteral("it has no table %1.").arg(table.name);
        }
    } catch (const Failure &failure) {
        return failure.message();
    }
    return QString();
}

QString StoreRefusal()
{
    if (LookOnly())
        return modMain::LoadText(textid::LookOnlyData,
                                 {nativePath(QFileInfo(Globals::DatabasePath).absolutePath()), s_lookOnlyReason});
    const QString damage = DatabaseDamage(Globals::DatabasePath);
    if (!damage.isEmpty())
        return modMain::LoadText(textid::DamagedDatabase, {nativePath(Globals::DatabasePath), damage});
    return QString();
}

bool RefuseStore(QWidget *parent)
{
    const QString refusal = StoreRefusal();
    if (refusal.isEmpty())
        return false;
    tell(refusal, parent);
    return true;
}

} // namespace dataaccess
