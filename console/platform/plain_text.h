// Texts the console shows are plain text: a caption or tool tip such as
// "<" or "a < b" is shown letter for letter, never read as markup.
#pragma once

class QLabel;
class QWidget;

// The label shows its text as plain text.
void UsePlainText(QLabel* label);

// The control's tool tip (toolTip()) is shown as plain text. The text is
// kept as set; only its display is escaped where Qt would take it for markup.
void UsePlainTextToolTip(QWidget* control);
