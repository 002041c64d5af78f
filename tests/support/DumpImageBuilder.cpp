#include "support/DumpImageBuilder.h"

#include "core/modBinaryDump.h"

#include <QFile>

using namespace modBinaryDump;

DumpImageBuilder::Writer &DumpImageBuilder::Writer::byte(quint8 value)
{
    return bytes(QByteArray(1, static_cast<char>(value)));
}

DumpImageBuilder::Writer &DumpImageBuilder::Writer::bytes(const QByteArray &values)
{
    m_builder->put(m_address, values);
    m_address += values.size();
    return *this;
}

DumpImageBuilder::Writer &DumpImageBuilder::Writer::fill(qint32 count, quint8 value)
{
    return bytes(QByteArray(count, static_cast<char>(value)));
}

DumpImageBuilder::Writer &DumpImageBuilder::Writer::skip(qint32 count)
{
    m_address += count;
    return *this;
}

DumpImageBuilder::Writer &DumpImageBuilder::Writer::word(quint16 value)
{
    return byte(value >> 8).byte(value & 0xFF);
}

DumpImageBuilder::Writer &DumpImageBuilder::Writer::mark()
{
    return byte(0xEE).byte(0xEE);
}

DumpImageBuilder::Writer &DumpImageBuilder::Writer::text(const QByteArray &value, qint32 width, char pad)
{
    QByteArray field = value.left(width);
    field.append(width - field.size(), pad);
    return bytes(field);
}

DumpImageBuilder::Writer &DumpImageBuilder::Writer::date(const QDateTime &value)
{
    const QDate d = value.date();
    const QTime t = value.time();
    return byte(d.year() % 100).byte(d.month()).byte(d.day()).byte(t.hour()).byte(t.minute()).byte(t.second());
}

DumpImageBuilder::DumpImageBuilder() : m_bytes(DumpImage::kSize, static_cast<char>(DumpImage::kErased)) {}

DumpImageBuilder &DumpImageBuilder::recordHeader(qint32 address, quint16 logNo, quint8 kind)
{
    at(address).mark().word(logNo).byte(kind);
    return *this;
}

DumpImageBuilder &DumpImageBuilder::alarmSegments(const QString &pattern)
{
    return layUnits(kAlarmFirstSegment, kAlarmSegmentSize, pattern);
}

DumpImageBuilder &DumpImageBuilder::intervalBlocks(const QString &pattern)
{
    return layUnits(kIntervalFirstBlock, kIntervalBlockSize, pattern);
}

qint32 DumpImageBuilder::alarmSegment(int index)
{
    return kAlarmFirstSegment + index * kAlarmSegmentSize;
}

qint32 DumpImageBuilder::intervalBlock(int index)
{
    return kIntervalFirstBlock + index * kIntervalBlockSize;
}

bool DumpImageBuilder::save(const QString &path, qint32 length) const
{
    QFile file(path);
    const QByteArray content = m_bytes.left(length);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

void DumpImageBuilder::put(qint32 address, const QByteArray &values)
{
    if (address < 0 || qint64(address) + values.size() > m_bytes.size())
        qFatal("DumpImageBuilder: %lld bytes at 0x%X lie outside the image", qint64(values.size()), address);
    m_bytes.replace(address, values.size(), values);
}

DumpImageBuilder &DumpImageBuilder::layUnits(qint32 first, qint32 step, const QString &pattern)
{
    for (int i = 0; i < pattern.size(); ++i) {
        const qint32 unit = first + i * step;
        switch (pattern.at(i).toLatin1()) {
        case 'H': recordHeader(unit, quint16(i)); break;
        case 'D': at(unit).fill(4, 0x11); break;
        case '.': break;
        default: qFatal("DumpImageBuilder: unknown unit '%c' in a ring pattern", pattern.at(i).toLatin1());
        }
    }
    return *this;
}
