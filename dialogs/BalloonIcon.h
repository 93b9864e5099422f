#pragma once

#include <QChar>
#include <QIcon>

// A white speech balloon holding a blue symbol, drawn in the usual icon sizes.
QIcon balloonIcon(QChar symbol);
