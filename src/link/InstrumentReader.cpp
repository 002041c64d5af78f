// The read side of the link: the read command table and the methods that read the connected
// instrument into a clsInstrument.

#include "core/modGasCommon.h"
#include "instrument/GasChannels.h"
#include "instrument/clsInstrument.h"
#include "link/CommandFrame.h"
#include "link/ReplyFields.h"
#include "link/uclKvif.h"

using commandframe::HexDigits;

namespace {

// Places that buildReadCommandTable does not fill stay empty, and runReadEntries skips them.
constexpr int TableSize = 480;
// Four channels of 29 items take the entries 1 to 116, since the place is 29 * channel + item and
// items count from 1.
constexpr int LibraryItems = 29;
// Ends a run after GJ and the first four LI items of channel 0.
constexpr int RomNoLastEntry = 4;

// The commands read once each, at their place in the table.
struct FixedEntry
{
    int entry;
    const char *body;
};
// The numbers set the order in which the commands are sent. The loops in buildReadCommandTable run
// later and would overwrite an entry placed in their ranges; 117 and 142, for example, lie just
// outside 1 to 116 and 118 to 141.
constexpr FixedEntry FixedEntries[] = {
    {0, "GJ,R,"},     {117, "LP,R,"}, {142, "LQ,R,"}, {153, "IN,R,"}, {154, "HN,R,"}, {155, "XZ,R,**"},
    {156, "XS,R,**"}, {157, "BS,R,"}, {165, "AP,R,"}, {166, "AM,R,"}, {167, "AF,R,"}, {174, "SC,R,"},
    {177, "BK,R,"},   {182, "U0,R,"}, {185, "O4,R,"}, {192, "OI,R,"}, {196, "XP,R,"}, {197, "XW,R,"},
    {204, "HC,R,"},   {205, "VP,R,"}, {207, "VN,R,"}, {209, "VS,R,"}, {222, "HA,R,"}, {479, "XA,R,"},
};
// The per-gas reads from entry 118 on, four channels each.
constexpr const char *PerGasCodes[] = {"A7", "B9", "B8", "B7", "SA", "S4"};
// Six codes of four channels fill 118 to 141, so a seventh code would run over the fixed entry
// 142.
constexpr int PerGasFirstEntry = 118;
// The two lists start 128 places apart, and the second has room up to 478, just before the fixed
// entry 479. kUsableListEntries must therefore not exceed 128.
constexpr int StationFirstEntry = 223;
constexpr int UserFirstEntry = 351;

QList<QByteArray> buildReadCommandTable()
{
    QList<QByteArray> table(TableSize);
    for (const FixedEntry &fixed : FixedEntries)
        table[fixed.entry] = fixed.body;
    for (int g = 0; g < instrument::kGasChannels; ++g) {
        for (int item = 1; item <= LibraryItems; ++item)
            table[LibraryItems * g + item] = "LI,R," + HexDigits(g, 2) + ',' + HexDigits(item, 2);
    }
    int entry = PerGasFirstEntry;
    for (const char *code : PerGasCodes) {
        for (int g = 0; g < instrument::kGasChannels; ++g)
            table[entry++] = QByteArray(code) + ",R," + HexDigits(g, 2);
    }
    for (int n = 0; n < instrument::kUsableListEntries; ++n) {
        table[StationFirstEntry + n] = "XS,R," + HexDigits(n, 2);
        table[UserFirstEntry + n] = "XZ,R," + HexDigits(n, 2);
    }
    return table;
}

} // namespace

const QList<QByteArray> &uclKvif::ReadCommandTable()
{
    // Built at the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const QList<QByteArray> table = buildReadCommandTable();
    return table;
}

// Sends one command and waits until the status leaves StatusReadPending; answered() then judges
// the outcome. A command that cannot be sent fails without waiting.
bool uclKvif::runReadStep(const QByteArray &body, MessageRelay relay)
{
    if (!SendCommand(body, StatusReadPending))
        return false;
    // A message the settings model leaves while the read is pending reaches the host once.
    const auto relayMessage = [this, relay] {
        // With a null relay, as ClearFlag passes, the message stays in the model.
        if (!relay || !m_instrument || m_instrument->MessageString().isEmpty())
            return;
        // Taken out and cleared before the relay is called, so that a handler which leads back
        // here finds nothing to repeat.
        const QString message = m_instrument->MessageString();
        m_instrument->setMessageString(QString());
        (this->*relay)(message);
    };
    return answered(waitWhile(StatusReadPending, false, relayMessage));
}

// The first failed step ends the run, and the later commands are not sent. lastEntry must be below
// TableSize.
bool uclKvif::runReadEntries(int lastEntry)
{
    const QList<QByteArray> &table = ReadCommandTable();
    for (int entry = 0; entry <= lastEntry; ++entry) {
        if (!table.at(entry).isEmpty() && !runReadStep(table.at(entry), &uclKvif::InstMessage))
            return false;
    }
    return true;
}

bool uclKvif::GetInstrument(clsInstrument *iObj)
{
    if (!iObj)
        return false;
    const CancellableOperation operation(*this);
    // m_instrument keeps pointing to iObj after the return, unlike in GetInstPart.
    m_instrument = iObj;
    iObj->ClearDatas();
    iObj->setFailLine(QString());
    return runReadEntries(TableSize - 1);
}

bool uclKvif::GetRomNo(clsInstrument *iObj)
{
    if (!iObj)
        return false;
    const CancellableOperation operation(*this);
    // Unlike GetInstrument, this does not call ClearDatas before the short run.
    m_instrument = iObj;
    iObj->setFailLine(QString());
    return runReadEntries(RomNoLastEntry);
}

// Makes iObj the link's instrument for one command, then puts the former one back. A null iObj
// does not stop the command from being sent.
bool uclKvif::GetInstPart(const QString &strCmd, clsInstrument *iObj)
{
    clsInstrument *const kept = m_instrument;
    const CancellableOperation operation(*this);
    setInstrument(iObj);
    if (iObj)
        iObj->setFailLine(QString());
    const bool done = runReadStep(strCmd.toLatin1(), &uclKvif::InstMessage);
    m_instrument = kept;
    return done;
}

bool uclKvif::readLatestResults(const QByteArray &body, clsInstrument *iObj)
{
    setInstrument(iObj);
    if (!iObj)
        return false;
    if (runReadStep(body, &uclKvif::InterMessage))
        return true;
    // A failed read must not leave its status behind: tmrDenst_Timer, for one, sends its request
    // only in StatusReady or StatusDone.
    m_status = StatusReady;
    return false;
}

bool uclKvif::GetLatestHistory(clsInstrument *iObj)
{
    return readLatestResults("SO,R,", iObj);
}

bool uclKvif::GetLatestBumpHistory(clsInstrument *iObj)
{
    return readLatestResults("BO,R,", iObj);
}

// Leaves iObj set as the link's instrument and, unlike readLatestResults, does not reset the
// status after a failure.
bool uclKvif::ClearFlag(clsInstrument *iObj)
{
    setInstrument(iObj);
    if (!iObj)
        return false;
    return runReadStep("MX,R,", nullptr);
}

bool uclKvif::GetGasInfo(clsInstrument *iObj)
{
    if (GetInstPart(QStringLiteral("GJ,R,"), iObj))
        return true;
    m_status = StatusReady;
    if (iObj) {
        // A failed read changes the object too: each channel is given a record made up of
        // asterisks.
        const QString noGas(modGasCommon::kGasRecordLength, QLatin1Char('*'));
        for (qint16 g = 0; g < instrument::kGasChannels; ++g)
            modGasCommon::SetGasRecord(noGas, *iObj, g);
    }
    return false;
}

bool uclKvif::GetAutoCalDensty(clsInstrument *iObj)
{
    if (GetInstPart(QStringLiteral("SA,R,"), iObj))
        return true;
    m_status = StatusReady;
    if (iObj) {
        // On failure each channel is set to the no-data value, so callers can tell it from a
        // reading.
        for (int g = 0; g < instrument::kGasChannels; ++g)
            iObj->setAutoCalib(g, replyfields::NoData);
    }
    return false;
}
