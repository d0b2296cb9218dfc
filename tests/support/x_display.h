#pragma once
// A private X server for the journeys, and real input sent through it.
//
// StartPrivateXServer() starts Xvfb on a free display (it writes the display number it took to
// a pipe, -displayfd) before any Qt application exists, and points DISPLAY at it. The server
// goes when this process ends, however it ends: at exit, on a fatal signal (a crash, an abort,
// SIGTERM from CTest's timeout), and, since the kernel is asked to signal it when its parent
// dies, even when this process is killed outright.
//
// XInput sends pointer and key events through the XTest extension of that server, so they
// arrive at the app's window exactly as a mouse and a keyboard deliver them. Coordinates are
// the X screen's (a window's mapToGlobal()).
#include <QPoint>
#include <QString>

#include <string>

typedef struct _XDisplay Display;

namespace qm::test {

// Starts the server with a 1280x720x24 screen and no TCP listener and sets DISPLAY; false with
// the reason in `error`. Call once, before the QGuiApplication is made.
bool StartPrivateXServer(std::string* error);
// Stops the server now (also done at exit).
void StopPrivateXServer();

class XInput {
public:
    XInput() = default;
    ~XInput();
    XInput(const XInput&) = delete;
    XInput& operator=(const XInput&) = delete;

    // Opens its own connection to the X server named by DISPLAY; false when there is none or it
    // lacks the XTest extension.
    bool Open();
    bool isOpen() const { return display_ != nullptr; }

    void MovePointer(QPoint screen);
    void Button(int button, bool down);
    // A key by its keysym (XK_Return, or a character's keysym), pressed or released.
    void Key(unsigned long keysym, bool down);
    // The keysym of one character and whether the default keymap needs Shift for it; false for
    // characters the keymap cannot type.
    bool KeysymFor(QChar c, unsigned long* keysym, bool* shift) const;
    // The keysym named `name` ("Return", "Tab", "BackSpace", "Escape", "a" ...); 0 when unknown.
    static unsigned long KeysymNamed(const char* name);
    static unsigned long ShiftKeysym();
    static unsigned long ControlKeysym();
    // Waits until the server has handled everything sent so far.
    void Sync();

private:
    Display* display_ = nullptr;
};

} // namespace qm::test
