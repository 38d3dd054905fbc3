// Byte layout of BMP files: offsets and values of the fields the engine reads
// and writes. All fields are little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

namespace rv::bmp {

// File header (14 bytes).
inline constexpr std::size_t kFileHeaderSize = 14;
inline constexpr uint16_t kMagic = 0x4D42;  // the bytes "BM"
inline constexpr std::size_t kOffType = 0;
inline constexpr std::size_t kOffFileSize = 2;
inline constexpr std::size_t kOffReserved1 = 6;
inline constexpr std::size_t kOffReserved2 = 8;
inline constexpr std::size_t kOffPixelOffset = 10;

// Info headers, told apart by their leading size field.
inline constexpr uint32_t kCoreHeaderSize = 12;  // OS/2 1.x: 16-bit sizes, 3-byte palette entries
inline constexpr uint32_t kInfoHeaderSize = 40;
inline constexpr uint32_t kV2HeaderSize = 52;  // 40 + RGB masks
inline constexpr uint32_t kV3HeaderSize = 56;  // 40 + RGBA masks
inline constexpr uint32_t kV4HeaderSize = 108;
inline constexpr uint32_t kV5HeaderSize = 124;
inline constexpr uint32_t kMaxHeaderSize = kV5HeaderSize;

// Field offsets inside a 40-byte (or larger) info header.
inline constexpr std::size_t kOffWidth = 4;
inline constexpr std::size_t kOffHeight = 8;
inline constexpr std::size_t kOffPlanes = 12;
inline constexpr std::size_t kOffBitCount = 14;
inline constexpr std::size_t kOffCompression = 16;
inline constexpr std::size_t kOffColoursUsed = 32;
// Red, green and blue masks: inside the header from V2 on, otherwise the 12
// bytes right after a 40-byte header. Either way they start at this offset
// from the start of the info header.
inline constexpr std::size_t kOffMasks = 40;
inline constexpr std::size_t kMaskBytes = 12;

// Field offsets inside the 12-byte core header.
inline constexpr std::size_t kOffCoreWidth = 4;   // uint16
inline constexpr std::size_t kOffCoreHeight = 6;  // uint16
inline constexpr std::size_t kOffCorePlanes = 8;
inline constexpr std::size_t kOffCoreBitCount = 10;

// Compression values.
inline constexpr uint32_t kCompressionRgb = 0;
inline constexpr uint32_t kCompressionRle8 = 1;
inline constexpr uint32_t kCompressionRle4 = 2;
inline constexpr uint32_t kCompressionBitfields = 3;

// The engine's own kind of file: 40-byte header, 8 bits, 256 palette
// entries of 4 bytes, pixel rows right after the palette.
inline constexpr std::size_t kGreyPaletteEntries = 256;
inline constexpr std::size_t kGreyPixelOffset =
    kFileHeaderSize + kInfoHeaderSize + 256 * 4;  // 1078

// A file row holds whole 32-bit words.
inline constexpr uint64_t fileRowBytes(uint64_t width, uint32_t bitCount) {
    return (width * bitCount + 31) / 32 * 4;
}

}  // namespace rv::bmp
