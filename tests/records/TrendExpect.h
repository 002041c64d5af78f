#pragma once

// Expected trend data files, built byte by byte for the comparisons of the record tests: 28-byte
// records of the little-endian day number (days since 1899-12-30) and five little-endian singles.

#include <QByteArray>
#include <QDateTime>
#include <QtEndian>

#include <limits>

class TrendExpect
{
public:
    static constexpr int kRecordSize = 28;

    static double days(const QDateTime &date)
    {
        return double(QDate(1899, 12, 30).daysTo(date.date())) + date.time().msecsSinceStartOfDay() / 86400000.0;
    }

    // Record `recordNo` (from 1) gets `date` and, in slot `channel` (1 to 5), `stored` as it lies in
    // the file (-100 for a reading of 0).
    TrendExpect &set(int recordNo, int channel, float stored, const QDateTime &date)
    {
        const qsizetype start = qsizetype(recordNo - 1) * kRecordSize;
        if (m_bytes.size() < start + kRecordSize)
            m_bytes.resize(start + kRecordSize, '\0');
        qToLittleEndian(days(date), m_bytes.data() + start);
        qToLittleEndian(stored, m_bytes.data() + start + 8 + 4 * (channel - 1));
        return *this;
    }

    const QByteArray &bytes() const { return m_bytes; }

    // Slot `channel` of record `recordNo` of a file's bytes; NaN past the end.
    static float slot(const QByteArray &file, int recordNo, int channel)
    {
        const qsizetype at = qsizetype(recordNo - 1) * kRecordSize + 8 + 4 * (channel - 1);
        if (at + 4 > file.size())
            return std::numeric_limits<float>::quiet_NaN();
        return qFromLittleEndian<float>(file.constData() + at);
    }
    static double dayOf(const QByteArray &file, int recordNo)
    {
        return qFromLittleEndian<double>(file.constData() + qsizetype(recordNo - 1) * kRecordSize);
    }

private:
    QByteArray m_bytes;
};
