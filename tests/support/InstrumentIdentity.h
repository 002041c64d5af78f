#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <array>

// The gas of one channel as the instrument shows it in its gas record.
struct EmulatedGas
{
    QByteArray name;       // up to 10 characters; empty: no gas on the channel
    QByteArray fullScale;  // "100", "25.0"
    QByteArray resolution; // "1", "0.1": its decimals are the channel's decimals
    QByteArray unit;       // up to 4 characters
    int tableNo = 0;       // the channel's gas library entry (1 to 29)
};

// What an emulated instrument knows of itself. Texts are the bytes the instrument sends.
struct InstrumentIdentity
{
    QByteArray modelWord; // the connect reply; the link connects only when it holds "KV-Dorin"
    QByteArray serialNo;
    QByteArray dummySerial;
    QByteArray specNo;
    QByteArray userId; // the current user and station
    QByteArray stationId;
    QList<QByteArray> userList; // 128 entries each
    QList<QByteArray> stationList;
    std::array<EmulatedGas, 4> gases;
    QDateTime clock; // the instrument clock; stands still unless clockRuns
    bool clockRuns = false;

    // The data of every other reply, as the instrument sends it after the result character,
    // keyed by the command ("LP", "VP", "HA", "DN", "SZ" for the zero calibration result, "S2"
    // for the span result) or, for commands that name a channel or entry, by the command and that
    // argument ("A7,02", "SA,00", "V0,3", "LI,01,05"). A read without data here is refused (NAK).
    QMap<QString, QByteArray> settings;

    // A four-gas instrument with plausible settings, every reply of the read sequence filled.
    static InstrumentIdentity sample();
    // The sample, its clock running from the PC's wall-clock time now, `secondsBehind` seconds
    // behind it (negative: ahead).
    static InstrumentIdentity sampleRunningNow(qint64 secondsBehind = 0);

    // "A7,02": the key of a command with an argument.
    static QString key(const QByteArray &code, const QByteArray &argument);
    // The 33-character gas record of a channel ("GJ,R"), 33 asterisks without a gas.
    QByteArray gasRecord(int channel) const;
    // The eight-character level field of a channel: right-aligned with the channel's decimals,
    // eight asterisks for no value (a negative level).
    QByteArray levelText(int channel, double level) const;
};
