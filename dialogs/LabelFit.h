#pragma once

class QLabel;

// Shrinks the label's font, when needed, until its one-line text fits the label's laid-out
// width, so that a font wider than the one the layout was made for does not cut the text.
void fitTextToWidth(QLabel& label);
