#pragma once

#include "core/DumpImage.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QtGlobal>

// Builds dump images for tests: 1 MiB of erased flash (0xFF) on which a test lays bytes, numbers,
// dates, texts and record marks at given addresses, and the used and blank units of the two trend
// rings. Record layouts of the log kinds build on the Writer, which lays fields one after another:
//
//     builder.at(0x3E000).mark().word(7).byte(0x00).text("USER01", 16).date(start);
//
// Laying a byte outside the image is a mistake in the test and stops it.
class DumpImageBuilder
{
public:
    class Writer
    {
    public:
        Writer &byte(quint8 value);
        Writer &bytes(const QByteArray &values);
        Writer &fill(qint32 count, quint8 value);
        Writer &skip(qint32 count);
        // Big-endian, as every number of the image.
        Writer &word(quint16 value);
        // The record mark EE EE.
        Writer &mark();
        // `value` cut or padded with `pad` to exactly `width` bytes.
        Writer &text(const QByteArray &value, qint32 width, char pad = '\0');
        // Six bytes: year within the century, month, day, hour, minute, second.
        Writer &date(const QDateTime &value);

        qint32 address() const { return m_address; }

    private:
        friend class DumpImageBuilder;
        Writer(DumpImageBuilder &builder, qint32 address) : m_builder(&builder), m_address(address) {}

        DumpImageBuilder *m_builder;
        qint32 m_address;
    };

    DumpImageBuilder();

    Writer at(qint32 address) { return Writer(*this, address); }

    // A record mark with the log number and, at mark + 4, `kind`: 0x00 and 0x40 make it a record
    // header, other values a mark that is none.
    DumpImageBuilder &recordHeader(qint32 address, quint16 logNo = 1, quint8 kind = 0x00);

    // Lays the units of a ring region from its first one, one pattern character per unit:
    // 'H' a record header at its start, 'D' data without a mark, '.' untouched (blank in a fresh
    // image). Units past the end of the pattern are untouched too.
    DumpImageBuilder &alarmSegments(const QString &pattern);
    DumpImageBuilder &intervalBlocks(const QString &pattern);

    static qint32 alarmSegment(int index);
    static qint32 intervalBlock(int index);

    const QByteArray &bytes() const { return m_bytes; }
    DumpImage image() const { return DumpImage::fromBytes(m_bytes); }
    // Writes the image, or its first `length` bytes, to `path`.
    bool save(const QString &path, qint32 length = DumpImage::kSize) const;

private:
    void put(qint32 address, const QByteArray &values);
    DumpImageBuilder &layUnits(qint32 first, qint32 step, const QString &pattern);

    QByteArray m_bytes;
};
