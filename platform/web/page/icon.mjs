// The game's icon, drawn here rather than shipped as a picture: a rounded tile with a stack of
// three plates (red, blue, yellow) on a tray, each shape a signed distance, so every size is
// drawn sharp with one-pixel smooth edges. encodePng writes 8-bit RGBA without filtering.
import { deflateSync } from "node:zlib";

const BACKGROUND = [45, 35, 64];
const TRAY = [236, 214, 186];
const TRAY_SIDE = [196, 164, 128];
const PLATES = [[242, 84, 84], [89, 184, 242], [242, 201, 76]];

function roundedBox(px, py, cx, cy, hw, hh, r) {
  const qx = Math.abs(px - cx) - hw + r;
  const qy = Math.abs(py - cy) - hh + r;
  return Math.hypot(Math.max(qx, 0), Math.max(qy, 0)) + Math.min(Math.max(qx, qy), 0) - r;
}

// An ellipse's distance, close enough near its edge for antialiasing.
function ellipse(px, py, cx, cy, rx, ry) {
  const dx = (px - cx) / rx;
  const dy = (py - cy) / ry;
  const k = Math.hypot(dx, dy);
  return (k - 1) * Math.min(rx, ry);
}

// Shapes in drawing order, in units of the icon's size (0..1, y down).
function shapes(maskable) {
  const s = maskable ? 0.8 : 1; // a maskable icon keeps its picture inside the safe circle
  const at = (v) => 0.5 + (v - 0.5) * s;
  const list = [];
  list.push({ color: TRAY_SIDE, d: (x, y) => roundedBox(x, y, at(0.5), at(0.74), 0.34 * s, 0.07 * s, 0.05 * s) });
  list.push({ color: TRAY, d: (x, y) => roundedBox(x, y, at(0.5), at(0.7), 0.34 * s, 0.07 * s, 0.05 * s) });
  PLATES.forEach((color, i) => {
    const cy = at(0.6 - i * 0.12);
    const shade = color.map((c) => Math.round(c * 0.72));
    list.push({ color: shade, d: (x, y) => ellipse(x, y, at(0.5), cy + 0.03 * s, 0.25 * s, 0.075 * s) });
    list.push({ color, d: (x, y) => ellipse(x, y, at(0.5), cy, 0.25 * s, 0.075 * s) });
  });
  return list;
}

// Edge coverage in eighths: as smooth to the eye as full precision at icon sizes, and far fewer
// distinct colours for the PNG's compressor.
function quantize(cover) {
  return Math.round(cover * 8) / 8;
}

export function drawIcon(size, maskable = false) {
  const pixels = new Uint8Array(size * size * 4);
  const list = shapes(maskable);
  const px = 1 / size;
  for (let j = 0; j < size; j++) {
    for (let i = 0; i < size; i++) {
      const x = (i + 0.5) / size;
      const y = (j + 0.5) / size;
      // A maskable icon is cut by the launcher: its background fills the square.
      const tile = maskable ? -1 : roundedBox(x, y, 0.5, 0.5, 0.5, 0.5, 0.2);
      let alpha = quantize(Math.min(1, Math.max(0, 0.5 - tile / px)));
      let rgb = BACKGROUND.slice();
      for (const shape of list) {
        const cover = quantize(Math.min(1, Math.max(0, 0.5 - shape.d(x, y) / px)));
        if (cover > 0) rgb = rgb.map((c, k) => c + (shape.color[k] - c) * cover);
      }
      const o = (j * size + i) * 4;
      pixels[o] = Math.round(rgb[0]);
      pixels[o + 1] = Math.round(rgb[1]);
      pixels[o + 2] = Math.round(rgb[2]);
      pixels[o + 3] = Math.round(alpha * 255);
    }
  }
  return pixels;
}

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const body = Buffer.concat([Buffer.from(type, "ascii"), data]);
  const out = Buffer.alloc(body.length + 8);
  out.writeUInt32BE(data.length, 0);
  body.copy(out, 4);
  out.writeUInt32BE(crc32(body), body.length + 4);
  return out;
}

export function encodePng(width, height, rgba) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8; // bit depth
  header[9] = 6; // RGBA
  const rows = Buffer.alloc((width * 4 + 1) * height);
  for (let y = 0; y < height; y++) {
    rows[y * (width * 4 + 1)] = 0; // no filter
    Buffer.from(rgba.buffer, y * width * 4, width * 4).copy(rows, y * (width * 4 + 1) + 1);
  }
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk("IHDR", header),
    chunk("IDAT", deflateSync(rows, { level: 9 })),
    chunk("IEND", Buffer.alloc(0)),
  ]);
}
