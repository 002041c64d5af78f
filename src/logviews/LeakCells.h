#pragma once

#include "core/ValueCell.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <vector>

class clsLeak;

// The gas columns of a leak-check snap log, as the data view's table and the export show them:
// channel 0, then those of channels 1 and 3 that carry readings (LeakChannels: channel 1 before
// channel 3).
//
// Channel 0 is written with the decimals, full scale and unit stored with each reading; above that
// full scale it reads "OVER" followed by the reading's range as a caption shows it, "OVER
// (100%LEL)". A reading stored without a full scale (-1, as a caption writes "CH4(%LEL)") is
// never over range: it reads as its value and unit. Channels 1 and 3 are written with the log's
// settings of the channel, normal range, never "-OVER".
class LeakColumns
{
public:
    explicit LeakColumns(const clsLeak &record);

    // The captions of the columns: the channel's name, "(", full scale, unit, ")".
    QStringList captions() const;
    // The cells of reading `reading` (from 0), one per column.
    QStringList cells(qint32 reading) const;

private:
    QString caption(qint16 channel) const;
    QString firstChannelCell(qint32 reading) const;

    const clsLeak &m_record;
    std::vector<qint16> m_further;
    std::vector<valuecell::ChannelScale> m_scales;
};
