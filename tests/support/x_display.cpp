#include "support/x_display.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qm::test {

namespace {

// The server's process id; read by the signal handler, so a plain sig_atomic_t-sized value.
volatile pid_t g_server = 0;

void KillServer()
{
    const pid_t pid = g_server;
    if (pid <= 0)
        return;
    g_server = 0;
    ::kill(pid, SIGTERM);
}

void ReapServer(pid_t pid)
{
    // Xvfb ends within milliseconds of SIGTERM; do not hang the test run if it does not.
    for (int i = 0; i < 100; ++i) {
        if (::waitpid(pid, nullptr, WNOHANG) != 0)
            return;
        ::usleep(10000);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

void OnFatalSignal(int sig)
{
    KillServer(); // kill() is async-signal-safe
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

void AtExit()
{
    const pid_t pid = g_server;
    KillServer();
    if (pid > 0)
        ReapServer(pid);
}

// Reads the display number Xvfb writes (digits and a newline) within `ms`.
bool ReadDisplayNumber(int fd, int ms, std::string* number)
{
    char buffer[32];
    size_t used = 0;
    while (used < sizeof buffer - 1) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, ms) <= 0)
            return false;
        const ssize_t n = ::read(fd, buffer + used, sizeof buffer - 1 - used);
        if (n <= 0)
            return false;
        used += size_t(n);
        if (std::memchr(buffer, '\n', used)) {
            buffer[used] = '\0';
            *number = std::string(buffer, std::strcspn(buffer, "\n"));
            return !number->empty();
        }
    }
    return false;
}

} // namespace

bool StartPrivateXServer(std::string* error)
{
    if (g_server > 0)
        return true;
    int fds[2];
    if (::pipe(fds) != 0) {
        *error = "pipe failed";
        return false;
    }
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        *error = "fork failed";
        return false;
    }
    if (pid == 0) {
        // The server goes with the test process even when that one is killed outright.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent)
            ::_exit(1);
        ::close(fds[0]);
        const int devnull = ::open("/dev/null", O_RDWR);
        if (devnull >= 0) {
            // Its notes (a display taken by a server started at the same moment, the fonts it
            // lacks) are no test output; a server that does not come up is reported anyway.
            ::dup2(devnull, STDIN_FILENO);
            ::dup2(devnull, STDOUT_FILENO);
            ::dup2(devnull, STDERR_FILENO);
        }
        const std::string fd = std::to_string(fds[1]);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
                 "-noreset", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    g_server = pid;
    std::atexit(AtExit);
    for (int sig : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTERM, SIGINT, SIGHUP})
        ::signal(sig, OnFatalSignal);

    std::string number;
    const bool ok = ReadDisplayNumber(fds[0], 10000, &number);
    ::close(fds[0]);
    if (!ok) {
        int status = 0;
        const bool ended = ::waitpid(pid, &status, WNOHANG) == pid;
        *error = ended && WIFEXITED(status) && WEXITSTATUS(status) == 127
                     ? "Xvfb is not installed (scripts/bootstrap.sh installs it)"
                     : "Xvfb did not report a display";
        if (!ended)
            StopPrivateXServer();
        g_server = 0;
        return false;
    }
    ::setenv("DISPLAY", (":" + number).c_str(), 1);
    return true;
}

void StopPrivateXServer()
{
    AtExit();
}

// --- Input ---------------------------------------------------------------------------------------

XInput::~XInput()
{
    if (display_)
        XCloseDisplay(display_);
}

bool XInput::Open()
{
    if (display_)
        return true;
    display_ = XOpenDisplay(nullptr);
    if (!display_)
        return false;
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) {
        XCloseDisplay(display_);
        display_ = nullptr;
        return false;
    }
    return true;
}

void XInput::MovePointer(QPoint screen)
{
    XTestFakeMotionEvent(display_, -1, screen.x(), screen.y(), CurrentTime);
    XFlush(display_);
}

void XInput::Button(int button, bool down)
{
    XTestFakeButtonEvent(display_, unsigned(button), down ? True : False, CurrentTime);
    XFlush(display_);
}

void XInput::Key(unsigned long keysym, bool down)
{
    const KeyCode code = XKeysymToKeycode(display_, KeySym(keysym));
    if (code == 0)
        return;
    XTestFakeKeyEvent(display_, code, down ? True : False, CurrentTime);
    XFlush(display_);
}

bool XInput::KeysymFor(QChar c, unsigned long* keysym, bool* shift) const
{
    const char16_t u = c.unicode();
    // Latin-1 characters have the keysym of their code; a space and a line end have names.
    KeySym sym = NoSymbol;
    if (u == u'\n')
        sym = XK_Return;
    else if (u >= 0x20 && u <= 0xff)
        sym = KeySym(u);
    if (sym == NoSymbol)
        return false;
    const KeyCode code = XKeysymToKeycode(display_, sym);
    if (code == 0)
        return false;
    *keysym = sym;
    if (XkbKeycodeToKeysym(display_, code, 0, 0) == sym) {
        *shift = false;
        return true;
    }
    if (XkbKeycodeToKeysym(display_, code, 0, 1) == sym) {
        *shift = true;
        return true;
    }
    return false;
}

unsigned long XInput::KeysymNamed(const char* name)
{
    const KeySym sym = XStringToKeysym(name);
    return sym == NoSymbol ? 0 : sym;
}

unsigned long XInput::ShiftKeysym()
{
    return XK_Shift_L;
}

unsigned long XInput::ControlKeysym()
{
    return XK_Control_L;
}

void XInput::Sync()
{
    XSync(display_, False);
}

} // namespace qm::test
