// The two methods of clsInstrument that reach the database: loading the settings of a stored log
// and replacing the instrument's rows of the latest calibration and bump-test lists.

#include "instrument/clsInstrument.h"

#include "core/DatabaseSchema.h"
#include "core/Globals.h"
#include "core/modMain.h"
#include "platform/dao.h"
#include "platform/oledate.h"

#include <QFileInfo>

#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace {

constexpr int kNoData = -101;

QString channelColumn(int n, const char *suffix)
{
    return schema::gasColumn(n + 1, QLatin1String(suffix));
}

// ---------------------------------------------------------------- fields of a stored row
// A stored field that is Null takes the column's stand-in; one that cannot be read as its type
// (text in a number column, a number beyond the type, an unreadable date) does so too.

QString textField(const dao::Recordset &row, const QString &name, const QString &nullText)
{
    const QVariant value = row.field(name);
    return value.isNull() ? nullText : value.toString();
}

std::optional<double> numberField(const dao::Recordset &row, const QString &name)
{
    const QVariant value = row.field(name);
    if (value.isNull())
        return std::nullopt;
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok && std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
}

float singleField(const dao::Recordset &row, const QString &name, float nullValue)
{
    const std::optional<double> number = numberField(row, name);
    return number && std::fabs(*number) <= FLT_MAX ? float(*number) : nullValue;
}

// A whole number rounded half to even, as a 16-bit value.
std::optional<qint16> int16Of(std::optional<double> number)
{
    if (!number)
        return std::nullopt;
    const double whole = std::nearbyint(*number);
    if (whole < std::numeric_limits<qint16>::min() || whole > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return qint16(whole);
}

qint16 int16Field(const dao::Recordset &row, const QString &name, qint16 nullValue)
{
    return int16Of(numberField(row, name)).value_or(nullValue);
}

QDateTime dateField(const dao::Recordset &row, const QString &name)
{
    const QDateTime date = row.date(name);
    return date.isValid() ? date : oledate::fromSerial(kNoData);
}

// ---------------------------------------------------------------- latest lists

// Texts bound as stored: an empty text is the empty text, never Null, so that a later lookup finds it.
QString storedText(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

// How the lists find an instrument: its ids as the getters give them (trimmed, dashes when empty).
struct Identity
{
    QString station;
    QString user;
    QString serial;
};

// One of the two lists: its table, its due-interval column and the columns of a gas channel that
// follow the gas definition.
struct LatestList
{
    QString table;
    QString limitColumn;
    qint16 limit;
    std::vector<const char *> resultColumns;
    std::function<QVariantList(const PerGasSettings &)> results;
};

// Replaces the instrument's row of the list, all or nothing: the old row goes, the new row gets
// the list's next number.
void replaceLatestRow(dao::Database &db, const LatestList &list, const Identity &identity, const QDateTime &now,
                      const std::array<PerGasSettings, instrument::kChannels> &channels)
{
    QStringList columns{QStringLiteral("SeqNo"),     QStringLiteral("UserID"),     QStringLiteral("SerialNo"),
                        QStringLiteral("StationID"), QStringLiteral("WriteDates"), list.limitColumn};
    QVariantList values{0, identity.user, identity.serial, identity.station, now, list.limit};
    for (int n = 0; n < instrument::kGasChannels; ++n) {
        const PerGasSettings &gas = channels[std::size_t(n)];
        for (const char *suffix : {"Name", "Desit", "Point", "Unit", "Enable"})
            columns << channelColumn(n, suffix);
        values << storedText(gas.gasName) << gas.GasDesit << gas.GasPoint << storedText(gas.GasUnit)
               << (gas.GasEnabled != instrument::kFalse);
        for (const char *suffix : list.resultColumns)
            columns << channelColumn(n, suffix);
        values << list.results(gas);
    }

    dao::Transaction transaction(db);
    const QVariant oldSeqNo = db.scalar(
        QStringLiteral("SELECT SeqNo FROM %1 WHERE StationID = ? AND UserID = ? AND SerialNo = ? ORDER BY SeqNo")
            .arg(list.table),
        {identity.station, identity.user, identity.serial});
    if (!oldSeqNo.isNull())
        db.execute(QStringLiteral("DELETE FROM %1 WHERE SeqNo = ?").arg(list.table), {oldSeqNo});
    values[0] = db.nextSeqNo(list.table);
    const QStringList placeholders(columns.size(), QStringLiteral("?"));
    db.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(list.table, columns.join(QLatin1Char(',')), placeholders.join(QLatin1Char(','))),
               values);
    transaction.commit();
}

} // namespace

void clsInstrument::LoadDatabase(qint32 seqNo, const QString &modelName)
{
    if (!QFileInfo::exists(Globals::DatabasePath))
        return;
    dao::Database db(Globals::DatabasePath);
    const dao::Recordset row =
        db.openRecordset(QStringLiteral("SELECT * FROM Log_Head WHERE SeqNo = ? AND Model = ?"), {seqNo, modelName});
    if (row.atEnd())
        return;

    const QString blank(1, QLatin1Char(' '));
    m_UserID = modMain::EmptyFieldText(textField(row, QStringLiteral("UserID"), blank), 0);
    m_StationID = modMain::EmptyFieldText(textField(row, QStringLiteral("StationID"), blank), 1);
    m_SerialNo = modMain::EmptyFieldText(textField(row, QStringLiteral("SerialNo"), blank), 2);
    m_Intervals = int16Field(row, QStringLiteral("Interval"), 0);
    for (int n = 0; n < instrument::kChannels; ++n) { // Gas1 to Gas5 of Log_Head
        PerGasSettings &gas = m_gas[std::size_t(n)];
        gas.gasName = modMain::EmptyFieldText(textField(row, channelColumn(n, "Name"), blank), 4);
        gas.GasDesit = singleField(row, channelColumn(n, "Desit"), 0);
        gas.GasPoint = int16Field(row, channelColumn(n, "Point"), 0);
        gas.GasUnit = textField(row, channelColumn(n, "Unit"), blank);
        gas.GasFullScale = singleField(row, channelColumn(n, "Full"), 0);
        const std::optional<double> enabled = numberField(row, channelColumn(n, "Enable"));
        gas.GasEnabled = !enabled || *enabled != 0 ? instrument::kTrue : instrument::kFalse;
        gas.LogMax = singleField(row, channelColumn(n, "Max"), kNoData);
        gas.LogMin = singleField(row, channelColumn(n, "Min"), kNoData);
        gas.LogAvr = singleField(row, channelColumn(n, "Avr"), kNoData);
        gas.LogMaxDate = dateField(row, channelColumn(n, "MaxDate"));
        gas.LogMinDate = dateField(row, channelColumn(n, "MinDate"));
    }
}

void clsInstrument::HistoryUpdate()
{
    if (!QFileInfo::exists(Globals::DatabasePath))
        return;
    const Identity identity{StationID(), UserID(), SerialNo()};
    const QDateTime now = oledate::wallClockNow();
    const LatestList calibrations{
        QStringLiteral("cLatestHist"),
        QStringLiteral("CalLimit"),
        m_CalLimit,
        {"AutoCal", "CalDate", "Before", "After"},
        [](const PerGasSettings &gas) {
            return QVariantList{gas.AutoCalib, gas.CalibDate, gas.CalibBefore, gas.CalibAfter};
        }};
    const LatestList bumpTests{QStringLiteral("cLatestBumpHist"),
                               QStringLiteral("BumpLimit"),
                               m_BumpLimit,
                               {"Concentration", "BumpDate", "Result"},
                               [](const PerGasSettings &gas) {
                                   return QVariantList{gas.BumpConcentration, gas.BumpDates, gas.BumpResult};
                               }};
    dao::Database db(Globals::DatabasePath);
    replaceLatestRow(db, calibrations, identity, now, m_gas);
    replaceLatestRow(db, bumpTests, identity, now, m_gas);
}
