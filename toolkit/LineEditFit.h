#pragma once

class QLineEdit;

// Fits a one-line box's font to the box, which was laid out for a font with a shorter line
// than the CJK fonts here: the font shrinks until a line of Japanese text with descenders, and
// the underline of text being composed in it, fit inside the box's frame.
void fitLineEditFont(QLineEdit& edit);
