/*
 * Plays the app as a person would: it starts the app and its window, finds items by object name or
 * accessible name, sends X pointer and key input to them and waits for the effect. Searches walk
 * the scene in drawing order, so the last match is the one in front. Presses, releases and key
 * strokes return once an event filter on the window has counted them. A step that fails records
 * its reason through Fail and returns false or null, so steps chain with && and early returns.
 * StartAgainst has to succeed before any input, because it makes the window, the filter and the
 * context that input relies on.
 */
#include "support/player_driver.h"

#include "account/login_register_panel.h"
#include "lobby/game_selection_panel.h"
#include "lobby/lobby_panel.h"
#include "lobby/table_data.h"
#include "net/lobby.h"
#include "net/socketio/socket.h"
#include "shell/ui_manager.h"
#include "support/app_options.h"
#include "support/whole_window.h"

#include <QAccessible>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QQmlApplicationEngine>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

namespace qm::test {

namespace {

// Compared with the product of an item's opacity and that of its ancestors: 0.5 inside 0.5 gives
// 0.25, which no longer counts as shown.
constexpr double kShownOpacity = 0.3;
constexpr int kDeliveryMs = 5000;

// "tap Login" -> "tap-login": a file-name part.
QString Slug(const QString& text)
{
    static const QRegularExpression other(QStringLiteral("[^a-z0-9]+"));
    QString s = text.toLower();
    s.replace(other, QStringLiteral("-"));
    while (s.startsWith(u'-'))
        s.remove(0, 1);
    while (s.endsWith(u'-'))
        s.chop(1);
    return s.left(60);
}

bool IsTextField(const QQuickItem* item)
{
    return item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit");
}

// Searches depth first and tries the item itself before its children, so a caller can pass either
// a bare text input or a styled control wrapped around one. Gives null when there is none.
QQuickItem* FirstTextField(QQuickItem* item)
{
    if (IsTextField(item))
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = FirstTextField(child))
            return found;
    return nullptr;
}

// Children in the order they are drawn: by z, then by their place in the list.
QList<QQuickItem*> InDrawingOrder(QQuickItem* item)
{
    QList<QQuickItem*> children = item->childItems();
    // The sort must be stable: siblings of equal z are drawn in list order. With A at z 1 and B
    // and C at z 0, the list A, B, C becomes B, C, A, and A is in front.
    std::stable_sort(children.begin(), children.end(), [](QQuickItem* a, QQuickItem* b) { return a->z() < b->z(); });
    return children;
}

// What a screenshot of a tap on the item is called after.
QString Label(QQuickItem* item)
{
    const QString name = PlayerDriver::AccessibleName(item);
    if (!name.isEmpty())
        return name;
    return item->objectName().isEmpty() ? QString::fromLatin1(item->metaObject()->className()) : item->objectName();
}

using Match = std::function<bool(QQuickItem*)>;

Match Named(const QString& name)
{
    return [name](QQuickItem* item) {
        return item->objectName() == name || PlayerDriver::AccessibleName(item) == name;
    };
}

// The pattern is not anchored, so "Table 1" also finds "Table 10"; a caller who wants the whole
// name writes ^ and $.
Match NamedLike(const QRegularExpression& pattern)
{
    return [pattern](QQuickItem* item) {
        return pattern.match(item->objectName()).hasMatch()
               || pattern.match(PlayerDriver::AccessibleName(item)).hasMatch();
    };
}

// Adds an item before its children and the children in drawing order, which is what lets
// WaitForMatch take the last entry as the frontmost. The clip is passed by value, so narrowing it
// affects this subtree and not the siblings.
void Collect(QQuickItem* item, const Match& match, double parentOpacity, QRectF clip, QList<QQuickItem*>& out)
{
    if (!item->isVisible())
        return;
    const double opacity = parentOpacity * item->opacity();
    if (opacity <= 0.01)
        return;
    // The centre decides, because that is where Tap presses. In a list clipped to heights 0 to
    // 400, a row from 360 to 420 counts (centre 390), while one from 380 to 440 does not (centre
    // 410).
    const QRectF place = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    if (opacity > kShownOpacity && place.width() > 0 && place.height() > 0 && clip.contains(place.center())
        && match(item))
        out << item;
    if (item->clip())
        clip = clip.intersected(place);
    for (QQuickItem* child : InDrawingOrder(item))
        Collect(child, match, opacity, clip, out);
}

} // namespace

// Counts the pointer and key events Qt delivers to the window, so that an action returns only
// once Qt has seen what the X server was asked to send.
class PlayerDriver::Deliveries : public QObject {
public:
    int presses = 0, releases = 0, keyPresses = 0, keyReleases = 0;

    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        // The second press of a quick pair may come as a double click event too, so the count can
        // rise by more than one. Press therefore waits for a higher count, not an exact one.
        case QEvent::MouseButtonDblClick: ++presses; break;
        case QEvent::MouseButtonRelease: ++releases; break;
        case QEvent::KeyPress: ++keyPresses; break;
        case QEvent::KeyRelease: ++keyReleases; break;
        default: break;
        }
        // Returning false passes the event on to the window; the filter only counts.
        return false;
    }
};

// The parameter is already moved from when shotDir_ is built, so the path uses the member, and
// journey_ has to be declared before shotDir_. Two drivers with the same journey name share a
// folder, and the later one clears it.
PlayerDriver::PlayerDriver(QString journey)
    : journey_(std::move(journey)),
      shotDir_(QStringLiteral(QM_BINARY_DIR "/screenshots/") + journey_)
{
    QDir(shotDir_).removeRecursively(); // this run's shots only
    QDir().mkpath(shotDir_);
}

PlayerDriver::~PlayerDriver()
{
    if (window_ && deliveries_)
        window_->removeEventFilter(deliveries_.get());
    engine_.reset(); // the window goes before the presenters it binds to
    context_.reset();
    server_.Stop();
}

UIManager& PlayerDriver::ui() const
{
    return context_->ui();
}

// Returns false so that a caller can fail and leave in one statement. A later failure replaces the
// reason of an earlier one.
bool PlayerDriver::Fail(const QString& what)
{
    why_ = what + Describe();
    return false;
}

// The text added to a failure reason, such as: (on view: login; dialog: "Title"; loader). It is
// empty until the app exists, so failures before that carry their bare reason.
QString PlayerDriver::Describe() const
{
    if (!context_)
        return {};
    QStringList shown;
    UIManager& shell = context_->ui();
    const std::pair<const char*, Screen*> screens[] = {
        {"login", shell.LoginRegisterScreen}, {"game selection", shell.GameSelectionScreen}, {"lobby", shell.LobbyScreeen}, {"table", shell.GameScreeen}};
    for (const auto& [label, screen] : screens)
        if (screen && screen->shown())
            shown << QString::fromLatin1(label);
    QString text = QStringLiteral(" (on view: ") + shown.join(QStringLiteral(", "));
    if (shell.messagePanel()->visible())
        text += QStringLiteral("; dialog: \"") + shell.messagePanel()->txtTitle() + u'"';
    if (shell.loader()->visible())
        text += QStringLiteral("; loader");
    return text + u')';
}

bool PlayerDriver::Start(const QStringList& serverArgs, const QStringList& serverEnv)
{
    if (!server_.Start(QStringList{QStringLiteral("--fast")} + serverArgs, serverEnv))
        return Fail(QStringLiteral("practice server: ") + server_.errorText());
    return StartAgainst(server_.BaseUrl());
}

bool PlayerDriver::StartAgainst(const QString& serverUrl)
{
    // A driver runs one app in its life: the context stays until the destructor, so a start that
    // failed after making it cannot be tried again on the same driver.
    if (context_)
        return Fail(QStringLiteral("the app is already running"));
    if (!input_.Open())
        return Fail(QStringLiteral("no X server with XTest at DISPLAY=") + qEnvironmentVariable("DISPLAY"));
    if (!data_.isValid())
        return Fail(QStringLiteral("no temporary folder"));

    scheduler_ = std::make_unique<Scheduler>(Scheduler::Clock::Real);
    AppContext::Options options = AppOptions(data_, serverUrl, QStringLiteral("play-") + journey_);
    // Runs after the defaults are filled in and before the app is made, so a test's changes win
    // and the app sees them from the start.
    if (adjustOptions_)
        adjustOptions_(options);
    context_ = std::make_unique<AppContext>(*scheduler_, options);
    engine_ = std::make_unique<QQmlApplicationEngine>();
    window_ = LoadAppWindow(*context_, *engine_);
    if (!window_)
        return Fail(AppContext::MainWindowUrl().toString() + QStringLiteral(" did not load"));
    deliveries_ = std::make_unique<Deliveries>();
    // Installed before any input is sent; without the filter the counts would stay put and each
    // press or key would time out.
    window_->installEventFilter(deliveries_.get());
    window_->setPosition(0, 0);
    context_->Start();
    if (!QTest::qWaitForWindowExposed(window_, kWaitMs))
        return Fail(QStringLiteral("the window was not exposed"));
    if (!WaitForWholeWindow(window_, kWaitMs))
        return Fail(QStringLiteral("the table screen was not made"));
    // Key events go to the window that has the focus, so typing cannot work until the window is
    // active.
    window_->requestActivate();
    if (!QTest::qWaitForWindowActive(window_, kWaitMs))
        return Fail(QStringLiteral("the window did not get the keyboard focus"));
    LoginRegisterPanel& login = context_->loginScreen();
    // The page alone is not enough: the root socket may not exist yet or may still be connecting,
    // and a login sent then would race the connection.
    return WaitFor([&] {
        sio::Socket* root = context_->connection().RootSocket();
        return root && root->connected() && login.loginScreen()->shown();
    },
                   QStringLiteral("login page"));
}

// --- Finding ---------------------------------------------------------------------------------------

namespace {

// True for an item set to Accessible.ignored: assistive technology does not see it.
bool IsIgnored(const QQuickItem* item)
{
    // The attached Accessible object is a child of the item it is attached to and is recognised by
    // its class name. An item without one is not ignored.
    for (const QObject* child : item->children())
        if (child->inherits("QQuickAccessibleAttached"))
            return child->property("ignored").toBool();
    return false;
}

} // namespace

QString PlayerDriver::AccessibleName(QQuickItem* item)
{
    // An ignored item is treated as nameless, so a search by accessible name finds what a screen
    // reader would announce. A null item gives an empty name as well.
    QAccessibleInterface* iface = item && !IsIgnored(item) ? QAccessible::queryAccessibleInterface(item) : nullptr;
    return iface ? iface->text(QAccessible::Name) : QString();
}

QList<QQuickItem*> PlayerDriver::FindAll(const QString& name, QQuickItem* within) const
{
    return FindMatching(Named(name), within);
}

QList<QQuickItem*> PlayerDriver::FindAll(const QRegularExpression& name, QQuickItem* within) const
{
    return FindMatching(NamedLike(name), within);
}

QList<QQuickItem*> PlayerDriver::FindMatching(const std::function<bool(QQuickItem*)>& match, QQuickItem* within) const
{
    QList<QQuickItem*> out;
    if (!window_)
        return out;
    QQuickItem* root = within ? within : window_->contentItem();
    const QRectF windowRect(0, 0, window_->width(), window_->height());
    // The opacity and clipping of the ancestors of `within` count too.
    double opacity = 1;
    QRectF clip = windowRect;
    // Starts above root because Collect accounts for root itself; counting it here would multiply
    // its opacity twice. One hidden ancestor is enough to end the search with nothing found.
    for (QQuickItem* up = root->parentItem(); up; up = up->parentItem()) {
        if (!up->isVisible())
            return out;
        opacity *= up->opacity();
        if (up->clip())
            clip = clip.intersected(up->mapRectToScene(QRectF(0, 0, up->width(), up->height())));
    }
    Collect(root, match, opacity, clip, out);
    return out;
}

QQuickItem* PlayerDriver::Find(const QString& name, QQuickItem* within, int ms)
{
    return WaitForMatch(Named(name), QStringLiteral("\"") + name + u'"', within, ms);
}

QQuickItem* PlayerDriver::Find(const QRegularExpression& name, QQuickItem* within, int ms)
{
    return WaitForMatch(NamedLike(name), QStringLiteral("/") + name.pattern() + u'/', within, ms);
}

QQuickItem* PlayerDriver::WaitForMatch(const std::function<bool(QQuickItem*)>& match, const QString& what,
                                       QQuickItem* within, int ms)
{
    // The event loop runs during the wait and may destroy the item to search in. The guard then
    // turns null, further polls find nothing and the wait ends in a normal failure instead of
    // touching a dead item.
    QPointer<QQuickItem> scope(within);
    QQuickItem* found = nullptr;
    const bool ok = QTest::qWaitFor([&] {
        if (within && !scope)
            return false;
        // The one in front, and of those that take input the one in front (a page fading out
        // may still show a control of the same name).
        const QList<QQuickItem*> all = FindMatching(match, within);
        // The frontmost match is the fallback and the frontmost enabled one replaces it. With an
        // enabled button behind a disabled one of the same name the enabled one is returned; if
        // both are disabled, the one in front.
        found = all.isEmpty() ? nullptr : all.constLast();
        for (auto it = all.crbegin(); it != all.crend(); ++it)
            if ((*it)->isEnabled()) {
                found = *it;
                break;
            }
        return found != nullptr;
    },
                                    ms);
    if (!ok) {
        Fail(what + QStringLiteral(" is not on view"));
        return nullptr;
    }
    // A plain pointer: use it before the event loop runs for long, as the scene may delete the
    // item.
    return found;
}

namespace {

// Roles that group controls rather than being one.
bool IsContainerRole(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Form:
    case QAccessible::Pane:
    case QAccessible::Dialog:
    case QAccessible::PopupMenu:
    case QAccessible::List:
    case QAccessible::Grouping:
    case QAccessible::Client:
    case QAccessible::Window:
    case QAccessible::Graphic:
    case QAccessible::StaticText:
    case QAccessible::Heading:
    case QAccessible::NoRole:
        return true;
    default:
        return false;
    }
}

// Gathers what a user could operate: tap areas and text fields. A disabled item ends the walk,
// because its children are disabled with it. Clipping and position are not looked at, so controls
// scrolled out of view are gathered too.
void CollectControls(QQuickItem* item, double parentOpacity, const QSizeF& window, QList<QQuickItem*>& out)
{
    if (!item->isVisible() || !item->isEnabled())
        return;
    const double opacity = parentOpacity * item->opacity();
    if (opacity <= kShownOpacity)
        return;
    const QRectF place = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    const bool tapArea = item->inherits("QQuickMouseArea");
    // A tap area as large as the window is a scrim: it only keeps taps from what lies behind.
    const bool scrim = tapArea && place.width() >= window.width() * 0.9 && place.height() >= window.height() * 0.9;
    if ((tapArea && !scrim) || IsTextField(item))
        out << item;
    for (QQuickItem* child : item->childItems())
        CollectControls(child, opacity, window, out);
}

} // namespace

QStringList PlayerDriver::ControlsWithoutNames() const
{
    QStringList missing;
    if (!window_)
        return missing;
    QList<QQuickItem*> controls;
    CollectControls(window_->contentItem(), 1, QSizeF(window_->width(), window_->height()), controls);
    for (QQuickItem* control : std::as_const(controls)) {
        // The item a screen reader announces for this control: itself or its nearest accessible
        // ancestor.
        QQuickItem* owner = control;
        QAccessibleInterface* iface = nullptr;
        // Ignored items are passed over on the way up. If the walk goes past the root, iface is
        // still null and the control is reported as announced by nothing.
        for (; owner; owner = owner->parentItem())
            if (!IsIgnored(owner) && (iface = QAccessible::queryAccessibleInterface(owner)))
                break;
        // A name on a container does not count: otherwise a nameless button inside a titled dialog
        // would pass on the strength of the dialog's title.
        const bool named = iface && !iface->text(QAccessible::Name).isEmpty() && !IsContainerRole(iface->role());
        if (named)
            continue;
        const QPointF centre = control->mapToScene(QPointF(control->width() / 2, control->height() / 2));
        missing << QStringLiteral("%1 \"%2\" at %3,%4 (announced as %5)")
                       .arg(QString::fromLatin1(control->metaObject()->className()), control->objectName())
                       .arg(int(centre.x()))
                       .arg(int(centre.y()))
                       .arg(iface ? QStringLiteral("role %1 \"%2\"").arg(int(iface->role())).arg(iface->text(QAccessible::Name))
                                  : QStringLiteral("nothing"));
    }
    return missing;
}

// --- Input -------------------------------------------------------------------------------------------

QPoint PlayerDriver::ScreenPoint(QPointF windowPoint) const
{
    return window_->mapToGlobal(windowPoint.toPoint());
}

// Leaves the button held down, so each call needs a Release after it. The count is read before the
// input is sent, so that this press is the one that raises it.
bool PlayerDriver::Press(QPoint screen)
{
    const int before = deliveries_->presses;
    input_.MovePointer(screen);
    input_.Button(1, true);
    input_.Sync();
    if (!QTest::qWaitFor([&] { return deliveries_->presses > before; }, kDeliveryMs))
        return Fail(QStringLiteral("the press did not reach the window"));
    return true;
}

bool PlayerDriver::Release(QPoint screen)
{
    const int before = deliveries_->releases;
    // Moving first lets a release land somewhere other than the press, which makes the pair a
    // drag.
    input_.MovePointer(screen);
    input_.Button(1, false);
    input_.Sync();
    if (!QTest::qWaitFor([&] { return deliveries_->releases > before; }, kDeliveryMs))
        return Fail(QStringLiteral("the release did not reach the window"));
    return true;
}

bool PlayerDriver::TapAt(QPointF windowPoint, const QString& label)
{
    if (!window_ || !QRectF(0, 0, window_->width(), window_->height()).contains(windowPoint))
        return Fail(QStringLiteral("tap outside the window at ") + QString::number(windowPoint.x()) + u','
                    + QString::number(windowPoint.y()));
    if (!ReadyForTaps())
        return false;
    // Taken before the press, so the picture shows what was tapped and not what the tap led to. An
    // empty label means no picture.
    if (!label.isEmpty())
        Shot(QStringLiteral("tap ") + label);
    const QPoint screen = ScreenPoint(windowPoint);
    return Press(screen) && Release(screen);
}

bool PlayerDriver::ReadyForTaps()
{
    // A player looks before tapping: a screen or dialog that has just changed swallows taps for
    // a moment, and the first tap of an action comes after that.
    if (!QTest::qWaitFor([&] { return !context_->ui().tapGuard(); }, kDeliveryMs))
        return Fail(QStringLiteral("the app kept swallowing taps"));
    return true;
}

bool PlayerDriver::Tap(QQuickItem* item)
{
    // No reason is recorded here: a null item normally comes from Find, which has already recorded
    // one that must not be overwritten.
    if (!item)
        return false;
    return TapAt(item->mapToScene(QPointF(item->width() / 2, item->height() / 2)), Label(item));
}

// The guard is checked again in TapAt, because Find may wait a while and the screen can change in
// that time.
bool PlayerDriver::Tap(const QString& name, QQuickItem* within)
{
    // Looks once the screen has settled, as a player does.
    return ReadyForTaps() && Tap(Find(name, within));
}

bool PlayerDriver::DoubleTap(QQuickItem* item)
{
    if (!item)
        return false;
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    if (!ReadyForTaps())
        return false;
    // The picture is taken before the clock starts; grabbing the window between the taps would
    // stretch the gap.
    Shot(QStringLiteral("double tap ") + Label(item));
    const QPoint screen = ScreenPoint(centre);
    QElapsedTimer gap;
    gap.start();
    if (!Press(screen) || !Release(screen))
        return false;
    // The second tap follows the first by the gap a finger leaves: this pause is the behaviour
    // under test, not a wait for something that could be awaited.
    const qint64 left = kDoubleTapGapMs - gap.elapsed();
    if (left > 0)
        QTest::qWait(int(left));
    return Press(screen) && Release(screen);
}

bool PlayerDriver::DoubleTap(const QString& name, QQuickItem* within)
{
    return ReadyForTaps() && DoubleTap(Find(name, within));
}

bool PlayerDriver::KeyStroke(unsigned long keysym, bool shift, bool control)
{
    const int pressesBefore = deliveries_->keyPresses;
    const int releasesBefore = deliveries_->keyReleases;
    // Modifiers are keys of their own and raise the counts too: Control with A makes two presses
    // and two releases, so the wait is for two more of each. Waiting for one would return with the
    // stroke half delivered.
    const int modifiers = (shift ? 1 : 0) + (control ? 1 : 0);
    if (control)
        input_.Key(XInput::ControlKeysym(), true);
    if (shift)
        input_.Key(XInput::ShiftKeysym(), true);
    input_.Key(keysym, true);
    input_.Key(keysym, false);
    if (shift)
        input_.Key(XInput::ShiftKeysym(), false);
    if (control)
        input_.Key(XInput::ControlKeysym(), false);
    input_.Sync();
    const int strokes = 1 + modifiers;
    if (!QTest::qWaitFor([&] {
            return deliveries_->keyPresses >= pressesBefore + strokes
                   && deliveries_->keyReleases >= releasesBefore + strokes;
        },
                         kDeliveryMs))
        return Fail(QStringLiteral("a key did not reach the window"));
    return true;
}

// Each character is delivered before the next is sent, which keeps them in order. On failure the
// characters typed so far stay in the field.
bool PlayerDriver::Type(const QString& text)
{
    for (const QChar c : text) {
        unsigned long keysym = 0;
        bool shift = false;
        if (!input_.KeysymFor(c, &keysym, &shift))
            return Fail(QStringLiteral("the keyboard has no key for '") + c + u'\'');
        if (!KeyStroke(keysym, shift))
            return false;
    }
    return true;
}

bool PlayerDriver::Key(const char* keyName)
{
    const unsigned long keysym = XInput::KeysymNamed(keyName);
    // Zero means that the name is unknown. The check comes before the picture and the stroke, so a
    // misspelt name fails at once and not after a delivery timeout.
    if (!keysym)
        return Fail(QStringLiteral("no key named ") + QString::fromLatin1(keyName));
    Shot(QStringLiteral("key ") + QString::fromLatin1(keyName));
    return KeyStroke(keysym, false);
}

bool PlayerDriver::TypeInto(const QString& name, const QString& text)
{
    if (!ReadyForTaps())
        return false;
    QQuickItem* item = Find(name);
    if (!item)
        return false;
    QQuickItem* field = FirstTextField(item);
    if (!field)
        return Fail(QStringLiteral("\"") + name + QStringLiteral("\" holds no text field"));
    // One shot for the whole entry, once typed.
    if (!TapAt(field->mapToScene(QPointF(field->width() / 2, field->height() / 2)), QString()))
        return false;
    // Keys sent before the field has the focus would go to whatever had it before.
    if (!QTest::qWaitFor([&] { return field->hasActiveFocus(); }, kDeliveryMs))
        return Fail(QStringLiteral("the tap on \"") + name + QStringLiteral("\" gave it no keyboard focus"));
    // Control with A selects the old content, so the first typed character replaces it. An empty
    // field needs no such stroke.
    if (!field->property("text").toString().isEmpty() && !KeyStroke(XInput::KeysymNamed("a"), false, true))
        return false;
    if (!Type(text))
        return false;
    Shot(QStringLiteral("typed into ") + name);
    return true;
}

// --- Waiting and looking ----------------------------------------------------------------------------

bool PlayerDriver::WaitFor(const std::function<bool()>& done, const QString& what, int ms)
{
    // The condition is polled while events are processed, so it may run many times. The text in
    // what serves twice: as the failure reason and, on success, as the name of the picture.
    if (!QTest::qWaitFor(done, ms))
        return Fail(QStringLiteral("waited ") + QString::number(ms) + QStringLiteral(" ms for ") + what);
    Shot(what);
    return true;
}

void PlayerDriver::Idle(int ms)
{
    QTest::qWait(ms);
}

void PlayerDriver::Shot(const QString& step)
{
    if (!window_)
        return;
    const QImage image = window_->grabWindow();
    // The number goes up with each picture, so the files sort in the order of the steps: the
    // third, for "tap Login", is 03-tap-login.png.
    image.save(QStringLiteral("%1/%2-%3.png").arg(shotDir_).arg(++shotNumber_, 2, 10, QLatin1Char('0')).arg(Slug(step)));
}

// An empty text means that no dialog is up or that the app has not been started.
QString PlayerDriver::DialogText() const
{
    if (!context_ || !context_->ui().messagePanel()->visible())
        return {};
    return context_->ui().messagePanel()->txtTitle();
}

int PlayerDriver::Sent(const QString& event) const
{
    // The space and colon after the name end it, so asking for "join" does not count a line for
    // "joinTable".
    return int(log_.Matching(QStringLiteral("Emit ") + event + QStringLiteral(" :")).size());
}

// --- Ways through the first screens -------------------------------------------------------------------

bool PlayerDriver::Register(const QString& username, const QString& password)
{
    LoginRegisterPanel& login = context_->loginScreen();
    if (!Tap(QStringLiteral("Create an account")))
        return false;
    if (!WaitFor([&] { return login.registerScreen()->shown(); }, QStringLiteral("registration page")))
        return false;
    if (!TypeInto(QStringLiteral("inputFieldName"), username + QStringLiteral(" Player"))
        || !TypeInto(QStringLiteral("inputFieldUsername"), username)
        || !TypeInto(QStringLiteral("inputFieldEmail"), username + QStringLiteral("@example.com"))
        || !TypeInto(QStringLiteral("inputFieldPassword"), password)
        || !TypeInto(QStringLiteral("inputFieldConfirmPassword"), password))
        return false;
    if (!Tap(QStringLiteral("Register")))
        return false;
    // Success is the login page with no dialog over it. If a dialog stays up, the wait runs out
    // and the failure reason quotes its title.
    return WaitFor([&] { return login.loginScreen()->shown() && !context_->ui().messagePanel()->visible(); },
                   QStringLiteral("back on the login page"));
}

bool PlayerDriver::LogIn(const QString& username, const QString& password)
{
    if (!TypeInto(QStringLiteral("LoginUsername"), username) || !TypeInto(QStringLiteral("LoginPassword"), password))
        return false;
    if (!Tap(QStringLiteral("Login")))
        return false;
    GameSelectionPanel& selection = context_->gameSelectionScreen();
    // The loader has to be gone as well, since the screen can be shown while it still covers the
    // controls the next step taps.
    return WaitFor([&] { return selection.shown() && !context_->ui().loader()->visible(); },
                   QStringLiteral("game selection"));
}

bool PlayerDriver::OpenCashLobby()
{
    if (!Tap(QStringLiteral("Cash Tables")))
        return false;
    LobbyPanel& lobby = context_->lobbyScreen();
    // An open lobby may still be empty, so the wait asks for at least ten rows. A server that
    // offers fewer cash tables fails this step.
    return WaitFor([&] { return lobby.shown() && lobby.cashRows()->rowCount() >= 10 && !ui().loader()->visible(); },
                   QStringLiteral("cash lobby"));
}

} // namespace qm::test
