#pragma once

#include "records/LogCollection.h"
#include "records/clsHistory.h"

#include <QString>
#include <QtGlobal>

// The calibration-history and bump-test records of one dump image, each under the DumpRecordKey
// of its history block.
class clsHistorys : public LogCollection<clsHistory>
{
public:
    // The history regions of the dump image, walked in this order.
    static constexpr qint32 kFirstRegion = 0x70000;
    static constexpr qint32 kSecondRegion = 0x90000;
    static constexpr qint32 kRegionBlocks = 256;
    static constexpr qint32 kBlockSize = 256;

    // Walks both history regions of the image at `path`: every block marked EE EE has its record
    // (added when new), and the result items of one calibration or bump test gather in one entry
    // of one record. A header block opens a new current record unless its header date equals the
    // date of the record that took the last item (Globals::LastHistoryDate) and its first item is
    // of that item's kind; the items of a continuation block (no serial number) go to the current
    // record. Items without a current record are passed over; an item list ends at FF or when
    // fewer than 7 bytes remain in the block. A header that cannot be decoded leaves no record,
    // sets Error and leaves no current record. False when the image cannot be read or an item
    // cannot be filed; the records read until then stay.
    bool ReadBinaryLog(const QString &path);

    // Reads one line of the older fixed-column history text into the record "01 L" (added to an
    // empty collection): date and time at characters 3 to 14 (yymmddhhnnss), Before at 15 to 19,
    // After at 20 to 24, the gas name at 25 to 34. With testFlag 0 the result is filed for gas
    // `gasNo`, and a line with an improper date or time sets the record's Error and is written to
    // the communication log. False for a line of 20 characters or fewer. Throws Failure NotFound
    // when the collection holds records but none under "01 L".
    bool SetDatas(qint16 gasNo, const QString &line, qint16 testFlag);
};
