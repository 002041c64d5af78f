#pragma once

// The numbered texts that the code asks for by name (resources/texts/en.tsv and ja.tsv; a test
// checks that both tables hold every one). Each comment gives the English text.
namespace textid {

inline constexpr int AlreadyRunning = 99;     // It has already started.
inline constexpr int AlreadyRunningFor = 100; // It has already started in ~3 for ~2 on ~1.
inline constexpr int LanguageCode = 101;      // EN
inline constexpr int NoUserFolder = 103;      // The program has no folder of this user's own for its files: ~1~c...
inline constexpr int HomeNotAbsolute = 104;   // the home folder HOME, "~1", is no absolute path
inline constexpr int DatabaseInUse = 300;     // A data base is being used for ~2 on ~1.
inline constexpr int ConfirmAccess = 301;     // ~1 is to confirm that you can access it.
inline constexpr int DamagedDatabase = 302;   // The database ~1 cannot be used: ~2~cNothing is stored until a good...
inline constexpr int LookOnlyData = 303;      // The data in ~1 can only be looked at: ~2~cNothing is stored.
inline constexpr int SettingsNotSaved = 304;  // The settings could not be saved in ~1: ~2
inline constexpr int TrendFilesNotSettled = 305; // Not everything could be read while the trend files of an...
inline constexpr int HeldDatabase = 306;     // The database ~1 is in use by another program.~cNothing is stored now...
inline constexpr int LeftForNextStart = 307; // These were left for the next start:~c~1
inline constexpr int UpgradeLeft = 308;      // - the check that the database suits this version of the program, and...
inline constexpr int TrendFileRecoveryLeft = 309; // - putting in order the trend files of an interrupted import
inline constexpr int IdentityLeft = 310;         // - reading the identity of the database: until then no calibration...
inline constexpr int DatabaseNotWritten = 311;   // The database ~1 could not be written: ~2
inline constexpr int SettlingTrendFiles = 312;   // Putting in order the trend files of an interrupted import...
inline constexpr int SettlingTrendFilesOf = 313; // Putting in order the trend files of an interrupted ...:~c~1 of ~2
inline constexpr int TrendFilesElsewhere = 314;  // ~1 names ~3 trend files of an interrupted import...
inline constexpr int TrendFileElsewhere = 315;   // ~1 names 1 trend file of an interrupted import...
inline constexpr int LinesNoTrendFile = 316;     // ~1 holds ~3 lines that are no path of a trend file...
inline constexpr int LineNoTrendFile = 317;      // ~1 holds 1 line that is no path of a trend file...
inline constexpr int TrendListSetAside = 318;    // ~1 is a list of trend files larger than any this program...
inline constexpr int NewDataAnnouncement = 2001; // New Data! Name - ~1
inline constexpr int ProgramTitle = 5001;        // KV-Dorin - Data Logger Management Program
inline constexpr int DownloadTab = 5002;         // Download
inline constexpr int InstrumentInformationCommand = 5003;  // Instrument Information
inline constexpr int DataCommand = 5004;                   // Data
inline constexpr int ViewDataCaption = 5005;               // View Data
inline constexpr int SetCommand = 5006;                    // Set
inline constexpr int ExitCommand = 5007;                   // Exit
inline constexpr int LastCalibrationCommand = 5009;        // Last Calibration
inline constexpr int DownloadState = 5012;                 // Download State
inline constexpr int StatusFrame = 5021;                   // Status
inline constexpr int SerialPortLabel = 5022;               // Serial Port
inline constexpr int ConnectLabel = 5023;                  // Connect
inline constexpr int InstrumentCaption = 5025;             // Instrument
inline constexpr int DownloadSerialNoLabel = 5026;         // Serial No.(20 Characters)
inline constexpr int DownloadStationIdLabel = 5027;        // Station ID (16 Characters)
inline constexpr int DownloadUserIdLabel = 5028;           // User ID (16 Characters)
inline constexpr int AutomaticModeFrame = 5032;            // Automatic Mode
inline constexpr int AutomaticDownload = 5033;             // Automatic Download
inline constexpr int AutomaticDataRemoval = 5034;          // Automatic Data Removal
inline constexpr int DownloadCommandsFrame = 5035;         // Download Commands
inline constexpr int CompleteDownload = 5036;              // Complete Download
inline constexpr int InstrumentInformationDownload = 5037; // Instrument Information
inline constexpr int DownloadLoggerData = 5038;            // Download Logger Data
inline constexpr int ClearLoggerData = 5040;               // Clear Logger Data
inline constexpr int PowerOffCommand = 5041;               // Power Off
inline constexpr int FilenameSuffixLabel = 5048;           // Filename Suffix string at Save
inline constexpr int InstrumentInformationTab = 5051;      // Instrument Information
inline constexpr int InstrumentStatusFrame = 5052;         // KV-Dorin Status
inline constexpr int InstrumentSerialNoLabel = 5053;       // Serial No. (20 Characters)
inline constexpr int InstrumentStationIdLabel = 5054;      // Station ID (16 Characters)
inline constexpr int InstrumentUserIdLabel = 5055;         // User ID (16 Characters)
inline constexpr int RomNumberLabel = 5056;                // ROM Number
inline constexpr int InstrumentNotConnected = 5057;        // Instrument Information [No connected]
inline constexpr int InstrumentConnected = 5059;           // Instrument Information [Connected]
inline constexpr int SumLabel = 5060;                      // SUM
inline constexpr int TerminateAfterDownload = 5062;        // Terminate after download.~cReady?
inline constexpr int AutomaticTermination = 5063;          // Automatic Termination
inline constexpr int DataTab = 5101;                       // Data
inline constexpr int SerialNoColumn = 5102;                // Serial No.
inline constexpr int UserIdColumn = 5103;                  // User ID
inline constexpr int StationIdColumn = 5104;               // Station ID
inline constexpr int DetailPropertyHeading = 5105;         // Property
inline constexpr int DetailValueHeading = 5106;            // Value
inline constexpr int DataView = 5151;                      // Data View
inline constexpr int TableView = 5152;                     // Table
inline constexpr int GraphView = 5153;                     // Graph
inline constexpr int EventBox = 5154;                      // Event
inline constexpr int CursorBox = 5155;                     // Cursor
inline constexpr int Zoom = 5156;                          // Zoom
inline constexpr int ToClipboard = 5157;                   // To clipboard
inline constexpr int ExportTitle = 5158;                   // Export
inline constexpr int SummaryCommand = 5159;                // Summary
inline constexpr int EventOnly = 5160;                     // Event Only
inline constexpr int PrintCommand = 5161;                  // Print
inline constexpr int TrendDataNotFound = 5162;             // Trend data not found
inline constexpr int TrendSearch = 5163;                   // Trend search
inline constexpr int Condensed = 5164;                     // Condensed
inline constexpr int SetTab = 5201;                        // Set
inline constexpr int FontAndColour = 5202;                 // Font And Color
inline constexpr int GraphColour = 5204;                   // Graph Color
inline constexpr int OptionStatusFrame = 5208;             // KV-Dorin Status
inline constexpr int OptionSerialNoLabel = 5209;           // Serial No. (20 Characters)
inline constexpr int OptionStationIdLabel = 5210;          // Station ID (16 Characters)
inline constexpr int OptionUserIdLabel = 5211;             // User ID (16 Characters)
inline constexpr int PcDateTime = 5212;                    // PC Date/Time
inline constexpr int InstrumentDateTime = 5213;            // KV-Dorin Date/Time
inline constexpr int UpdateCommand = 5214;                 // Update
inline constexpr int DateTimeSetCommand = 5215;            // Date/Time Set
inline constexpr int CalibrationCommand = 5216;            // Calibration
inline constexpr int GasEnableReadingHeadings = 5217;      // Gas|Enable|Current Reading
inline constexpr int ZeroCommand = 5218;                   // Zero
inline constexpr int SpanCommand = 5219;                   // Span
inline constexpr int ExitCalibration = 5220;               // Exit Calibration
inline constexpr int DefaultSet = 5221;                    // Default Set
inline constexpr int IntervalTrendTime = 5223;             // Interval Trend Time (Sec)
inline constexpr int IntermittenceTime = 5224;             // Intermittence Time
inline constexpr int DetailSettings = 5226;                // Detail Settings
inline constexpr int BleProgramNo = 5234;                  // BLE Program No
inline constexpr int BleAutoShutoff = 5237;                // BLE auto shutoff when idle
inline constexpr int NeedCalibration = 5251;               // Need Calibration
inline constexpr int CalibrationDate = 5252;               // Calibration Date
inline constexpr int CalibrationRecord = 5253;             // Calibration Record
inline constexpr int LastCalibration = 5254;               // Last Calibration
inline constexpr int NeedBumpTest = 5255;                  // Need Bump Test
inline constexpr int BumpTestDateOption = 5256;            // Bump Test Date
inline constexpr int BumpTestRecord = 5257;                // Bump Test Record
inline constexpr int LastBumpTest = 5258;                  // Last Bump Test
inline constexpr int NoDataSelected = 5301;                // No data selected. Select data to view.
inline constexpr int NoViewData = 5302;                    // No view Data
inline constexpr int SelectAutomaticLoad = 5303; // Select automatic load mode.~cCaution! Download commands are n...
inline constexpr int SelectAutomaticLoadTitle = 5304; // Automatic Load
inline constexpr int DeselectAutomaticLoad = 5305;    // Deselect automatic load mode.~cCaution! Buttons must be use...
inline constexpr int DeselectAutomaticLoadTitle = 5306;    // Automatic Load
inline constexpr int OverwriteFile = 5307;                 // File Found. Over Write OK?
inline constexpr int OverwriteTitle = 5308;                // Override
inline constexpr int UpdateReady = 5309;                   // Update Ready?
inline constexpr int UpdateTitle = 5310;                   // Update
inline constexpr int UploadComplete = 5311;                // Upload Complete.
inline constexpr int UploadTitle = 5312;                   // Upload
inline constexpr int DateTimeSetTitle = 5314;              // Date/Time Set
inline constexpr int DeleteAllSamples = 5317;              // Delete all samples.~cReady?
inline constexpr int DeleteSamplesTitle = 5318;            // Delete Samples
inline constexpr int DeleteSample = 5327;                  // Delete sample ~1.~cReady?
inline constexpr int DeleteSampleTitle = 5328;             // Delete Sample
inline constexpr int RemoveDataAfterDownload = 5333;       // Remove Data after download.~cReady?
inline constexpr int AutoDataRemovalTitle = 5334;          // Auto data Removal.
inline constexpr int ExportFailed = 5337;                  // Export Failed.
inline constexpr int ExportFailedTitle = 5338;             // Export
inline constexpr int DeleteFolderSamples = 5339;           // Delete Samples in Folder.~cReady?
inline constexpr int DeleteFolderSamplesTitle = 5340;      // Delete Data in Folder
inline constexpr int LoggerDataClearReady = 5343;          // KV-Dorin Data clear~cReady?
inline constexpr int LoggerDataClear = 5344;               // Logger Data Clear
inline constexpr int PowerOffReady = 5347;                 // KV-Dorin Power off and Serial port off line.~cReady?
inline constexpr int PowerOffTitle = 5348;                 // Power off
inline constexpr int CalibrationDataNotFound = 5352;       // Calibration data not found.
inline constexpr int LogNotFound = 5353;                   // Data not found
inline constexpr int EntryNotFound = 5356;                 // Data not found.
inline constexpr int DeleteCalibrationHistory = 5357;      // Delete History : SerialNo=~1
inline constexpr int DeleteCalibrationHistoryTitle = 5358; // Delete History
inline constexpr int CheckWarningAndAlarm = 5361;          // Check warning and alarm value. (red color cells)
inline constexpr int WarningAndAlarmRangeTitle = 5362;     // Warning and alarm range.
inline constexpr int NoAvailableSensor = 5365;             // No available sensor.
inline constexpr int NoSensorTitle = 5366;                 // No sensor
inline constexpr int DatabaseNotOpened = 5369;             // The data base could not be opened.
inline constexpr int DatabaseError = 5370;                 // Data Base Error
inline constexpr int PortsErrorRestart = 5371;             // Communication Ports Error. Restart this program.
inline constexpr int PortError = 5372;                     // Port Error.
inline constexpr int EndQuestion = 5373;                   // End ?
inline constexpr int OperationRunning = 5374;              // An operation is running. Wait until it ends, or cancel it.
inline constexpr int ImproperAutoCal = 5380;               // Improper Auto Cal.
inline constexpr int AutoCalTitle = 5381;                  // Auto Cal.
inline constexpr int DeleteBumpHistory = 5382;             // Delete Bump History : SerialNo=~1
inline constexpr int DeleteBumpHistoryTitle = 5383;        // Delete Bump History
inline constexpr int AutoDownloadStarted = 5401;           // KV-Dorin Start Automatic Download.~c
inline constexpr int AutoPowerOff = 5406;                  // KV-Dorin Auto Power OFF.
inline constexpr int NoResponsePowerOff = 5409;            // KV-Dorin No Response. Check Port,Cable And Power.~c
inline constexpr int AutoDownloadComplete = 5410;          // KV-Dorin Automatic Download Complete.~c
inline constexpr int AutoDownloadFailed = 5411;            // KV-Dorin Automatic Download Failed.~c
inline constexpr int ConnectSequence = 5412;               // Connect Sequence KV-Dorin ...(~1)
inline constexpr int InformationDownload = 5414;           // KV-Dorin Instrument Information Download.
inline constexpr int InformationDownloadComplete = 5415;   // KV-Dorin Instrument Information Download Complete.~c
inline constexpr int InformationDownloadFailed = 5416;     // KV-Dorin Instrument Information Download Failed.~c
inline constexpr int NoResponseInformationDownload = 5417; // KV-Dorin No Response. Check Port,Cable And Power.~c
inline constexpr int IntervalTrendDownload = 5418;         // KV-Dorin Interval Trend Download.
inline constexpr int IntervalTrendUpdateDatabase = 5419;   // Interval Trend Update Database.
inline constexpr int IntervalTrendDownloadComplete = 5420; // KV-Dorin Interval Trend Download Complete.~c
inline constexpr int IntervalTrendDownloadFailed = 5421;   // KV-Dorin Interval Trend Download Failed.~c
inline constexpr int NoResponseLogDownload = 5422;         // KV-Dorin No Response. Check Port,Cable And Power.~c
inline constexpr int AlarmTrendDownload = 5423;            // KV-Dorin Alarm Trend Download.
inline constexpr int AlarmTrendUpdateDatabase = 5424;      // Alarm Trend Update Database.
inline constexpr int AlarmTrendDownloadComplete = 5425;    // KV-Dorin Alarm Trend Download Complete.~c
inline constexpr int AlarmTrendDownloadFailed = 5426;      // KV-Dorin Alarm Trend Download Failed.~c
inline constexpr int InformationUpload = 5428;             // KV-Dorin Instrument Information Upload.
inline constexpr int InstrumentUploadComplete = 5429;      // KV-Dorin Upload Complete.~c
inline constexpr int InstrumentUploadFailed = 5430;        // KV-Dorin Upload Failed.~c
inline constexpr int ConnectionSuccessful = 5432;          // KV-Dorin ...Connection Successful.
inline constexpr int DataRemovalStarted = 5433;            // KV-Dorin Start Data Removal.~c
inline constexpr int DataRemovalComplete = 5434;           // KV-Dorin Data Removal Complete.~c
inline constexpr int DataRemovalFailed = 5435;             // KV-Dorin Data Removal Failed.~c
inline constexpr int NoResponseDataRemoval = 5436;         // KV-Dorin No Response. Check Port,Cable And Power.~c
inline constexpr int DateTimeSetFailed = 5439;             // KV-Dorin Date/Time Set Failed.~c
inline constexpr int IntervalTrendNoData = 5443;           // KV-Dorin Interval Trend No Data.~c
inline constexpr int AlarmTrendNoData = 5444;              // KV-Dorin Alarm Trend No Data.~c
inline constexpr int DataDownloadNow = 5445;               // Data download now
inline constexpr int AlarmEventsDownload = 5447;           // KV-Dorin Alarm Events Download.
inline constexpr int AlarmEventsUpdateDatabase = 5448;     // Alarm Events Update Database.
inline constexpr int AlarmEventsDownloadComplete = 5449;   // KV-Dorin Alarm Events Download Complete.~c
inline constexpr int AlarmEventsDownloadFailed = 5450;     // KV-Dorin Alarm Events Download Failed.~c
inline constexpr int AlarmEventsNoData = 5451;             // KV-Dorin Alarm Events No Data.~c
inline constexpr int TroubleEventsDownload = 5452;         // KV-Dorin Trouble Events Download.
inline constexpr int TroubleEventsUpdateDatabase = 5453;   // Trouble Events Update Database.
inline constexpr int TroubleEventsDownloadComplete = 5454; // KV-Dorin Trouble Events Download Complete.~c
inline constexpr int TroubleEventsDownloadFailed = 5455;   // KV-Dorin Trouble Events Download Failed.~c
inline constexpr int TroubleEventsNoData = 5456;           // KV-Dorin Trouble Events No Data.~c
inline constexpr int PowerEventsDownload = 5457;           // KV-Dorin Power Events Download.
inline constexpr int PowerEventsUpdateDatabase = 5458;     // Power Events Update Database.
inline constexpr int PowerEventsDownloadComplete = 5459;   // KV-Dorin Power Events Download Complete.~c
inline constexpr int PowerEventsDownloadFailed = 5460;     // KV-Dorin Power Events Download Failed.~c
inline constexpr int PowerEventsNoData = 5461;             // KV-Dorin Power Events No Data.~c
inline constexpr int CommunicationCancelled = 5462;        // Communication Canceled.
inline constexpr int DumpListStart = 5463;                 // Dump List Download (~1) Start.
inline constexpr int DumpListFinished = 5464;              // Dump List Download (~1) Finished.
inline constexpr int LogDataDownload = 5465;               // KV-Dorin Log Data Download
inline constexpr int DataDownloadFailed = 5466;            // Data Download Failed.~c
inline constexpr int SnapshotDownload = 5467;              // KV-Dorin Snap Shot Data Download.
inline constexpr int SnapshotUpdateDatabase = 5468;        // Snap Shot Data Update Database.
inline constexpr int SnapshotDownloadComplete = 5469;      // KV-Dorin Snap Shot Data Download Complete.~c
inline constexpr int SnapshotDownloadFailed = 5470;        // KV-Dorin Snap Shot Data Download Failed.~c
inline constexpr int SnapshotNoData = 5471;                // KV-Dorin Snap Shot Data No Data.~c
inline constexpr int CalibrationHistoryDownloadFailed = 5478; // KV-Dorin Calibration History Download Failed.~c
inline constexpr int SettingEventsDownload = 5487;            // Setting Event Data Download.
inline constexpr int SettingEventsUpdateDatabase = 5488;      // Setting Event Data Update Database.
inline constexpr int SettingEventsDownloadComplete = 5489;    // Setting Event Data Download Complete.~c
inline constexpr int SettingEventsDownloadFailed = 5490;      // Setting Event Data Download Failed.~c
inline constexpr int SettingEventsNoData = 5491;              // Setting Event Data No Data.~c
inline constexpr int Disconnected = 5492;                     // Disconnected.
inline constexpr int LogAutoDownloadStart = 5501;             // ---Start Automatic Download---. Date = ~1
inline constexpr int LogAutoPowerOffStart = 5506;             // ---Auto Power OFF Start Sequence---.~c
inline constexpr int LogAutoPowerOffFinished = 5507;          // ---Auto Power OFF Finished---.~c
inline constexpr int LogAutoModeFinished = 5510;              // ---Automatic Mode Camplate Finished---. Date = ~1~c
inline constexpr int LogAutoModeFailed = 5511;                // ---Automatic Mode Failed Finished---. Date = ~1~c
inline constexpr int LogStartUpConnectStarted = 5512;         // ---StartUp Connect Sequence Started---
inline constexpr int LogStartUpConnectFinished = 5514;        // ---StartUp Connect Sequence Finished---~c
inline constexpr int LogCalibrationUploadFailed = 5516;       // ---Calibration Upload Failed---. Date = ~1~c
inline constexpr int LogInstrumentDownloadStart = 5517;       // ---Instrument Download Start Sequence---. Date = ~1
inline constexpr int LogInstrumentDownloadFinished = 5519;    // ---Instrument Download Finished---. Date = ~1[Time...
inline constexpr int LogInstrumentDownloadFailLine = 5520;    // ---Instrument Download Fail Line---
inline constexpr int LogInstrumentDownloadFailed = 5521;     // ---Instrument Download Failed---. Date = ~1[Time = ~2]~c
inline constexpr int LogInstrumentDownloadNoResponse = 5522; // ----Instrument Download Failed--- KV-Dorin No res...
inline constexpr int LogIntervalTrendDownloadStart = 5523;   // ---Interval Trend Download Start Sequence---. Date...
inline constexpr int LogIntervalTrendDownloadFinished = 5525;   // ---Interval Trend Download Finished---. Date = ~...
inline constexpr int LogIntervalTrendDownloadFailed = 5527;     // ---Interval Trend Download Failed---. Date = ~1[Ti...
inline constexpr int LogIntervalTrendDownloadNoResponse = 5528; // ---Interval Trend Download Failed. KV-Dorin No...
inline constexpr int LogAlarmTrendDownloadStarted = 5530;       // ---Alarm Trend Download Started---. Date = ~1
inline constexpr int LogAlarmTrendDownloadFinished = 5531;  // ---Alarm Trend Download Finished---. Date = ~1[Time...
inline constexpr int LogAlarmTrendDownloadFailed = 5533;    // ---Alarm Trend Download Failed---. Date = ~1[Time = ~...
inline constexpr int LogInstrumentUploadStart = 5535;       // ---Instrument Upload Start Sequence---. Date = ~1
inline constexpr int LogInstrumentUploadStarted = 5536;     // ---Instrument Upload Started---. Date = ~1
inline constexpr int LogInstrumentUploadFinished = 5537;    // ---Instrument Upload Finished---. Date = ~1[Time = ~2]~c
inline constexpr int LogInstrumentUploadFailed = 5538;      // ---Instrument Upload Failed---. Date = ~1~c
inline constexpr int LogSerialPortStandby = 5541;           // Serial Port Standby. Date = ~1
inline constexpr int LogBreakSignalFound = 5542;            // Break Signal Found. Date = ~1
inline constexpr int LogFramingError = 5543;                // Flame Error. Date = ~1
inline constexpr int LogPortOverrun = 5544;                 // Port Over Run. Date = ~1
inline constexpr int LogReceiveBufferOverflow = 5545;       // Receive Buffer Over Flow. Date = ~1
inline constexpr int LogParityError = 5546;                 // Parity Error. Date = ~1
inline constexpr int LogSendBufferOverflow = 5547;          // Send Buffer Over Flow. Date = ~1
inline constexpr int LogDeviceControlError = 5548;          // Device Control Memory Error. Date = ~1
inline constexpr int LogConnected = 5550;                   // KV-Dorin ...Conneted. Date = ~1
inline constexpr int LogAllDownloadStart = 5554;            // --- All download sequence start. Date =~1 ---
inline constexpr int LogAllDownloadFinished = 5555;         // --- All download sequence Finished. Date =~1 ---
inline constexpr int LogDataRemoveStart = 5556;             // --- Data Remove Start Sequence---
inline constexpr int LogDataRemoveFinished = 5557;          // --- Data Remove Finished---.~c
inline constexpr int LogDataRemoveFailed = 5558;            // --- Data Remove Failed---.~c
inline constexpr int LogDataRemoveNoResponse = 5559;        // --- Data Remove Failed--- KV-Dorin No response. ~c
inline constexpr int LogReadingDownloadTimeOut = 5560;      // --- Current reading download time out.Date= ~1 ---~c
inline constexpr int LogDumpListStarted = 5569;             // --- Dump List Download Started. ---(~1)
inline constexpr int LogDumpListFinished = 5570;            // --- Dump List Download Finished. ---(~1[Time = ~2])~c
inline constexpr int LogAlarmEventsDownloadStart = 5571;    // ---Alarm Events Download Start Sequence---. Date = ~1
inline constexpr int LogAlarmEventsDownloadFinished = 5573; // ---Alarm Events Download Finished---. Date = ~1[Ti...
inline constexpr int LogAlarmEventsDownloadFailed = 5574;   // ---Alarm Events Download Failed---. Date = ~1[Time =...
inline constexpr int LogTroubleEventsDownloadStart = 5577;  // ---Trouble Events Download Start Sequence---. Date...
inline constexpr int LogTroubleEventsDownloadFinished = 5579; // ---Trouble Events Download Finished---. Date = ~...
inline constexpr int LogTroubleEventsDownloadFailed = 5580;   // ---Trouble Events Download Failed---. Date = ~1[Ti...
inline constexpr int LogPowerEventsDownloadStart = 5583;      // ---Power Events Download Start Sequence---. Date = ~1
inline constexpr int LogPowerEventsDownloadFinished = 5585;   // ---Power Events Download Finished---. Date = ~1[Ti...
inline constexpr int LogPowerEventsDownloadFailed = 5586;     // ---Power Events Download Failed---. Date = ~1[Time =...
inline constexpr int LogCancelled = 5589;                     // ---Process to Canceled---. Date = ~1
inline constexpr int ClockInvalid = 5590; // A date is injustice. Make it accurate time, and try again  download.
inline constexpr int ClockDiffers = 5591; // A date doesn't correspond to the host. Confirm a host and the date o...
inline constexpr int LogSettingEventsDownloadStart = 5593;    // ---Setting Events Download Start Sequence---. Date...
inline constexpr int LogSettingEventsDownloadFinished = 5595; // ---Setting Events Download Finished---. Date = ~...
inline constexpr int LogSettingEventsDownloadFailed = 5596;   // ---Setting Events Download Failed---. Date = ~1[Ti...
inline constexpr int DataBrowseTitle = 5602;                  // Data Browse (~1)
inline constexpr int SamplingDatesRange = 5603;               // Sampling Date/Time: ~1 to ~2
inline constexpr int PropertyHeading = 5604;                  // Property
inline constexpr int ValueHeading = 5605;                     // Value
inline constexpr int NameLabel = 5606;                        // Name
inline constexpr int SamplingDateTime = 5607;                 // Sampling Date/Time
inline constexpr int SerialNo = 5608;                         // Serial No.
inline constexpr int StationId = 5609;                        // Station ID
inline constexpr int UserId = 5610;                           // User ID
inline constexpr int DataCount = 5611;                        // Data Count
inline constexpr int IntervalTime = 5612;                     // Interval Time (sec)
inline constexpr int Average = 5613;                          // Avg
inline constexpr int Maximum = 5614;                          // Max
inline constexpr int Minimum = 5615;                          // Min
inline constexpr int AlarmDateTime = 5616;                    // Alarm Date/Time
inline constexpr int NumberHeading = 5620;                    // No
inline constexpr int DateTimeHeading = 5621;                  // Date/Time
inline constexpr int TypeLabel = 5622;                        // Type
inline constexpr int FolderLabel = 5623;                      // Folder
inline constexpr int IntervalTrend = 5624;                    // Interval Trend
inline constexpr int AlarmTrend = 5625;                       // Alarm Trend
inline constexpr int CalibrationHistoryTitle = 5626;          // Calibration History
inline constexpr int AlarmEvents = 5627;                      // Alarm Events
inline constexpr int TroubleEvents = 5628;                    // Trouble Events
inline constexpr int PowerEvents = 5629;                      // Power Events
inline constexpr int SensorChangeHistory = 5630;              // Sensor Change History
inline constexpr int GasRow = 5631;                           // Gas
inline constexpr int CalibrationDateHeading = 5632;           // Calib.Date
inline constexpr int BeforeHeading = 5633;                    // Before
inline constexpr int AfterHeading = 5634;                     // After
inline constexpr int AutoCalShortHeading = 5635;              // A.Cal.
inline constexpr int CalibrationDueHeading = 5636;            // Cal.Due(Days)
inline constexpr int Now = 5637;                              // Now
inline constexpr int RemainingDays = 5638;                    // Remaining ~1 Day
inline constexpr int GasColumnHeading = 5640;                 // Gas
inline constexpr int WarningLevel = 5642;                     // Warning
inline constexpr int AlarmLevel = 5643;                       // Alarm
inline constexpr int StelLevel = 5644;                        // STEL
inline constexpr int TwaLevel = 5645;                         // TWA ~1
inline constexpr int SensorHeading = 5647;                    // Sensor
inline constexpr int GasHeading = 5648;                       // Gas
inline constexpr int WarningHeading = 5650;                   // Warning
inline constexpr int AlarmHeading = 5651;                     // Alarm
inline constexpr int StelHeading = 5652;                      // STEL
inline constexpr int TwaHeading = 5653;                       // TWA
inline constexpr int AutoCalHeading = 5654;                   // Auto Cal.
inline constexpr int AlarmHigh = 5658;                        // AlarmH
inline constexpr int LatestListHeadings = 5661;               // No.|SerialNo|UserID|StationID|~1|~2|~3|~4|Last Download
inline constexpr int LatestCalibrationHeadings = 5662; // No.|SerialNo|UserID|StationID|Gas|Before|After|A.Cal.|C...
inline constexpr int MaxDateTime = 5663;               // Max Date/Time
inline constexpr int MinDateTime = 5664;               // Min Date/Time
inline constexpr int FolderHeading = 5667;             // Folder
inline constexpr int LastDownload = 5668;              // Last Download
inline constexpr int WarningAndAlarmPoint = 5672;      // Warning and Alarm point
inline constexpr int CalibrationHistory = 5673;        // Calibration History
inline constexpr int AfterLunchBreak = 5674;           // (After Lunch break)
inline constexpr int RangeTo = 5676;                   // to
inline constexpr int BarHole = 5677;                   // BarHole
inline constexpr int BumpTest = 5678;                  // BumpTest
inline constexpr int SnapLog = 5679;                   // Snap Log
inline constexpr int Concentration = 5680;             // Concentration
inline constexpr int ConcentrationHeading = 5681;      // Concentration
inline constexpr int TestResultHeading = 5682;         // Test Result
inline constexpr int Judge = 5683;                     // Judge
inline constexpr int LastBumpTestTitle = 5684;         // Last Bump Test
inline constexpr int BumpTestDateHeading = 5685;       // Bump Test Date
inline constexpr int BumpTestDueHeading = 5686;        // Bump Test Due(Days)
inline constexpr int LatestBumpTestHeadings = 5687;    // No.|SerialNo|UserID|StationID|Gas|Test Result|Concentratio...
inline constexpr int ChangeSettings = 5688;            // Change Settings
inline constexpr int BenzeneSelect = 5689;             // Benzene Select
inline constexpr int DataHeading = 5690;               // Data
inline constexpr int ConcentrationMode = 5691;         // Concentration
inline constexpr int StelMode = 5692;                  // STEL
inline constexpr int TextFileTypes = 5701; // Comma csv (*.csv)|*.csv|Tab csv (*.csv)|*.csv|Text Comma (*.txt)|*.txt
inline constexpr int TrendTextFileTypes = 5704;     // Comma csv (*.csv)|*.csv|Tab csv (*.csv)|*.csv|Text Comma (*.tx...
inline constexpr int PictureFileTypes = 5712;       // Bitmap bmp (*.bmp)|*.bmp|
inline constexpr int LeakCheckSnapLog = 5720;       // Leak Check Snap Log
inline constexpr int GasFullScale = 5750;           // Gas(FullScale)
inline constexpr int SnapshotUnknownMode = 5800;    // Snap Shot ~1 has the unknown mode ~2 and is not stored.
inline constexpr int BarHoleWithoutReading = 5801;  // Bar Hole log ~1 holds no reading and is not stored.
inline constexpr int DumpImageKept = 5802;          // The dump image that holds it is kept as ~1.
inline constexpr int DumpImageNotKept = 5803;       // The dump image could not be kept as ~1: ~2
inline constexpr int LogNotStored = 5804;           // ~1 was not stored: ~2
inline constexpr int NoLogOfKindSaved = 5805;       // No log of this kind was saved in ~1: ~2
inline constexpr int DumpImagePartUnread = 5806;    // Part of the dump image could not be read.
inline constexpr int HeldByAnotherProgram = 5807;   // it is in use by another program.
inline constexpr int ImportCancelled = 5808;        // the import was cancelled.
inline constexpr int EntryOutsideRange = 5810;      // ~1: ~2 is outside ~3 – ~4.
inline constexpr int EntryNeeded = 5811;            // ~1: enter a value from ~2 to ~3.
inline constexpr int LatestListsNotStored = 5812;   // The latest calibration and bump test lists were not updated:...
inline constexpr int RefusedLinkLost = 5820;        // Nothing was done: the link to the instrument was lost aft...
inline constexpr int RefusedOtherInstrument = 5821; // Nothing was done: another instrument answered (serial ...
inline constexpr int RefusedNoSerialNo = 5822;      // Nothing was done: the instrument did not give its serial nu...
inline constexpr int NotStoredOtherInstrument = 5823; // No log was stored: after the transfer another instrument ...
inline constexpr int NotStoredInstrumentUnconfirmed = 5824; // No log was stored: after the transfer the ...
inline constexpr int DownloadedImageKept = 5825;            // The downloaded image is kept as ~1.
inline constexpr int AutoDownloadStoppedHere = 5826;    // The automatic download stopped here: the instrument on th...
inline constexpr int DataRemovalUnderway = 5827;        // The instrument has begun removing its data; it cannot be ...
inline constexpr int DataRemovalUnconfirmed = 5828;     // The instrument had begun removing its data but did not co...
inline constexpr int LogsNotListed = 5830;              // The stored logs could not be listed.
inline constexpr int NothingDeleted = 5831;             // Nothing was deleted.
inline constexpr int CalibrationReportNotStored = 5832; // The calibration report was not stored.
inline constexpr int HeldDatabaseRead = 5833;           // The database ~1 is in use by another program.~cTry again ...
inline constexpr int NothingPrinted = 5834;             // Nothing was printed.
inline constexpr int NothingExported = 5835;            // Nothing was exported.
inline constexpr int ReadButListsNotStored = 5836;      // The instrument's information was read, but its latest cal...
inline constexpr int LogsNotDownloaded = 5837;          // The logs were not downloaded.
inline constexpr int DataRemovalUnanswered = 5838;      // The instrument did not answer the clear it was sent: it m...
inline constexpr int SplashPause = 5850;                // Pause!!
inline constexpr int SplashPauseTitle = 5851;           // Pause
inline constexpr int NameListExported = 5852;           // Export Complete
inline constexpr int TrendDatesOutOfOrder = 5840;  // This trend cannot be drawn: its dates are out of order. Its t...
inline constexpr int TrendDatesTooFarApart = 5841; // This trend cannot be drawn: its dates lie more than 68 years ...
inline constexpr int TrendDatedPastDataEnd = 5842; // This trend cannot be drawn: its first sample is dated after 2...
inline constexpr int TrendDatesAllAlike = 5843;    // This trend cannot be drawn: all its samples carry the same da...
inline constexpr int OperationRunningWait = 5870;  // An operation is running. Wait until it ends.
inline constexpr int NotClearedLinkLost = 5880;    // The instrument was not cleared: the link to the instrumen...
inline constexpr int NotClearedOtherSerial = 5881; // The instrument was not cleared: another instrument answere...
inline constexpr int NotClearedNoSerialNo = 5882;  // The instrument was not cleared: the instrument did not give...
inline constexpr int LogNotOpened = 5890;          // The log was not opened.
inline constexpr int LogDetailNotShown = 5891;     // The log's details were not shown.
inline constexpr int LatestCalibrationsNotShown = 5892;  // The latest calibration list was not shown.
inline constexpr int LatestBumpTestsNotShown = 5893;     // The latest bump test list was not shown.
inline constexpr int LatestListsNotShown = 5894;         // The latest calibration and bump test lists were not shown.
inline constexpr int SerialEventsNotShown = 5895;        // The events of serial number ~1 were not shown.
inline constexpr int SerialNumbersNotListed = 5896;      // The serial numbers were not listed.
inline constexpr int LinkedTrendNotShown = 5897;         // The linked trend was not shown.
inline constexpr int CalibrationReportNotMade = 5898;    // The calibration report was not made.
inline constexpr int NothingImported = 5899;             // Nothing was imported.
inline constexpr int LogTableNotShown = 5900;            // The log's table was not shown.
inline constexpr int CommandNotCarriedOut = 5901;        // The command was not carried out.
inline constexpr int UnreadableLogNamed = 5902;          // The log ~1 (~2, serial number ~3, ~4) holds a value this ...
inline constexpr int DataFolderNotBesideDatabase = 5903; // The data folder "~1" is not the folder "Data" beside the ...
inline constexpr int UnreadListNotPrinted = 5910;        // Nothing was printed: the list shown was not read from the...
inline constexpr int UnreadTableNotExported = 5911;      // Nothing was exported: the table shown was not read from t...
inline constexpr int DumpImageSize = 5920;               // The dump image ~1 holds ~2 bytes, not the ~3 bytes of t...
inline constexpr int DumpImageUnread = 5921;             // The dump image ~1 could not be read: ~2
inline constexpr int DumpImageOneByte = 5922;            // The dump image ~1 holds 1 byte, not the ~3 bytes of the...
inline constexpr int FontSizeNotOffered = 5940;          // The font was not changed: the windows show their texts...
inline constexpr int DeletingLogs = 5950;                // Deleting the logs: ~1 of ~2
inline constexpr int RemovingTrendFiles = 5951;          // Removing the trend files: ~1 of ~2
inline constexpr int FilesNotDeleted = 5952;             // These files could not be deleted:
inline constexpr int StoringDeletion = 5953;             // Deleting the logs: storing the deletion
inline constexpr int UnreadableLogsLeftOut = 5860;     // Stored logs not shown, since they hold a value this program...
inline constexpr int NoSuchTable = 5861;               // it has no table ~1.
inline constexpr int NowUploading = 6001;              // Now Uploading
inline constexpr int AdjustingZero = 6002;             // Adjusting Zero
inline constexpr int AdjustingSpan = 6003;             // Adjusting Span Settings.
inline constexpr int NowDownloading = 6004;            // Now Downloading
inline constexpr int ProgressCancelCaption = 6005;     // Cancel
inline constexpr int NowCancelProcessing = 6006;       // Now Cancel Processing
inline constexpr int DumpListTitle = 6019;             // FRAM Dump List
inline constexpr int DownloadCaption = 6056;           // Download
inline constexpr int UploadCaption = 6057;             // Upload
inline constexpr int NowWriting = 6058;                // Now Writing
inline constexpr int ContinueCaption = 7001;           // Continue
inline constexpr int ChangePasswordCaption = 7002;     // Change Password
inline constexpr int NewPasswordCaption = 7003;        // New Password
inline constexpr int ConfirmNewPasswordCaption = 7004; // Confirm New Password
inline constexpr int InputPassword = 7005;             // Please input password.
inline constexpr int InputCurrentPassword = 7006;      // Input current password.
inline constexpr int CurrentPasswordCaption = 7007;    // Current password
inline constexpr int InputNewPassword = 7008;          // Input new password.
inline constexpr int InputNewPasswordAgain = 7009;     // Input new password again.
inline constexpr int OkCaption = 7010;                 // OK
inline constexpr int CancelCaption = 7011;             // Cancel
inline constexpr int IncorrectPassword = 7101;         // Incorrect Password Entered
inline constexpr int PasswordTitle = 7102;             // Password
inline constexpr int PasswordChanged = 7103;           // Change new password.
inline constexpr int ChangePasswordTitle = 7104;       // Change password
inline constexpr int PasswordNotChanged = 7105;        // Not Changed password.
inline constexpr int AlarmPattern = 8004;              // Alarm pattern
inline constexpr int AlarmReset = 8005;                // Reset
inline constexpr int AlarmLatch = 8006;                // Latch
inline constexpr int CalibrationTimeLimit = 8007;      // Calibration Time Limit(0-365days)
inline constexpr int LoggerOverwrite = 8009;           // Logger Over Write
inline constexpr int CalLimitDisplay = 8010;           // Cal.Limit Display
inline constexpr int CalLimitCheck = 8011;             // Cal.Limit Check
inline constexpr int ConfirmToUse = 8012;              // Confirm to use
inline constexpr int CannotUse = 8013;                 // Can't use
inline constexpr int NoCalLimitCheck = 8014;           // None
inline constexpr int AutoZeroAdjustment = 8019;        // Auto Zero Adjustment
inline constexpr int ZeroAdjustmentOnDemand = 8020;    // Zero Adjustment on demand
inline constexpr int LcdBacklightTime = 8023;          // LCD Backlight Time(0-60sec)
inline constexpr int DetailSettingsTitle = 8025;       // KV-Dorin Detail Settings
inline constexpr int AutoBacklight = 8027;             // Auto BackLight
inline constexpr int BumpTestTime = 8029;              // Bump Test Time(sec)
inline constexpr int BumpTestThreshold = 8030;         // Bump Test Threshold(%)
inline constexpr int CalibrationAfterBumpFailed = 8031;     // Calibration after Bump Test Failed
inline constexpr int CalibrationTimeAfterBumpFailed = 8032; // Calibration Time(sec) after Bump Test Failed
inline constexpr int AlarmFunction = 8037;                  // Alarm Function
inline constexpr int StationList = 8038;                    // Station List
inline constexpr int ExportCsvFile = 8039;                  // Export      csv file
inline constexpr int ImportCsvFile = 8040;                  // Import      csv file
inline constexpr int UserList = 8045;                       // User List
inline constexpr int AlarmSilence = 8048;                   // Alarm Silence
inline constexpr int ImproperData = 8056;                   // Improper data found  ( ~1 )
inline constexpr int SetDateFormat = 8071;                  // SET DATE FORMAT
inline constexpr int StartAfterBumpTest = 8139;             // Automatic start after successful bump test
inline constexpr int StartAfterCalibration = 8140;          // Automatic start after successful calibration
inline constexpr int ReturnCommand = 9101;                  // Return
inline constexpr int SeveralUsbAdapters = 20014;            // More than one USB Serial Converter is connected.
inline constexpr int PortFinderError = 20015;               // module finder error
inline constexpr int A1hMark = 20016;                       // (A-1H)
inline constexpr int UsbDisconnected = 20018;               // USB is disconnected

} // namespace textid
