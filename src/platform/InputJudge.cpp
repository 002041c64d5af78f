#include "platform/InputJudge.h"

#include "platform/SwitchWithDefault.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QSet>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace userinput {

namespace {

bool isWindowSystemInput(const QEvent &event)
{
    KV_SWITCH_WITH_DEFAULT (event.type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel: return event.spontaneous() && static_cast<const QInputEvent &>(event).timestamp() != 0;
    default: return false;
    }
}

quint64 timestampOf(const QEvent &event)
{
    return event.isInputEvent() ? static_cast<const QInputEvent &>(event).timestamp() : 0;
}

// The press a double click stands for (the widgets get no press of its second click).
std::unique_ptr<QMouseEvent> pressOf(const QMouseEvent &doubleClick)
{
    auto press = std::make_unique<QMouseEvent>(
        QEvent::MouseButtonPress, doubleClick.position(), doubleClick.scenePosition(), doubleClick.globalPosition(),
        doubleClick.button(), doubleClick.buttons(), doubleClick.modifiers(), doubleClick.pointingDevice());
    press->setTimestamp(doubleClick.timestamp());
    return press;
}

// The judge installed; gone with the application that owns it.
QPointer<InputJudge> &theJudge()
{
    static QPointer<InputJudge> s_judge;
    return s_judge;
}

} // namespace

void InputJudge::install()
{
    if (!theJudge())
        theJudge() = new InputJudge;
}

InputJudge *InputJudge::installed()
{
    return theJudge();
}

InputJudge::InputJudge() : QObject(QCoreApplication::instance())
{
    QCoreApplication::instance()->installEventFilter(this);
}

void InputJudge::add(Refusal &refusal)
{
    // While input is refused a command runs, or a statement waits: the program may take input late.
    if (m_refusals.empty())
        m_clock.takesInputLateFrom(steadyclock::now());
    m_refusals.push_back(&refusal);
}

void InputJudge::remove(Refusal &refusal)
{
    m_refusals.erase(std::find(m_refusals.begin(), m_refusals.end(), &refusal));
    if (m_refusals.empty())
        m_clock.takesInputOnTimeFrom(steadyclock::now());
    // What it kept goes once nothing covers it: not from here, which may lie inside a wait.
    handOnLater();
}

std::optional<InputJudge::Gesture> InputJudge::gestureOf(const QEvent &event)
{
    KV_SWITCH_WITH_DEFAULT (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: return Gesture{false, int(static_cast<const QMouseEvent &>(event).button())};
    case QEvent::KeyPress:
    case QEvent::KeyRelease: return Gesture{true, static_cast<const QKeyEvent &>(event).key()};
    case QEvent::ContextMenu:
        // A menu asked for otherwise (Other, or a way a newer toolkit adds) is no gesture of its own.
        KV_SWITCH_WITH_DEFAULT (static_cast<const QContextMenuEvent &>(event).reason()) {
        case QContextMenuEvent::Mouse: return Gesture{false, int(Qt::RightButton)};
        case QContextMenuEvent::Keyboard: return Gesture{true, Qt::Key_Menu};
        default: return std::nullopt;
        }
    default: return std::nullopt;
    }
}

void InputJudge::noteWindowSystemInput(QWindow &window, const QEvent &event)
{
    if (!isWindowSystemInput(event))
        return;
    const Moment arrived = steadyclock::now();
    m_clock.learn(InputTime(timestampOf(event)), arrived);
    m_lastWindowSystemInput = WindowSystemInput{event.type(), timestampOf(event), arrived, &window};
}

std::optional<Moment> InputJudge::givenAt(const QWidget &receiver, const QEvent &event)
{
    // The event a widget gets is its window's, handed on with the window system's time (a copy of
    // it for a mouse event).
    const quint64 timestamp = timestampOf(event);
    if (!m_lastWindowSystemInput || timestamp == 0 || m_lastWindowSystemInput->type != event.type()
        || m_lastWindowSystemInput->timestamp != timestamp
        || m_lastWindowSystemInput->window != receiver.window()->windowHandle())
        return std::nullopt;
    return m_clock.placed(InputTime(timestamp), m_lastWindowSystemInput->arrived);
}

InputJudge::Verdict InputJudge::verdictOfRefusals(const QWidget &receiver, Input input, std::optional<Moment> given,
                                                  Refusal *&teller) const
{
    Verdict verdict = Verdict::Take;
    for (Refusal *refusal : m_refusals) {
        if (!refusal->m_covers(receiver))
            continue;
        // Input without a time of the window system's counts as given now. What a refusal takes
        // is kept: it may be judged inside the delivery of the input that began the command (a
        // press), which has to reach its control first.
        const bool givenBefore = given && *given <= refusal->m_since;
        const bool givenAfter = !refusal->m_running && given && *given > refusal->m_ended;
        if (input == Input::Follows || givenBefore || givenAfter) {
            verdict = verdict == Verdict::Refuse ? verdict : Verdict::Keep;
            continue;
        }
        verdict = Verdict::Refuse;
        if (refusal->m_running)
            teller = refusal;
    }
    return verdict;
}

InputJudge::Verdict InputJudge::judge(const QWidget &receiver, Input input, const QEvent &event,
                                      std::optional<Moment> given)
{
    const std::optional<Gesture> gesture = gestureOf(event);
    if (input == Input::Follows && gesture && refused(*gesture))
        return Verdict::Refuse;

    Refusal *teller = nullptr;
    Verdict verdict = verdictOfRefusals(receiver, input, given, teller);
    // Nothing overtakes what is kept of its window; a close request asks nothing of what came before.
    if (verdict == Verdict::Take && event.type() != QEvent::Close && keepsInputOf(receiver.window()))
        verdict = Verdict::Keep;
    if (gesture && input == Input::Begins)
        m_gestures[*gesture] = verdict == Verdict::Refuse;
    if (verdict == Verdict::Refuse && input == Input::Begins && teller && teller->m_told)
        teller->m_told();
    return verdict;
}

bool InputJudge::refused(const Gesture &gesture) const
{
    const auto known = m_gestures.find(gesture);
    return known != m_gestures.end() && known->second;
}

bool InputJudge::keepsInputOf(const QWidget *window) const
{
    return std::any_of(m_kept.cbegin(), m_kept.cend(),
                       [window](const Kept &kept) { return kept.receiver && kept.receiver->window() == window; });
}

bool InputJudge::coveredByARefusal(const QWidget &widget) const
{
    // An ended refusal still covers its input: its last judgement runs inside the delivery of the
    // input that began the command, where what was kept in the command's own passes, its hand-on
    // already posted, would otherwise reach its control before the rest of that delivery.
    return std::any_of(m_refusals.cbegin(), m_refusals.cend(),
                       [&widget](const Refusal *refusal) { return refusal->m_covers(widget); });
}

bool InputJudge::handingOn(const QEvent &event) const
{
    if (!m_handedOn)
        return false;
    if (&event == m_handedOn)
        return true;
    // A mouse event a widget did not take goes on to its parent as a copy with the same time.
    return event.type() == m_handedOn->type() && timestampOf(event) == timestampOf(*m_handedOn);
}

void InputJudge::handOnKept()
{
    // Handing on one of them may start a command whose end lets the events through again: the
    // rest waits for the hand-on under way, which goes on once that one has reached its control.
    if (m_handedOn)
        return;
    for (;;) {
        // The first kept input that no refusal covers, and that nothing kept of its window comes
        // before.
        QSet<const QWidget *> stillRefused;
        auto next = m_kept.end();
        for (auto kept = m_kept.begin(); kept != m_kept.end(); ++kept) {
            const QWidget *receiver = kept->receiver;
            if (receiver && (stillRefused.contains(receiver->window()) || coveredByARefusal(*receiver))) {
                stillRefused.insert(receiver->window());
                continue;
            }
            next = kept;
            break;
        }
        if (next == m_kept.end())
            return;
        const Kept kept = std::move(*next);
        m_kept.erase(next);
        // A control gone from the screen meanwhile takes nothing.
        if (!kept.receiver || !kept.receiver->isVisible())
            continue;
        const QEvent *before = std::exchange(m_handedOn, kept.event.get());
        QCoreApplication::sendEvent(kept.receiver, kept.event.get());
        m_handedOn = before;
    }
}

void InputJudge::handOnLater()
{
    if (m_handOnPosted || m_kept.empty())
        return;
    m_handOnPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_handOnPosted = false;
            handOnKept();
        },
        Qt::QueuedConnection);
}

bool InputJudge::eventFilter(QObject *watched, QEvent *event)
{
    // A window learns the clock from the input it gets; its widgets are judged as they get it. A
    // close reaches the widget too, marked as the window system's request (spontaneous) or the
    // program's own close (userinput::classify).
    if (watched->isWindowType()) {
        noteWindowSystemInput(static_cast<QWindow &>(*watched), *event);
        return false;
    }
    Input input = classify(watched, *event);
    if (input == Input::None || handingOn(*event))
        return false;
    auto &receiver = static_cast<QWidget &>(*watched);
    // The double click of a click that went nowhere is the press of a click of its own.
    std::unique_ptr<QEvent> press;
    if (event->type() == QEvent::MouseButtonDblClick && refused(*gestureOf(*event))) {
        press = pressOf(static_cast<const QMouseEvent &>(*event));
        input = Input::Begins;
    }
    const std::optional<Moment> given = input == Input::Begins ? givenAt(receiver, *event) : std::nullopt;
    switch (judge(receiver, input, press ? *press : *event, given)) {
    case Verdict::Take:
        if (!press)
            return false;
        {
            const QEvent *before = std::exchange(m_handedOn, press.get());
            QCoreApplication::sendEvent(&receiver, press.get());
            m_handedOn = before;
        }
        return true;
    case Verdict::Keep:
        m_kept.push_back(Kept{&receiver, press ? std::move(press) : std::unique_ptr<QEvent>(event->clone())});
        handOnLater();
        return true;
    case Verdict::Refuse:
        // A close request taken as it comes would close the window: it is answered No. Other
        // input stays accepted, so that it is not handed on to the widget's parent.
        if (event->type() == QEvent::Close)
            event->ignore();
        return true;
    }
    return false;
}

} // namespace userinput
