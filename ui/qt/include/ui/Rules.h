// The Qt window's small decisions, kept apart from the widgets so that tests can check them on
// their own: the mapping of Qt's keys to the virtual-key codes the examination's key map speaks.
#pragma once

namespace ui {

// Registers the stand-ins of the fonts the window's layout names; call before the first window.
// The window tells on standard error which stand-ins are not installed, after its first frame.
void RegisterFontSubstitutes();

// The Windows virtual-key code of a Qt key (Return and keypad Enter 13, Escape 27, F1 112, ...),
// or 0 for a key the key map never needs.
int VirtualKey(int qtKey);

} // namespace ui
