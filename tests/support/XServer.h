#pragma once
// What only a window system delivers (Alt+letter presses the button whose caption underlines that letter): the test
// runs again, alone, in a child process of its own binary on the xcb platform of an X server (Xvfb) that the parent
// starts on a free display and stops afterwards. Keys reach the child through the X server (the XTEST extension),
// as the keyboard's would.
#include <QString>

enum class XServerRun {
    Child,     // this is the child on the X server: the test's body runs here
    Done,      // the parent ran the child and checked its result: the test returns
    NoXvfb,    // Xvfb is not installed: the test is skipped
};
XServerRun RunOnXServer();

// Alt+letter (a-z) pressed and released on the X server the child runs on; false when the X libraries fail.
bool PressAltOnX(char letter);
