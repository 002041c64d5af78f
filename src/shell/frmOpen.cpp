/*
 * Shows the start window while the program takes its locks, prepares the user's folder and builds
 * the main window. Load comes first: it takes the user's lock and then the start folder's, and
 * when neither is held by another copy it lays out and shows the window and reads the switches.
 * Activate then waits for the timer ticks or the system's end, loads the main window and passes it
 * to the caller. The locks belong to the caller and are held here by reference, so they must
 * outlive this window.
 */
#include "shell/frmOpen.h"

#include "core/MakerName.h"
#include "core/PartNumber.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "platform/ControlPlace.h"
#include "platform/DialogMemory.h"
#include "platform/Failure.h"
#include "platform/ScreenRule.h"
#include "platform/ShortSteps.h"
#include "platform/SwitchWithDefault.h"
#include "platform/SystemEnd.h"
#include "platform/dialogs.h"
#include "platform/twips.h"
#include "platform/wincolor.h"
#include "shell/CommandLine.h"
#include "shell/LockHolder.h"
#include "shell/LockedFile.h"
#include "shell/frmMain.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>

namespace {

constexpr int kTickMs = 500;
// At 96 dpi 15 twips make one pixel, so the window is 5370 / 15 = 358 pixels wide and 3465 / 15 =
// 231 high.
constexpr int kWidth = 5370; // twips
constexpr int kHeight = 3465;
constexpr int kMargin = 120;
const QString kFace = QStringLiteral("Arial");
// Red sits in the low byte, the reverse of the order in Qt's own RGB values, so the number has to
// go through wincolor::toQColor.
constexpr quint32 kTitleColour = 0x0000C0; // dark red

// A text that cannot be loaded gives an empty key instead of an exception, so that Load can go on;
// it then shows the maker's short name, as for a language other than "EN".
QString interfaceLanguageKey()
{
    try {
        return modMain::LoadText(textid::LanguageCode);
    } catch (const Failure &) {
        return QString();
    }
}

// The label is sized to its text here because ArrangeControls reads the sizes of the labels. A
// text set later needs adjustSize again, as Load does for lblVersion and lblCompany. The parent
// owns the label.
QLabel *makeLabel(QWidget *parent, const QString &name, const QString &text, double pointSize,
                  Qt::Alignment alignment = Qt::AlignLeft)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    QFont font(kFace);
    font.setPointSizeF(pointSize);
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(alignment);
    label->adjustSize();
    return label;
}

void setTextColour(QLabel *label, quint32 colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, wincolor::toQColor(colour));
    label->setPalette(palette);
}

// False when another copy holds the lock.
bool takeRunningCopyLock(LockedFile &lock, const QString &path)
{
    KV_SWITCH_WITH_DEFAULT (lock.lock(path)) {
    case LockedFile::Outcome::Locked: return true;
    case LockedFile::Outcome::HeldElsewhere: return false;
    default:
        // Without the lock a second copy cannot be recognised; this one still runs.
        qWarning().noquote()
            << QStringLiteral("The running-copy lock %1 could not be taken: %2").arg(path, lock.errorString());
        return true;
    }
}

// The start folder's lock at `path` is held: the copy that holds it, by the names it wrote.
QString startFolderHeld(const QString &path)
{
    // The holder writes its names after its window shows, some time after it took the lock, so a
    // lock without readable names is an ordinary case and gets the general text.
    const std::optional<LockHolder> holder = LockHolder::Read(path);
    if (!holder || !holder->isNamed())
        return modMain::LoadText(textid::AlreadyRunning);
    return modMain::LoadText(textid::AlreadyRunningFor, {holder->computer, holder->user,
                                                         QDir::toNativeSeparators(QFileInfo(path).absolutePath())});
}

} // namespace

QString frmOpen::defaultStartFolderLockPath()
{
    // The path is made absolute when this is called, so a later change of the working directory
    // does not move the lock.
    return QDir::current().filePath(QStringLiteral("KVDorin.RUN"));
}

frmOpen::frmOpen(RunningCopyLocks &locks, Options options)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint), m_locks(locks), m_options(std::move(options))
{
    setObjectName(QStringLiteral("frmOpen"));
    setWindowTitle(modMain::kMakerShortName);
    QFont font(kFace);
    font.setPointSizeF(9);
    setFont(font);
    resize(twips::toPixelsX(kWidth), twips::toPixelsY(kHeight));
    buildControls();
    // The timer is not started here; Activate starts it and sets the count back to zero.
    connect(&tmrTimer, &QTimer::timeout, this, [this] { ++m_ticks; });
}

frmOpen::~frmOpen() = default;

void frmOpen::buildControls()
{
    fraOpen = new QFrame(this);
    fraOpen->setObjectName(QStringLiteral("fraOpen"));
    fraOpen->setFrameShape(QFrame::Box);
    // QFrame has no signal for a double-click, so the frame's events are watched by eventFilter.
    fraOpen->installEventFilter(this);
    lblTitle = makeLabel(fraOpen, QStringLiteral("lblTitle"), QStringLiteral("KV-Dorin Data Logger"), 16.5);
    lblTM = makeLabel(fraOpen, QStringLiteral("lblTM"), QStringLiteral("TM"), 10.5);
    setTextColour(lblTitle, kTitleColour);
    setTextColour(lblTM, kTitleColour);
    // A white line directly above a black one makes the rule under the title look engraved.
    const std::array<Qt::GlobalColor, 2> ruleColours{Qt::white, Qt::black};
    for (std::size_t k = 0; k < lblBorder.size(); ++k) {
        lblBorder[k] = new QLabel(fraOpen);
        lblBorder[k]->setObjectName(QStringLiteral("lblBorder_%1").arg(k));
        // Without this the label would not paint its palette's Window colour and the line could
        // not be seen.
        lblBorder[k]->setAutoFillBackground(true);
        QPalette palette = lblBorder[k]->palette();
        palette.setColor(QPalette::Window, ruleColours[k]);
        lblBorder[k]->setPalette(palette);
    }
    lblPCs = makeLabel(fraOpen, QStringLiteral("lblPCs"), QStringLiteral("for Windows"), 13.5, Qt::AlignRight);
    // The texts of lblVersion and lblCompany depend on the interface language, so Load sets them.
    lblVersion = makeLabel(fraOpen, QStringLiteral("lblVersion"), QString(), 13.5, Qt::AlignRight);
    lblCopyright = makeLabel(fraOpen, QStringLiteral("lblCopyright"),
                             QStringLiteral("Copyright (C) ") + modMain::kMakerShortName, 9, Qt::AlignRight);
    lblCompany = makeLabel(fraOpen, QStringLiteral("lblCompany"), QString(), 13.5, Qt::AlignRight);
    imgProduct = new QLabel(fraOpen);
    imgProduct->setObjectName(QStringLiteral("imgProduct"));
    imgProduct->setFrameShape(QFrame::Panel);
    imgProduct->setFrameShadow(QFrame::Sunken);
    imgProduct->setGeometry(twips::toPixels(480, 780, 1275, 2490));
    lblStartStep = new QLabel(fraOpen);
    lblStartStep->setObjectName(QStringLiteral("lblStartStep"));
    lblStartStep->setWordWrap(true);
    lblStartStep->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblStartStep->hide();
}

// The user's lock is tried first, so a copy refused by it leaves the start folder's lock
// untouched. A copy refused by the start folder already holds the user's lock, which Load gives
// back. An empty result means that the start may go on, also when a lock could not be taken for
// some reason other than another holder.
std::optional<QString> frmOpen::takeRunningCopyLocks()
{
    switch (m_locks.user.take(m_options.userCopyName)) {
    case UserRunningCopy::Outcome::Taken: break;
    case UserRunningCopy::Outcome::HeldByAnotherCopy: return modMain::LoadText(textid::AlreadyRunning);
    case UserRunningCopy::Outcome::NotTaken:
        // Without the mark a second copy of the user's cannot be recognised; this one still runs.
        qWarning().noquote() << QStringLiteral("The user's running-copy mark %1 could not be taken: %2")
                                    .arg(m_options.userCopyName, m_locks.user.errorString());
        break;
    }
    if (!takeRunningCopyLock(m_locks.startFolder, m_options.startFolderLockPath))
        return startFolderHeld(m_options.startFolderLockPath);
    return std::nullopt;
}

void frmOpen::nameStartFolderLock()
{
    // A start that went on without the lock has no file of its own to write to, so it is passed
    // over here.
    if (m_locks.startFolder.isLocked() && !m_locks.startFolder.replaceContent(LockHolder::ThisCopy().content()))
        qWarning().noquote() << QStringLiteral("The running-copy lock %1 could not be written: %2")
                                    .arg(m_options.startFolderLockPath, m_locks.startFolder.errorString());
}

bool frmOpen::Load()
{
    if (const std::optional<QString> refusal = takeRunningCopyLocks()) {
        // The user's lock may have been taken before the start folder refused. It is released
        // ahead of the message, because the box can stay open for long and would otherwise keep
        // the user from starting a copy in another folder.
        m_locks.user.release();
        dialogs::messageBox(*refusal, dialogs::Buttons::Ok, dialogs::Icon::Critical,
                            modMain::LoadText(textid::ProgramTitle));
        return false;
    }

    // This copy runs: what it keeps of its own lies in the user's own folder from here on.
    const userfolder::Folder ownFolder = m_options.prepareUserFolder();
    dialogmemory::KeepIn(ownFolder.path);

    const QString language = interfaceLanguageKey();
    lblVersion->setText(QStringLiteral("P.No.") + partNumber(language));
    // The label must have its final width before ArrangeControls, which places it by its right
    // edge.
    lblVersion->adjustSize();
    lblCompany->setText(language == QLatin1String("EN") ? modMain::kMakerName : modMain::kMakerShortName);
    lblCompany->adjustSize();
    ArrangeControls();
    place::CentreOnScreen(this);
    show();
    tellNoUserFolder(ownFolder);
    // This cursor stays set when Load returns true and is taken back at the end of Activate, so a
    // successful Load must be followed by Activate.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Once the window shows: the wait for the disk to make the names durable goes beside it.
    nameStartFolderLock();
    commandline::StoreSwitches(commandline::ReadSwitches(commandline::CommandLineText(m_options.arguments)));
    return true;
}

void frmOpen::tellNoUserFolder(const userfolder::Folder &ownFolder)
{
    if (!ownFolder.path.isEmpty())
        return;
    const QString told =
        modMain::LoadText(textid::NoUserFolder,
                          {userfolder::Problem(ownFolder.refused, modMain::LoadText(textid::HomeNotAbsolute,
                                                                                    {qEnvironmentVariable("HOME")}))});
    qWarning().noquote() << told;
    dialogs::messageBox(told, dialogs::Buttons::Ok, dialogs::Icon::Exclamation, modMain::LoadText(textid::ProgramTitle),
                        this);
}

// Works in twips and derives the places from one another, so the order of the moves matters: a
// control must be placed before another reads its edge. At 96 dpi the frame becomes 5370 - 120 =
// 5250 wide and 3465 - 120 = 3345 high, which leaves 60 twips free on its left and right.
void frmOpen::ArrangeControls()
{
    using namespace place;
    Move(fraOpen, 60, 0, twips::fromPixelsX(width()) - kMargin, twips::fromPixelsY(height()) - kMargin);
    Move(lblTitle, 240, 240);
    Move(lblTM, Left(lblTitle) + Width(lblTitle) + kMargin, 240);
    // One margin is left free at both ends: 5250 - 240 = 5010 twips.
    const int ruleWidth = Width(fraOpen) - 2 * kMargin;
    Move(lblBorder[0], kMargin, Top(lblTitle) + Height(lblTitle) + 60, ruleWidth, 15);
    Move(lblBorder[1], kMargin, Top(lblBorder[0]) + Height(lblBorder[0]), ruleWidth, 15);
    const auto rightAligned = [this](QLabel *label, int labelTop) {
        Move(label, Width(fraOpen) - kMargin - Width(label), labelTop);
    };
    rightAligned(lblPCs, Top(lblBorder[0]));
    rightAligned(lblVersion, Top(lblPCs) + Height(lblPCs) + kMargin);
    rightAligned(lblCopyright, Height(fraOpen) - kMargin - Height(lblCopyright));
    rightAligned(lblCompany, Top(lblCopyright) - kMargin - Height(lblCompany));
    // The start's line: right of the picture, between the part number and the maker's name.
    const int stepLeft = Left(imgProduct) + Width(imgProduct) + 2 * kMargin;
    const int stepTop = Top(lblVersion) + Height(lblVersion) + kMargin;
    Move(lblStartStep, stepLeft, stepTop, Width(fraOpen) - kMargin - stepLeft, Top(lblCompany) - kMargin - stepTop);
}

std::unique_ptr<frmMain> frmOpen::Activate()
{
    // The wait counts from here and not from Load: with the default of 5 ticks of 500 ms it lasts
    // about 2.5 seconds.
    m_ticks = 0;
    tmrTimer.start(kTickMs);
    // Bounded by the ticks; a "Pause!!" box opened meanwhile holds the hand-over until it closes.
    // The system's end ends the start here, before the main window is made.
    shortsteps::PauseUntil([this] { return m_ticks >= m_options.handOverTicks || systemend::Requested(); });
    std::unique_ptr<frmMain> window;
    // The pause also ends on the system's request, so the reason is looked at again before the
    // main window is built.
    if (!systemend::Requested()) {
        window = std::make_unique<frmMain>();
        // This window is still open during the load, so the steps the main window reports appear
        // on its line.
        if (window->Load([this](const QString &what) { showStartStep(what); })) {
            window->show();
            window->activateWindow();
            // From here on the system's end is the window's, however late it is told: a request
            // since the load's last look reaches it as one after it does.
            systemend::WhenRequested(window.get(),
                                     [shown = window.get()] { shown->exitCommand().endAtSystemRequest(); });
        } else {
            // A main window whose load failed is destroyed here, and the caller gets null, which
            // main turns into the exit code.
            window.reset();
        }
    }
    // The main window is already shown at this point, so the screen is not left without a window
    // of the program in between.
    close();
    // Takes back the wait cursor set in Load, on the paths without a main window too.
    QApplication::restoreOverrideCursor();
    return window;
}

void frmOpen::showStartStep(const QString &what)
{
    if (what != lblStartStep->text())
        lblStartStep->setText(what);
    lblStartStep->setVisible(!what.isEmpty());
}

bool frmOpen::eventFilter(QObject *watched, QEvent *event)
{
    // The double-click is used up here; other events go on to the base class and from there to the
    // frame.
    if (watched == fraOpen && event->type() == QEvent::MouseButtonDblClick) {
        fraOpen_DblClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The timer goes on ticking while the box is open, so once enough ticks have passed the hand-over
// follows as soon as the box closes.
void frmOpen::fraOpen_DblClick()
{
    dialogs::messageBox(modMain::LoadText(textid::SplashPause), dialogs::Buttons::Ok, dialogs::Icon::Information,
                        modMain::LoadText(textid::SplashPauseTitle), this);
}
