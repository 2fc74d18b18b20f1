#pragma once

class QKeyEvent;

// Whether a key press is one of a text box's own editing commands (Delete,
// select all, copy, paste, cut, undo, redo, deleting a word) rather than a
// typed character. X11 delivers these with a control character as their
// text, Delete with 127 and Ctrl+A with 1, so a filter that discards typed
// control characters asks this first and lets the command through.
bool isEditingKey(const QKeyEvent& key);
