#pragma once

#include <Qt>

// A fixed-size tool window with a title and a close button only: no task-bar entry, no
// minimise or maximise button. The progress windows and the about box are made with it.
inline constexpr Qt::WindowFlags kFixedToolWindow = Qt::Tool | Qt::MSWindowsFixedSizeDialogHint |
                                                    Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                    Qt::WindowCloseButtonHint;
