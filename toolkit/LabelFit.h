#pragma once

class QLabel;

// Fits a one-line label to the font it is shown in, which is often larger than the one the
// layout was made for: the font shrinks until the text fits the laid-out width, and the label
// grows about its vertical centre to the font's line height, so that neither the end of the
// text nor its descenders are cut.
void fitTextToLabel(QLabel& label);
