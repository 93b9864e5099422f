#pragma once

#include <QByteArrayView>

#include <cstdint>

// The CRC-32 of ISO-HDLC (as zlib and PNG compute it), which tells a damaged journal line.
std::uint32_t crc32(QByteArrayView bytes);
