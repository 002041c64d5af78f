#pragma once

// The numbered texts that the code asks for by name (resources/texts/en.tsv and ja.tsv; a test
// checks that both tables hold every one). Each comment gives the English text.
namespace textid {

inline constexpr int AlreadyRunning = 99; // It has already started.
inline constexpr int LanguageCode = 101; // EN
inline constexpr int DatabaseInUse = 300; // A data base is being used for ~2 on ~1.
inline constexpr int ConfirmAccess = 301; // ~1 is to confirm that you can access it.
inline constexpr int SettingsNotSaved = 304; // The settings could not be saved in ~1: ~2
inline constexpr int ProgramTitle = 5001; // KV-Dorin - Data Logger Management Program
inline constexpr int DetailPropertyHeading = 5105; // Property
inline constexpr int DetailValueHeading = 5106; // Value
inline constexpr int DataView = 5151; // Data View
inline constexpr int TableView = 5152; // Table
inline constexpr int GraphView = 5153; // Graph
inline constexpr int EventBox = 5154; // Event
inline constexpr int CursorBox = 5155; // Cursor
inline constexpr int Zoom = 5156; // Zoom
inline constexpr int ExportTitle = 5158; // Export
inline constexpr int EventOnly = 5160; // Event Only
inline constexpr int TrendDataNotFound = 5162; // Trend data not found
inline constexpr int TrendSearch = 5163; // Trend search
inline constexpr int GraphColour = 5204; // Graph Color
inline constexpr int GasEnableReadingHeadings = 5217; // Gas|Enable|Current Reading
inline constexpr int NoDataSelected = 5301; // No data selected. Select data to view.
inline constexpr int NoViewData = 5302; // No view Data
inline constexpr int OverwriteFile = 5307; // File Found. Over Write OK?
inline constexpr int OverwriteTitle = 5308; // Override
inline constexpr int UploadComplete = 5311; // Upload Complete.
inline constexpr int UploadTitle = 5312; // Upload
inline constexpr int DeleteAllSamples = 5317; // Delete all samples.~cReady?
inline constexpr int DeleteSample = 5327; // Delete sample ~1.~cReady?
inline constexpr int ExportFailed = 5337; // Export Failed.
inline constexpr int ExportFailedTitle = 5338; // Export
inline constexpr int DeleteFolderSamples = 5339; // Delete Samples in Folder.~cReady?
inline constexpr int LoggerDataClear = 5344; // Logger Data Clear
inline constexpr int LogNotFound = 5353; // Data not found
inline constexpr int EntryNotFound = 5356; // Data not found.
inline constexpr int DatabaseNotOpened = 5369; // The data base could not be opened.
inline constexpr int DatabaseError = 5370; // Data Base Error
inline constexpr int PortsErrorRestart = 5371; // Communication Ports Error. Restart this program.
inline constexpr int PortError = 5372; // Port Error.
inline constexpr int EndQuestion = 5373; // End ?
inline constexpr int AutoDownloadStarted = 5401; // KV-Dorin Start Automatic Download.~c
inline constexpr int AutoPowerOff = 5406; // KV-Dorin Auto Power OFF.
inline constexpr int NoResponsePowerOff = 5409; // KV-Dorin No Response. Check Port,Cable And Power.~c
inline constexpr int AutoDownloadComplete = 5410; // KV-Dorin Automatic Download Complete.~c
inline constexpr int AutoDownloadFailed = 5411; // KV-Dorin Automatic Download Failed.~c
inline constexpr int ConnectSequence = 5412; // Connect Sequence KV-Dorin ...(~1)
inline constexpr int InformationDownload = 5414; // KV-Dorin Instrument Information Download.
inline constexpr int InformationDownloadComplete = 5415; // KV-Dorin Instrument Information Download Complete.~c
inline constexpr int InformationDownloadFailed = 5416; // KV-Dorin Instrument Information Download Failed.~c
inline constexpr int NoResponseInformationDownload = 5417; // KV-Dorin No Response. Check Port,Cable And Power.~c
inline constexpr int NoResponseLogDownload = 5422; // KV-Dorin No Response. Check Port,Cable And Power.~c
inline constexpr int InformationUpload = 5428; // KV-Dorin Instrument Information Upload.
inline constexpr int InstrumentUploadComplete = 5429; // KV-Dorin Upload Complete.~c
inline constexpr int ConnectionSuccessful = 5432; // KV-Dorin ...Connection Successful.
inline constexpr int DataRemovalStarted = 5433; // KV-Dorin Start Data Removal.~c
inline constexpr int DataRemovalComplete = 5434; // KV-Dorin Data Removal Complete.~c
inline constexpr int DataRemovalFailed = 5435; // KV-Dorin Data Removal Failed.~c
inline constexpr int NoResponseDataRemoval = 5436; // KV-Dorin No Response. Check Port,Cable And Power.~c
inline constexpr int DataDownloadNow = 5445; // Data download now
inline constexpr int DumpListStart = 5463; // Dump List Download (~1) Start.
inline constexpr int DumpListFinished = 5464; // Dump List Download (~1) Finished.
inline constexpr int LogDataDownload = 5465; // KV-Dorin Log Data Download
inline constexpr int DataDownloadFailed = 5466; // Data Download Failed.~c
inline constexpr int Disconnected = 5492; // Disconnected.
inline constexpr int LogAutoDownloadStart = 5501; // ---Start Automatic Download---. Date = ~1
inline constexpr int LogAutoPowerOffStart = 5506; // ---Auto Power OFF Start Sequence---.~c
inline constexpr int LogAutoPowerOffFinished = 5507; // ---Auto Power OFF Finished---.~c
inline constexpr int LogAutoModeFinished = 5510; // ---Automatic Mode Camplate Finished---. Date = ~1~c
inline constexpr int LogAutoModeFailed = 5511; // ---Automatic Mode Failed Finished---. Date = ~1~c
inline constexpr int LogStartUpConnectStarted = 5512; // ---StartUp Connect Sequence Started---
inline constexpr int LogStartUpConnectFinished = 5514; // ---StartUp Connect Sequence Finished---~c
inline constexpr int LogCalibrationUploadFailed = 5516; // ---Calibration Upload Failed---. Date = ~1~c
inline constexpr int LogInstrumentDownloadStart = 5517; // ---Instrument Download Start Sequence---. Date = ~1
inline constexpr int LogInstrumentDownloadFinished = 5519; // ---Instrument Download Finished---. Date = ~1[Time...
inline constexpr int LogInstrumentDownloadFailLine = 5520; // ---Instrument Download Fail Line---
inline constexpr int LogInstrumentDownloadFailed = 5521; // ---Instrument Download Failed---. Date = ~1[Time = ~2]~c
inline constexpr int LogInstrumentDownloadNoResponse = 5522; // ----Instrument Download Failed--- KV-Dorin No res...
inline constexpr int LogIntervalTrendDownloadStart = 5523; // ---Interval Trend Download Start Sequence---. Date...
inline constexpr int LogIntervalTrendDownloadNoResponse = 5528; // ---Interval Trend Download Failed. KV-Dorin No...
inline constexpr int LogInstrumentUploadStart = 5535; // ---Instrument Upload Start Sequence---. Date = ~1
inline constexpr int LogInstrumentUploadStarted = 5536; // ---Instrument Upload Started---. Date = ~1
inline constexpr int LogInstrumentUploadFinished = 5537; // ---Instrument Upload Finished---. Date = ~1[Time = ~2]~c
inline constexpr int LogInstrumentUploadFailed = 5538; // ---Instrument Upload Failed---. Date = ~1~c
inline constexpr int LogSerialPortStandby = 5541; // Serial Port Standby. Date = ~1
inline constexpr int LogBreakSignalFound = 5542; // Break Signal Found. Date = ~1
inline constexpr int LogConnected = 5550; // KV-Dorin ...Conneted. Date = ~1
inline constexpr int LogAllDownloadStart = 5554; // --- All download sequence start. Date =~1 ---
inline constexpr int LogAllDownloadFinished = 5555; // --- All download sequence Finished. Date =~1 ---
inline constexpr int LogDataRemoveStart = 5556; // --- Data Remove Start Sequence---
inline constexpr int LogDataRemoveFinished = 5557; // --- Data Remove Finished---.~c
inline constexpr int LogDataRemoveFailed = 5558; // --- Data Remove Failed---.~c
inline constexpr int LogDataRemoveNoResponse = 5559; // --- Data Remove Failed--- KV-Dorin No response. ~c
inline constexpr int LogReadingDownloadTimeOut = 5560; // --- Current reading download time out.Date= ~1 ---~c
inline constexpr int LogDumpListStarted = 5569; // --- Dump List Download Started. ---(~1)
inline constexpr int LogDumpListFinished = 5570; // --- Dump List Download Finished. ---(~1[Time = ~2])~c
inline constexpr int ClockInvalid = 5590; // A date is injustice. Make it accurate time, and try again  download.
inline constexpr int ClockDiffers = 5591; // A date doesn't correspond to the host. Confirm a host and the date o...
inline constexpr int PropertyHeading = 5604; // Property
inline constexpr int ValueHeading = 5605; // Value
inline constexpr int NameLabel = 5606; // Name
inline constexpr int SamplingDateTime = 5607; // Sampling Date/Time
inline constexpr int SerialNo = 5608; // Serial No.
inline constexpr int StationId = 5609; // Station ID
inline constexpr int UserId = 5610; // User ID
inline constexpr int DataCount = 5611; // Data Count
inline constexpr int IntervalTime = 5612; // Interval Time (sec)
inline constexpr int Average = 5613; // Avg
inline constexpr int Maximum = 5614; // Max
inline constexpr int Minimum = 5615; // Min
inline constexpr int AlarmDateTime = 5616; // Alarm Date/Time
inline constexpr int NumberHeading = 5620; // No
inline constexpr int DateTimeHeading = 5621; // Date/Time
inline constexpr int TypeLabel = 5622; // Type
inline constexpr int FolderLabel = 5623; // Folder
inline constexpr int GasRow = 5631; // Gas
inline constexpr int Now = 5637; // Now
inline constexpr int RemainingDays = 5638; // Remaining ~1 Day
inline constexpr int WarningLevel = 5642; // Warning
inline constexpr int AlarmLevel = 5643; // Alarm
inline constexpr int StelLevel = 5644; // STEL
inline constexpr int TwaLevel = 5645; // TWA ~1
inline constexpr int SensorHeading = 5647; // Sensor
inline constexpr int GasHeading = 5648; // Gas
inline constexpr int WarningHeading = 5650; // Warning
inline constexpr int AlarmHeading = 5651; // Alarm
inline constexpr int StelHeading = 5652; // STEL
inline constexpr int TwaHeading = 5653; // TWA
inline constexpr int AutoCalHeading = 5654; // Auto Cal.
inline constexpr int AlarmHigh = 5658; // AlarmH
inline constexpr int LatestListHeadings = 5661; // No.|SerialNo|UserID|StationID|~1|~2|~3|~4|Last Download
inline constexpr int MaxDateTime = 5663; // Max Date/Time
inline constexpr int MinDateTime = 5664; // Min Date/Time
inline constexpr int FolderHeading = 5667; // Folder
inline constexpr int LastDownload = 5668; // Last Download
inline constexpr int WarningAndAlarmPoint = 5672; // Warning and Alarm point
inline constexpr int AfterLunchBreak = 5674; // (After Lunch break)
inline constexpr int RangeTo = 5676; // to
inline constexpr int SnapLog = 5679; // Snap Log
inline constexpr int Concentration = 5680; // Concentration
inline constexpr int Judge = 5683; // Judge
inline constexpr int BenzeneSelect = 5689; // Benzene Select
inline constexpr int DataHeading = 5690; // Data
inline constexpr int LeakCheckSnapLog = 5720; // Leak Check Snap Log
inline constexpr int GasFullScale = 5750; // Gas(FullScale)
inline constexpr int SnapshotUnknownMode = 5800; // Snap Shot ~1 has the unknown mode ~2 and is not stored.
inline constexpr int BarHoleWithoutReading = 5801; // Bar Hole log ~1 holds no reading and is not stored.
inline constexpr int DumpImageKept = 5802; // The dump image that holds it is kept as ~1.
inline constexpr int DumpImageNotKept = 5803; // The dump image could not be kept as ~1: ~2
inline constexpr int LogNotStored = 5804; // ~1 was not stored: ~2
inline constexpr int NoLogOfKindSaved = 5805; // No log of this kind was saved: ~1
inline constexpr int DumpImagePartUnread = 5806; // Part of the dump image could not be read.
inline constexpr int NowUploading = 6001; // Now Uploading
inline constexpr int DumpListTitle = 6019; // FRAM Dump List
inline constexpr int DownloadCaption = 6056; // Download
inline constexpr int UploadCaption = 6057; // Upload
inline constexpr int ContinueCaption = 7001; // Continue
inline constexpr int OkCaption = 7010; // OK
inline constexpr int CancelCaption = 7011; // Cancel
inline constexpr int IncorrectPassword = 7101; // Incorrect Password Entered
inline constexpr int PasswordTitle = 7102; // Password
inline constexpr int PasswordChanged = 7103; // Change new password.
inline constexpr int ChangePasswordTitle = 7104; // Change password
inline constexpr int PasswordNotChanged = 7105; // Not Changed password.
inline constexpr int DetailSettingsTitle = 8025; // KV-Dorin Detail Settings
inline constexpr int ExportCsvFile = 8039; // Export      csv file
inline constexpr int ImportCsvFile = 8040; // Import      csv file
inline constexpr int ImproperData = 8056; // Improper data found  ( ~1 )
inline constexpr int SeveralUsbAdapters = 20014; // More than one USB Serial Converter is connected.
inline constexpr int PortFinderError = 20015; // module finder error
inline constexpr int A1hMark = 20016; // (A-1H)
inline constexpr int UsbDisconnected = 20018; // USB is disconnected

} // namespace textid
