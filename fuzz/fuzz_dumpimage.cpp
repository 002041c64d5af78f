// The dump image through every log reader: the interval and alarm trends, the snapshots, the
// alarm, trouble, power and setting events and the calibration and bump-test history. The input
// describes the image as chunks (FuzzSupport.h). Every field of every record read is then asked
// for, as the detail views ask.

#include "FuzzSupport.h"

#include "platform/Failure.h"
#include "records/LogFields.h"
#include "records/clsAlarmEvents.h"
#include "records/clsAlarms.h"
#include "records/clsHistorys.h"
#include "records/clsIntervals.h"
#include "records/clsPowerEvents.h"
#include "records/clsSettingEvents.h"
#include "records/clsSnapShots.h"
#include "records/clsTroubleEvents.h"

#include <QDir>

namespace {

// Channels asked for: a step beyond each end too.
constexpr qint16 kFirstChannel = -1;
constexpr qint16 kLastChannel = 6;

template <typename Collection>
void readEveryRecord(const QString &imagePath)
{
    Collection collection;
    collection.setModelName(QStringLiteral("KV-Dorin"));
    try {
        collection.ReadBinaryLog(imagePath);
    } catch (const Failure &) {
        // A reader may report a failure; it must not crash.
    }
    for (const auto &record : collection) {
        try {
            for (qint32 field = 0; field < LogBaseInfo::Count; ++field)
                record.GasBaseInfo(field);
            for (qint16 channel = kFirstChannel; channel <= kLastChannel; ++channel)
                for (qint32 field = 0; field < GasChannelInfo::Count; ++field)
                    record.GasListInfo(channel, field);
        } catch (const Failure &) {
            // A field that cannot be given is reported, as its caller expects.
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzsupport::StartApplication();
    fuzzsupport::ClearRunFiles();
    const QString imagePath = QDir(fuzzsupport::WorkFolder()).filePath(QStringLiteral("KVDorin.DAT"));
    fuzzsupport::WriteFile(imagePath, fuzzsupport::ImageFromChunks(fuzzsupport::Bytes(data, size)));
    readEveryRecord<clsIntervals>(imagePath);
    readEveryRecord<clsSnapShots>(imagePath);
    readEveryRecord<clsAlarms>(imagePath);
    readEveryRecord<clsAlarmEvents>(imagePath);
    readEveryRecord<clsTroubleEvents>(imagePath);
    readEveryRecord<clsHistorys>(imagePath);
    readEveryRecord<clsPowerEvents>(imagePath);
    readEveryRecord<clsSettingEvents>(imagePath);
    return 0;
}
