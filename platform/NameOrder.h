#pragma once

#include <QStringList>

#include <vector>

// The order of names sorted case-insensitively (by their case-folded UTF-16 code units), ties
// broken by the exact name: the positions of names in that order.
std::vector<qsizetype> caseInsensitiveOrder(const QStringList& names);
