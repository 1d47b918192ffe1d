/*
 * Turns RGBA pixels into a PNG built in memory, then writes it out at once. Each row loses its
 * alpha, is tried with the five PNG row filters, and joins one buffer as a filter number followed
 * by the filtered bytes. That buffer is deflated as a whole and wrapped in chunks, each with its
 * length and checksum. A picture that is too small for its stated size, or that zlib fails to
 * pack, returns false before the file is opened.
 */
#include "apps/trayfall-level/native/PngFile.h"

#include <zlib.h>

#include <cstdlib>
#include <fstream>

namespace level_tool {
namespace {

// Highest byte first, as PNG wants: 390 becomes 00 00 01 86.
void Put32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xff);
}

// The length counts only the data, while the checksum covers the kind as well. The kind must have
// four characters. IEND, with no data, still takes 12 bytes.
void Chunk(std::string& out, const char* kind, const std::string& data) {
  Put32(out, static_cast<std::uint32_t>(data.size()));
  const std::string body = std::string(kind, 4) + data;
  out += body;
  Put32(out, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                              static_cast<uInt>(body.size()))));
}

// Picks the neighbour nearest to a + b - c, with ties going to a, then b, as a PNG reader does.
// For a 10, b 20, c 12 the estimate is 18 and b wins.
int Paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return pa <= pb && pa <= pc ? a : (pb <= pc ? b : c);
}

}  // namespace

bool WriteRgbPng(const std::string& path, int width, int height,
                 const std::vector<std::uint8_t>& rgba) {
  if (width < 1 || height < 1 || rgba.size() < static_cast<std::size_t>(width) * height * 4)
    return false;
  const std::size_t stride = static_cast<std::size_t>(width) * 3;
  // The row above the first one counts as all zeros.
  std::vector<std::uint8_t> previous(stride, 0), row(stride), trial(stride), best(stride);
  std::string raw;
  raw.reserve((stride + 1) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      for (int k = 0; k < 3; ++k)
        row[static_cast<std::size_t>(x) * 3 + k] =
            rgba[(static_cast<std::size_t>(y) * width + x) * 4 + k];
    }
    // The usual choice: the filter whose bytes, read as signed, add up to the least.
    long bestCost = -1;
    int bestFilter = 0;
    for (int filter = 0; filter <= 4; ++filter) {
      long cost = 0;
      for (std::size_t i = 0; i < stride; ++i) {
        // The left neighbour is one pixel, so three bytes, back. Predictions use unfiltered bytes,
        // which a reader has restored by then.
        const int a = i >= 3 ? row[i - 3] : 0, b = previous[i], c = i >= 3 ? previous[i - 3] : 0;
        const int predicted = filter == 0   ? 0
                              : filter == 1 ? a
                              : filter == 2 ? b
                              : filter == 3 ? (a + b) / 2
                                            : Paeth(a, b, c);
        // The difference wraps at 256: 5 - 10 is stored as 251 and costs 5.
        trial[i] = static_cast<std::uint8_t>(row[i] - predicted);
        cost += trial[i] < 128 ? trial[i] : 256 - trial[i];
      }
      // On a tie the lower filter number stays. After the swap trial holds old bytes, which the
      // next filter overwrites in full.
      if (bestCost < 0 || cost < bestCost) {
        bestCost = cost;
        bestFilter = filter;
        best.swap(trial);
      }
    }
    raw += static_cast<char>(bestFilter);
    raw.append(best.begin(), best.end());
    previous = row;
  }
  // compressBound gives the worst case; compress2 then sets packedSize to the real length, to
  // which the buffer is cut.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(packedSize, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()),
                Z_BEST_COMPRESSION) != Z_OK)
    return false;
  packed.resize(packedSize);

  std::string header;
  Put32(header, static_cast<std::uint32_t>(width));
  Put32(header, static_cast<std::uint32_t>(height));
  header +=
      std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter set, no interlace
  std::string file = "\x89PNG\r\n\x1a\n";
  Chunk(file, "IHDR", header);
  Chunk(file, "IDAT", packed);
  Chunk(file, "IEND", "");
  std::ofstream out(path, std::ios::binary);
  out << file;
  return static_cast<bool>(out);
}

}  // namespace level_tool
