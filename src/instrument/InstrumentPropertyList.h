/*
 * Supplies rows of data as macros that take another macro X and expand it once per row, so each
 * user defines an X with the list's columns, expands the list and undefines X again. Row order
 * matters: a row's position becomes its PropertyId or FlagId, and that id is the index into
 * kProperties or kFlags. Each flag named in a property row needs a row in one of the flag lists,
 * or FlagId::flag does not compile. Nothing is included here, so the Qt types, reset and kept must
 * be known where a list is expanded.
 */
#pragma once

// The one list of the settings of an instrument. Everything else about them is generated from
// these lists: the storage, the typed accessors of clsInstrument, the records PerGasSettings and
// GasLibraryEntry, the property and flag ids and the table behind the generic access by id.
//
// Columns:
//   name      the property's name; the getter is name(...), the setter setname(...)
//   type      qint16, qint32, float, QString or QDateTime
//   rule      index rule: Guarded (outside the usable range a get gives 0 / empty and a set does
//             nothing) or BoundsOnly (outside the storage a get or set throws Failure OutOfRange)
//   flag      the change flag that the setter raises, or None
//   reset     what ClearDatas sets: kept (left alone), reset(number) or reset("text");
//             a date's number is its day serial (0 = 1899-12-30, -101 = 1899-09-20)
//   read      the reply heads whose data is stored in the property, blank-separated
//   write     the write commands built from the property, blank-separated
//   setRule   Plain, Identifier16 / Identifier20 (trimmed, empty becomes 16 / 20 dashes, on set
//             and get), RaiseOnChange (the flag rises only when the value changes)

#define KV_DASHES_16 "----------------"
// The lengths matter: 16 dashes are the empty form for Identifier16 properties and 20 for
// Identifier20, so a reset text of another length would differ from what the setter makes of an
// empty text. In the lists below, each row but the last of a list ends in a backslash. Comments
// between rows must use the block form, because lines are joined before comments are removed and a
// line comment would swallow the rest of the list. Property names have to be unique across the
// four property lists, and flag names across the three flag lists, since each group forms one
// enum.
#define KV_DASHES_20 "--------------------"

// Single values: X(name, type, flag, reset, setRule, read, write)
#define KV_INSTRUMENT_SCALARS(X)                                                                   \
    /* identity and program numbers */                                                             \
    X(SerialNo, QString, Change_SerialNo, reset(KV_DASHES_20), Identifier20, "IN,R", "IN,W,")      \
    X(DummySerial, QString, Change_DummySerial, reset(KV_DASHES_20), Plain, "HN,R", "HN,W,")       \
    X(StationID, QString, Change_StationID, reset(KV_DASHES_16), Identifier16, "XS,R", "XS,W,**,") \
    X(UserID, QString, Change_UserID, reset(KV_DASHES_16), Identifier16, "XZ,R", "XZ,W,**,")       \
    X(RomNumber, qint32, None, reset(0), Plain, "VP,R", "")                                        \
    X(Ver, QString, None, kept, Plain, "VT,R", "")                                                 \
    X(SUM, QString, None, kept, Plain, "VS,R", "")                                                 \
    X(SUBRomNumber, QString, None, reset(""), Plain, "VQ,R", "")                                   \
    X(SUBVer, QString, None, kept, Plain, "VQ,R", "")                                              \
    X(SUBSUM, QString, None, kept, Plain, "VQ,R", "")                                              \
    X(GasTableVer, QString, None, reset(""), Plain, "VL,R", "")                                    \
    X(GasTableSUM, QString, None, reset(""), Plain, "VV,R", "")                                    \
    X(VN, QString, None, reset(""), Plain, "VN,R", "")                                             \
    X(SpecNo, QString, Change_SpecNo, kept, Plain, "BS,R", "BS,W,")                                \
    X(SpecType, QString, Change_SpecType, reset("0"), Plain, "UJ,R", "UJ,W,")                      \
    X(HcTableNo, qint16, Change_HcTableNo, kept, Plain, "LP,R", "LP,W,")                           \
    X(HCMode, qint16, None, kept, Plain, "LK,R", "")                                               \
    /* option settings */                                                                          \
    X(Intervals, qint16, Change_Interval, reset(0), RaiseOnChange, "XP,R", "XP,W,")                \
    X(LogOverWrite, qint16, Change_LogOverWrite, reset(0), Plain, "XW,R", "XW,W,")                 \
    X(AlarmMode, qint16, Change_AlarmMode, reset(0), Plain, "AP,R", "AP,W,")                       \
    X(AlarmOnOff, qint16, Change_AlarmOnOff, reset(1), Plain, "AF,R", "AF,W,")                     \
    X(BuzzerSilence, qint16, Change_BuzzerSilence, kept, Plain, "XA,R", "XA,W,")                   \
    X(LcdBackLight, qint16, Change_LcdBackLight, reset(1), Plain, "XT,R", "XT,W,")                 \
    X(autoBackLight, qint16, Change_autoBackLight, reset(1), Plain, "", "")                        \
    X(LcdContrast, qint16, Change_LcdContrast, kept, Plain, "", "")                                \
    X(AutoZero, qint16, Change_AutoZero, reset(0), Plain, "SJ,R", "SJ,W,")                         \
    X(DemandZero, qint16, Change_DemandZero, reset(0), Plain, "SG,R", "SG,W,")                     \
    X(SpanAllowance, qint16, Change_SpanAllowance, reset(0), Plain, "PN,R", "PN,W,")               \
    X(MenuDispZeroFollower, qint16, Change_ZeroFollower, reset(0), Plain, "UZ,R", "UZ,W,")         \
    X(MenuDispZeroSuppress, qint16, Change_ZeroSuppress, reset(0), Plain, "US,R", "US,W,")         \
    X(LunchBreak, qint16, Change_LunchBreak, kept, Plain, "XL,R", "XL,W,")                         \
    X(Confirmation, qint16, Change_Confirmation, kept, Plain, "XB,R", "XB,W,")                     \
    X(ConfirmationTime, float, Change_ConfirmationTime, kept, Plain, "XB,R", "XB,W,")              \
    X(DispID, qint16, Change_DispID, kept, Plain, "XI,R", "XI,W,")                                 \
    X(SettingAtDispOnOff, qint16, Change_SettingAtDispOnOff, reset(0), Plain, "U8,R", "U8,W,")     \
    X(KeySound, qint16, Change_KeySound, reset(0), Plain, "JZ,R", "JZ,W,")                         \
    X(LongLife, qint16, Change_LongLife, reset(0), Plain, "GT,R", "GT,W,")                         \
    X(LELType, qint16, Change_LELType, reset(0), Plain, "LJ,R", "LJ,W,")                           \
    X(AM, qint16, Change_AM, reset(0), Plain, "AM,R", "AM,W,")                                     \
    X(Stealth, qint16, Change_Stealth, reset(0), Plain, "B0,R", "B0,W,")                           \
    X(StealthMoter, qint16, Change_Stealth, reset(0), Plain, "B0,R", "B0,W,")                      \
    X(BLE, qint16, Change_BLE, reset(0), Plain, "U0,R", "U0,W,")                                   \
    X(BLEadvertise, qint16, Change_BLEadvertise, reset(0), Plain, "O7,R", "O7,W,")                 \
    X(BLEsuspendON, qint16, Change_BLEsuspendON, reset(-1), Plain, "O4,R", "O4,W,")                \
    X(IrDAany, qint16, Change_IrDAany, reset(0), Plain, "U7,R", "U7,W,")                           \
    X(ABdata, qint16, Change_ABdata, reset(0), Plain, "AB,R", "AB,W,")                             \
    X(EN, qint16, Change_EN, kept, Plain, "EN,R", "EN,W,")                                         \
    X(GY, qint16, Change_GY, reset(1), Plain, "GY,R", "GY,W,")                                     \
    X(MY, qint16, Change_MY, reset(0), Plain, "MY,R", "MY,W,")                                     \
    X(MZ, QString, Change_MZ, reset(""), Plain, "MZ,R", "")                                        \
    X(RA, qint16, Change_RA, reset(0), Plain, "", "")                                              \
    X(cp, qint16, Change_CP, kept, Plain, "CP,R", "")                                              \
    X(HF, qint16, Change_HF, kept, Plain, "HF,R", "")                                              \
    /* calibration, bump-test and maintenance settings */                                          \
    X(CalLimit, qint16, Change_CalLimit, reset(1), Plain, "SC,R", "SC,W,")                         \
    X(DispCalLimit, qint16, Change_DispCalLimit, reset(0), Plain, "SD,R", "SD,W,")                 \
    X(CalCheck, qint16, Change_CalCheck, reset(0), Plain, "SM,R", "SM,W,")                         \
    X(CalCheckALL, qint16, Change_CalCheckALL, reset(1), Plain, "", "")                            \
    X(CalInitialGo, qint16, Change_CalInitialGo, reset(0), Plain, "OI,R", "OI,W,")                 \
    X(BumpInitialGo, qint16, Change_BumpInitialGo, reset(0), Plain, "OI,R", "OI,W,")               \
    X(BumpLimit, qint16, Change_BumpLimit, kept, Plain, "BK,R", "BK,W,")                           \
    X(DispBumpLimit, qint16, Change_DispBumpLimit, kept, Plain, "BJ,R", "BJ,W,")                   \
    X(BumpCheck, qint16, Change_BumpCheck, kept, Plain, "BL,R", "BL,W,")                           \
    X(BumpCheckALL, qint16, Change_BumpCheckALL, reset(1), Plain, "", "")                          \
    X(BumpTime, qint16, Change_BumpTime, reset(2), Plain, "BU,R", "BU,W,")                         \
    X(BumpThreshold, qint16, Change_BumpThreshold, reset(1), Plain, "BU,R", "BU,W,")               \
    X(BumpFailAfter, qint16, Change_BumpFailAfter, reset(1), Plain, "BU,R", "BU,W,")               \
    X(BumpFailCalTime, qint16, Change_BumpFailCalTime, reset(0), Plain, "BU,R", "BU,W,")           \
    X(BumpFailBehavior, qint16, Change_BumpFailBehavior, reset(0), Plain, "", "")                  \
    X(MainteDays, qint16, Change_MainteDays, reset(365), Plain, "MR,R", "MR,W,")                   \
    X(MainteDisp, qint16, Change_MainteDisp, reset(0), Plain, "MR,R", "MR,W,")                     \
    X(MainteAct, qint16, Change_MainteAct, reset(0), Plain, "MR,R", "MR,W,")                       \
    /* passwords */                                                                                \
    X(UseUserPassword, qint16, Change_UseUserPassword, reset(0), Plain, "MO,R", "MO,W,")           \
    X(UserPassword2, QString, Change_UserPassword2, reset("9274"), Plain, "MO,R", "MO,W,")         \
    X(UseMaintePassword, qint16, Change_UseMaintePassword, reset(1), Plain, "MP,R", "MP,W,")       \
    X(MaintePassword, QString, Change_MaintePassword, reset("6815"), Plain, "MP,R", "MP,W,")       \
    X(PasswordProtect, qint16, Change_PasswordProtect, reset(0), Plain, "PG,R", "PG,W,")           \
    X(PasswordStr, QString, Change_PasswordStr, reset("9274"), Plain, "", "")                      \
    /* live readings and status */                                                                 \
    X(Status, QString, None, reset(""), Plain, "DH,R", "")                                         \
    X(Mode, qint16, None, reset(0), Plain, "DH,R", "")                                             \
    X(AlarmNo, QString, None, reset(""), Plain, "DH,R", "")                                        \
    X(Volt, float, None, reset(0), Plain, "DH,R", "")                                              \
    X(Bicon, qint16, None, reset(0), Plain, "DH,R", "")                                            \
    /* clock */                                                                                    \
    X(SysDate, QDateTime, None, reset(0), Plain, "HC,R", "")                                       \
    X(SysDateOffset, QDateTime, None, reset(0), Plain, "HC,R", "")                                 \
    /* bookkeeping */                                                                              \
    X(CommFlags, qint16, None, reset(0), Plain, "", "")                                            \
    X(FailLine, QString, None, kept, Plain, "", "")                                                \
    X(MessageString, QString, None, reset(""), Plain, "", "")                                      \
    X(FlowValue, qint16, None, kept, Plain, "", "")                                                \
    X(Key, QString, None, reset(""), Plain, "", "")                                                \
    X(ImportFlag, qint16, None, kept, Plain, "", "")                                               \
    X(AdrealValue, qint32, None, kept, Plain, "", "")

// Indexed values of the instrument: X(name, type, storage, rule, usable, flag, reset, resetCount,
// read, write). usable is the count of indices 0..usable-1 that a guarded property serves;
// resetCount the count of entries from 0 that ClearDatas sets.
#define KV_INSTRUMENT_ARRAYS(X)                                                                               \
    X(CalGroup, qint16, 5, Guarded, 4, Change_CalGroup, reset(0), 5, "LQ,R", "LQ,W")                          \
    X(V0, QString, 6, Guarded, 6, Change_V0, kept, 0, "V0,R", "V0,W,")                                        \
    X(KW, qint16, 2, BoundsOnly, 2, None, kept, 0, "KW,R", "")                                                \
    X(BP, qint16, 2, BoundsOnly, 2, None, kept, 0, "BP,R", "")                                                \
    X(StationList, QString, 129, Guarded, 128, Change_StationList, reset(KV_DASHES_16), 128, "XS,R", "XS,W,") \
    X(UserList, QString, 129, Guarded, 128, Change_UserList, reset(KV_DASHES_16), 128, "XZ,R", "XZ,W,")       \
    X(LimitValue, float, 5, BoundsOnly, 5, None, kept, 0, "DN,R DH,R", "")                                    \
    X(AnalogValue, float, 25, BoundsOnly, 25, None, kept, 0, "HA,R", "")

// Gas channel n (the fields of PerGasSettings, in their order): X(name, type, rule, flag, reset,
// read, write). Guarded channels are 0..3, bounds-only ones 0..4. SensorDate has a rule of its own
// (SensorSlots): channels 0..3 are its channel fields, 4 and 5 two extra slots of the instrument,
// any other index is ignored, and its setter raises the flag in every case.
#define KV_GAS_CHANNEL_PROPERTIES(X)                                                        \
    X(TableNo, qint16, Guarded, Change_TableNo, reset(0), "GJ,R", "")                       \
    X(gasName, QString, Guarded, Change_TableNo, reset(""), "GJ,R", "GJ,W,")                \
    X(GasDesit, float, Guarded, Change_TableNo, reset(0), "GJ,R", "")                       \
    X(GasPoint, qint16, Guarded, Change_TableNo, reset(-101), "GJ,R", "")                   \
    X(GasUnit, QString, Guarded, Change_TableNo, reset(""), "GJ,R", "GJ,W,")                \
    X(GasFullScale, float, Guarded, Change_TableNo, reset(-101), "GJ,R", "GJ,W,")           \
    X(GasEnabled, qint16, Guarded, Change_GasEnable, reset(0), "GJ,R", "GJ,W,")             \
    X(AlarmType, qint16, BoundsOnly, Change_AlarmType, reset(0), "", "")                    \
    X(Warning, float, BoundsOnly, Change_Warn, reset(-101), "A7,R", "A7,W,")                \
    X(Alarm, float, BoundsOnly, Change_Alarm, reset(-101), "A7,R", "A7,W,")                 \
    X(AlarmH, float, BoundsOnly, Change_AlarmH, reset(-101), "A7,R", "A7,W,")               \
    X(Stel, float, BoundsOnly, Change_Stel, reset(-101), "A7,R", "A7,W,")                   \
    X(Twa, float, BoundsOnly, Change_Twa, reset(-101), "A7,R", "A7,W,")                     \
    X(AlarmLoLimit, float, BoundsOnly, Change_AlarmLoLimit, kept, "B9,R", "")               \
    X(AlarmHiLimit, float, BoundsOnly, Change_AlarmHiLimit, kept, "B9,R", "")               \
    X(StelLoLimit, float, BoundsOnly, Change_StelLoLimit, kept, "B8,R", "")                 \
    X(StelHiLimit, float, BoundsOnly, Change_StelHiLimit, kept, "B8,R", "")                 \
    X(TWALoLimit, float, BoundsOnly, Change_TWALoLimit, kept, "B7,R", "")                   \
    X(TWAHiLimit, float, BoundsOnly, Change_TWAHiLimit, kept, "B7,R", "")                   \
    X(CalLoLimit, float, BoundsOnly, Change_CalLoLimit, kept, "S4,R", "")                   \
    X(CalHiLimit, float, BoundsOnly, Change_CalHiLimit, kept, "S4,R", "")                   \
    X(CalibDate, QDateTime, Guarded, None, reset(-101), "SO,R", "")                         \
    X(CalibBefore, float, Guarded, None, reset(-101), "SO,R", "")                           \
    X(CalibAfter, float, Guarded, None, reset(-101), "SO,R", "")                            \
    X(AutoCalib, float, Guarded, Change_AutoCal, reset(-101), "SA,R", "SA,W,")              \
    X(SpanData, float, Guarded, Change_SpanData, reset(-101), "", "")                       \
    X(SpanData2, float, Guarded, Change_SpanData, reset(-101), "", "")                      \
    X(BumpDates, QDateTime, Guarded, None, kept, "BO,R", "")                                \
    X(BumpResult, float, Guarded, None, kept, "BO,R", "")                                   \
    X(BumpConcentration, float, Guarded, None, kept, "BO,R", "")                            \
    X(JWBBumpSno, QString, Guarded, None, kept, "H3,R", "")                                 \
    X(JWBCalSno, QString, Guarded, None, kept, "H1,R", "")                                  \
    X(SensorDate, QString, SensorSlots, Change_SensorDate, reset("170101"), "W9,R", "W9,W") \
    X(MainteDate, QString, Guarded, Change_MainteDate, reset("170101"), "PS,R", "PS,W,")    \
    X(OverScale, qint16, Guarded, Change_OverScale, reset(0), "", "")                       \
    X(Ratio, float, Guarded, Change_Ratio, reset(-101), "", "")                             \
    X(ZeroFollower, qint16, Guarded, Change_ZeroFollower, reset(0), "UZ,R", "UZ,W,")        \
    X(ZeroSuppress, qint16, Guarded, Change_ZeroSuppress, reset(0), "US,R", "US,W,")        \
    X(LogMax, float, Guarded, None, kept, "", "")                                           \
    X(LogMin, float, Guarded, None, kept, "", "")                                           \
    X(LogAvr, float, Guarded, None, kept, "", "")                                           \
    X(LogMaxDate, QDateTime, Guarded, None, kept, "", "")                                   \
    X(LogMinDate, QDateTime, Guarded, None, kept, "", "")

// The gas library, entry e of channel n (the fields of GasLibraryEntry, in their order), bounds
// only, no change flags: X(name, type, reset). The reset applies to entry 0 of channels 0..3.
#define KV_GAS_LIBRARY_FIELDS(X)        \
    X(LI_Name3, QString, kept)          \
    X(LI_Name, QString, reset(""))      \
    X(LI_FullScale, float, reset(-101)) \
    X(LI_Digit, float, reset(-101))     \
    X(LI_Point, qint16, reset(-101))    \
    X(LI_Unit, QString, reset("-101"))  \
    X(LI_Warn, float, reset(-101))      \
    X(LI_Alarm, float, reset(-101))     \
    X(LI_AlarmH, float, reset(-101))    \
    X(LI_STEL, float, reset(-101))      \
    X(LI_TWA, float, reset(-101))       \
    X(LI_AutoCal, float, reset(-101))   \
    X(LI_AlarmLoLimit, float, kept)     \
    X(LI_AlarmHiLimit, float, kept)     \
    X(LI_StelLoLimit, float, kept)      \
    X(LI_StelHiLimit, float, kept)      \
    X(LI_TWALoLimit, float, kept)       \
    X(LI_TWAHiLimit, float, kept)       \
    X(LI_CalLoLimit, float, kept)       \
    X(LI_CalHiLimit, float, kept)

// Change flags. clear says what SetChangeFlags(flag, idFlag) does with the flag: Setting takes
// flag, Identity takes idFlag, Kept leaves it alone. write is the command that the settings
// upload sends while the flag is raised ("" where the upload does not test the flag).

// One flag of the instrument: X(name, clear, write)
#define KV_OBJECT_FLAGS(X)                         \
    X(Change_SerialNo, Setting, "IN,W,")           \
    X(Change_DummySerial, Setting, "HN,W,")        \
    X(Change_StationID, Identity, "XS,W,**,")      \
    X(Change_UserID, Identity, "XZ,W,**,")         \
    X(Change_HcTableNo, Setting, "LP,W,")          \
    X(Change_SensorDate, Setting, "W9,W")          \
    X(Change_CalGroup, Setting, "LQ,W")            \
    X(Change_ZeroFollower, Setting, "UZ,W,")       \
    X(Change_ZeroSuppress, Setting, "US,W,")       \
    X(Change_Interval, Setting, "XP,W,")           \
    X(Change_SpecNo, Setting, "BS,W,")             \
    X(Change_SpecType, Setting, "UJ,W,")           \
    X(Change_LcdBackLight, Setting, "XT,W,")       \
    X(Change_autoBackLight, Setting, "")           \
    X(Change_LcdContrast, Setting, "")             \
    X(Change_LogOverWrite, Setting, "XW,W,")       \
    X(Change_AlarmMode, Setting, "AP,W,")          \
    X(Change_AlarmOnOff, Setting, "AF,W,")         \
    X(Change_BuzzerSilence, Setting, "XA,W,")      \
    X(Change_LongLife, Setting, "GT,W,")           \
    X(Change_LELType, Setting, "LJ,W,")            \
    X(Change_AM, Setting, "AM,W,")                 \
    X(Change_Stealth, Setting, "B0,W,")            \
    X(Change_BLE, Setting, "U0,W,")                \
    X(Change_BLEadvertise, Setting, "O7,W,")       \
    X(Change_BLEsuspendON, Setting, "O4,W,")       \
    X(Change_IrDAany, Setting, "U7,W,")            \
    X(Change_ABdata, Setting, "AB,W,")             \
    X(Change_RA, Setting, "")                      \
    X(Change_EN, Setting, "EN,W,")                 \
    X(Change_CP, Setting, "")                      \
    X(Change_HF, Setting, "")                      \
    X(Change_GY, Setting, "GY,W,")                 \
    X(Change_MY, Setting, "MY,W,")                 \
    X(Change_MZ, Setting, "")                      \
    X(Change_V0, Setting, "V0,W,")                 \
    X(Change_DispID, Setting, "XI,W,")             \
    X(Change_SettingAtDispOnOff, Setting, "U8,W,") \
    X(Change_KeySound, Setting, "JZ,W,")           \
    X(Change_LunchBreak, Setting, "XL,W,")         \
    X(Change_Confirmation, Setting, "XB,W,")       \
    X(Change_ConfirmationTime, Setting, "")        \
    X(Change_AutoZero, Setting, "SJ,W,")           \
    X(Change_DemandZero, Setting, "SG,W,")         \
    X(Change_SpanAllowance, Setting, "PN,W,")      \
    X(Change_CalLimit, Setting, "SC,W,")           \
    X(Change_DispCalLimit, Setting, "SD,W,")       \
    X(Change_CalCheck, Setting, "SM,W,")           \
    X(Change_CalCheckALL, Setting, "")             \
    X(Change_CalInitialGo, Setting, "OI,W,")       \
    X(Change_BumpInitialGo, Setting, "OI,W,")      \
    X(Change_BumpLimit, Setting, "BK,W,")          \
    X(Change_DispBumpLimit, Setting, "BJ,W,")      \
    X(Change_BumpCheck, Setting, "BL,W,")          \
    X(Change_BumpCheckALL, Setting, "")            \
    X(Change_BumpTime, Setting, "BU,W,")           \
    X(Change_BumpThreshold, Setting, "BU,W,")      \
    X(Change_BumpFailAfter, Setting, "BU,W,")      \
    X(Change_BumpFailCalTime, Setting, "BU,W,")    \
    X(Change_BumpFailBehavior, Setting, "")        \
    X(Change_MainteDays, Setting, "MR,W,")         \
    X(Change_MainteDisp, Setting, "MR,W,")         \
    X(Change_MainteAct, Setting, "MR,W,")          \
    X(Change_UseUserPassword, Setting, "MO,W,")    \
    X(Change_UserPassword2, Setting, "MO,W,")      \
    X(Change_UseMaintePassword, Setting, "MP,W,")  \
    X(Change_MaintePassword, Setting, "MP,W,")     \
    X(Change_PasswordProtect, Setting, "PG,W,")    \
    X(Change_PasswordStr, Setting, "PG,W,")        \
    X(Change_dlogOnOff, Kept, "")                  \
    X(Change_LCDBackGround, Setting, "")           \
    X(Change_IRDummySerial, Setting, "")           \
    X(Change_ManDown1, Setting, "")                \
    X(Change_ManDown2, Setting, "")                \
    X(Change_ManDown3, Setting, "")

// One flag per gas channel record (the flag fields of PerGasSettings, in their order); the
// accessors serve channels 0..3: X(name, clear, write)
#define KV_CHANNEL_FLAGS(X)               \
    X(Change_TableNo, Setting, "")        \
    X(Change_GasEnable, Setting, "GJ,W,") \
    X(Change_AlarmType, Kept, "")         \
    X(Change_Warn, Setting, "A7,W,")      \
    X(Change_Alarm, Setting, "A7,W,")     \
    X(Change_AlarmH, Setting, "A7,W,")    \
    X(Change_AlarmLoLimit, Setting, "")   \
    X(Change_AlarmHiLimit, Setting, "")   \
    X(Change_StelLoLimit, Setting, "")    \
    X(Change_StelHiLimit, Setting, "")    \
    X(Change_TWALoLimit, Setting, "")     \
    X(Change_TWAHiLimit, Setting, "")     \
    X(Change_CalLoLimit, Setting, "")     \
    X(Change_CalHiLimit, Setting, "")     \
    X(Change_Stel, Setting, "A7,W,")      \
    X(Change_Twa, Setting, "A7,W,")       \
    X(Change_AutoCal, Setting, "SA,W,")   \
    X(Change_OverScale, Setting, "")      \
    X(Change_SpanData, Setting, "")       \
    X(Change_Ratio, Setting, "")          \
    X(Change_MainteDate, Setting, "PS,W,")

// One flag per entry of a list (129 entries; the accessors serve 0..127): X(name, clear, write)
#define KV_LIST_FLAGS(X)                     \
    X(Change_StationList, Identity, "XS,W,") \
    X(Change_UserList, Identity, "XZ,W,")
