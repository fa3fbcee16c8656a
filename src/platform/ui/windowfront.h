#pragma once

class QWidget;

// Shows a window of the program's own (help, a catalogue page, a preview) where
// the user can use it. While a modal window is open every window outside it is
// blocked, so the window is made a window of the modal one for as long as
// that stays open (it goes back to its own owner when the modal window
// closes); without a modal window, `openedFrom`'s window owns it, so that it
// opens in front of that (an always-on-top window too). Then it is shown,
// raised and activated.
void showInFront(QWidget *window, QWidget *openedFrom = nullptr);
