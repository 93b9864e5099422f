#pragma once

class QAbstractButton;

// Fits a check box's or option button's caption to the layout, which was made for a font with
// proportional kana, narrower than most CJK fonts here: a caption that would be cut takes the
// free room up to rightLimit, and only when that is not enough a smaller font.
void fitCaption(QAbstractButton& button, int rightLimit);
